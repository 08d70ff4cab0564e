// The digests of the files Ticklark ships to a terminal, built into the program. The build
// computes them from the files it actually puts beside the executable and generates the one
// definition of ShippedDigestsOfBuild(); an empty digest means the package lacks that file.
#pragma once

#include <string_view>

namespace mt4 {

struct ShippedDigests {
    std::string_view library;        // diru.dll
    std::string_view adviser;        // DIRU.ex4
    std::string_view adviserTt;      // DIRU_TT.ex4
    std::string_view signalAdviser;  // VUVO.zo4
};

const ShippedDigests& ShippedDigestsOfBuild();

}  // namespace mt4
