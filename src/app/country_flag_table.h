// Country index of an indicator record (0 to 15) -> bitmap resource of its 21 x 15 flag.
#pragma once

#include <map>

class CountryFlagTable {
  public:
    void Build();

    // The flag's bitmap resource; 0 for an index without a flag.
    int BitmapFor(int countryIndex) const;

  private:
    std::map<int, int> bitmaps_;
};
