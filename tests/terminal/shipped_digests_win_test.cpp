#include "mt4/shipped_digests.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/os.h"
#include "common/sha256.h"
#include "mt4/adviser_digest.h"
#include "mt4/adviser_files.h"
#include "mt4/terminal_layout.h"
#include "stand_in_package.h"
#include "support/temp_folder.h"

namespace {

// These tests are linked with the stand-in package's digests, as TicklarkStandIns.exe is.
TEST(StandInPackage, TheBuiltInDigestsAreThoseOfItsFiles) {
    const mt4::ShippedDigests& built = mt4::ShippedDigestsOfBuild();
    std::set<std::string_view> distinct;
    for (const mt4::ShippedFile& file : mt4::kShippedFiles) {
        SCOPED_TRACE(file.name);
        const mt4::FileDigests& digests = built.*file.digests;
        const std::string bytes = ReadBytes(kStandInPackageFolder + std::string(file.name));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(digests.sha256, Sha256Hex(bytes));
        // Only the files whose terminal copies are checked carry the weak digest, of the length
        // a shipped file of 64 KiB to 1 MiB gives.
        EXPECT_EQ(digests.weak, file.checkedInTerminal ? mt4::DigestOfBytes(bytes) : "");
        EXPECT_EQ(digests.weak.size(), file.checkedInTerminal ? 21u : 0u);
        distinct.insert(digests.sha256);
    }
    // A file copied under another one's name shows as differing.
    EXPECT_EQ(distinct.size(), mt4::kShippedFiles.size());
    EXPECT_TRUE(mt4::IsShippedFile(kStandInPackageFolder + std::string(mt4::kAdviserLibrary),
                                   built.library));
}

TEST(StandInPackage, HoldsTheSourcesTheInstallCopies) {
    for (const char* name : {"DIRU.mq4", "DIRU_TT.mq4", "VUVO.mq4"}) {
        EXPECT_TRUE(os::PathExists(kStandInPackageFolder + std::string(name))) << name;
    }
    EXPECT_TRUE(os::PathExists(kStandInProgram));
}

}  // namespace
