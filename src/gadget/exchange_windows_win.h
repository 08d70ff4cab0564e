// The hidden windows through which expert advisers in MetaTrader read the next auto-trade
// release: three titled groups under the gadget, each a chain of three windows holding one
// 32-bit value in their user data. Only the first group is written.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

class ExchangeWindows {
  public:
    static constexpr int kGroups = 3;
    static constexpr int kValuesPerGroup = 3;

    // Titles the three static controls and builds the chain of "Static" windows under each.
    // `anchors` are the controls 1019, 1020 and 1021.
    void Create(const std::array<HWND, kGroups>& anchors);

    // All nine values back to 0, then the first group's values.
    void Publish(const std::array<int32_t, kValuesPerGroup>& firstGroup);
    void ResetAll();

  private:
    std::array<std::array<HWND, kValuesPerGroup>, kGroups> windows_{};
};
