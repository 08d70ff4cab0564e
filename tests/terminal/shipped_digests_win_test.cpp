#include "mt4/shipped_digests.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/os.h"
#include "mt4/adviser_files.h"
#include "mt4/terminal_layout.h"
#include "stand_in_package.h"

namespace {

// These tests are linked with the stand-in package's digests, as TicklarkStandIns.exe is.
TEST(StandInPackage, TheBuiltInDigestsAreThoseOfItsFiles) {
    const mt4::ShippedDigests& built = mt4::ShippedDigestsOfBuild();
    const struct {
        std::string_view name, digest;
        size_t length;
    } files[] = {{mt4::kAdviserLibrary, built.library, 21},
                 {mt4::kAutoTradeAdviser, built.adviser, 21},
                 {mt4::kAutoTradeAdviserTt, built.adviserTt, 21},
                 {mt4::kSignalCopyAdviser, built.signalAdviser, 21}};
    std::set<std::string_view> distinct;
    for (const auto& file : files) {
        EXPECT_EQ(mt4::FileDigest(kStandInPackageFolder + std::string(file.name)), file.digest)
            << file.name;
        EXPECT_EQ(file.digest.size(), file.length) << file.name;
        distinct.insert(file.digest);
    }
    // A file copied under another one's name shows as differing.
    EXPECT_EQ(distinct.size(), std::size(files));
}

TEST(StandInPackage, HoldsTheSourcesTheInstallCopies) {
    for (const char* name : {"DIRU.mq4", "DIRU_TT.mq4", "VUVO.mq4"}) {
        EXPECT_TRUE(os::PathExists(kStandInPackageFolder + std::string(name))) << name;
    }
    EXPECT_TRUE(os::PathExists(kStandInProgram));
}

}  // namespace
