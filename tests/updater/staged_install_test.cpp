#include "updater/staged_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/os.h"
#include "support/temp_folder.h"

namespace updater {
namespace {

class RecordingSleeper final : public Sleeper {
  public:
    void Wait(int milliseconds) override { waits.push_back(milliseconds); }
    std::vector<int> waits;
};

struct Download {
    const char* name;
    const char* subfolder;
    const char* bytes;
};
constexpr Download kDownloads[] = {
    {"Ticklark.exe", "", "new program"},
    {"x.wav", "sound", "new sound"},
    {"c.txt", "doc\\history", "new text"},
};

// A program folder with two installed files, and three checked downloads in "staging".
class StagedInstallTest : public ::testing::Test {
  protected:
    StagedInstallTest() {
        os::MakeFolder(folder + "staging");
        WriteBytes(folder + "Ticklark.exe", "old program");
        os::MakeFolder(folder + "sound");
        WriteBytes(folder + "sound\\x.wav", "old sound");
        for (const Download& d : kDownloads) {
            const std::string subfolder = d.subfolder;
            files.push_back({folder + "staging\\" + d.name, subfolder,
                             folder + (subfolder.empty() ? "" : subfolder + "\\") + d.name});
        }
        Stage();
    }

    void Stage() const {
        for (size_t i = 0; i < files.size(); ++i) {
            WriteBytes(files[i].staged, kDownloads[i].bytes);
        }
    }

    std::string Installed(size_t i) const { return ReadBytes(files[i].target); }

    TempFolder temp;
    const std::string folder = temp.Path();
    std::vector<StagedFile> files;
};

TEST_F(StagedInstallTest, EveryFileMovesInAndNoAsideStays) {
    const StagedInstall install(folder, os::MoveReplacing);
    EXPECT_EQ(install.Install(files), std::nullopt);
    EXPECT_EQ(Installed(0), "new program");
    EXPECT_EQ(Installed(1), "new sound");
    EXPECT_EQ(Installed(2), "new text");  // "doc" and "doc\history" were made
    for (const StagedFile& file : files) {
        EXPECT_FALSE(os::PathExists(AsidePath(file.target))) << file.target;
        EXPECT_FALSE(os::PathExists(file.staged)) << file.staged;
    }
}

TEST_F(StagedInstallTest, AFailedMoveLeavesEveryTargetAsItWas) {
    // The move that fails: putting the second file aside, moving the second or the third in.
    const struct {
        std::string from;
        size_t failedIndex;
    } cases[] = {
        {folder + "sound\\x.wav", 1},
        {folder + "staging\\x.wav", 1},
        {folder + "staging\\c.txt", 2},
    };
    for (const auto& c : cases) {
        int failures = 0;
        const StagedInstall install(folder, [&](const std::string& from, const std::string& to) {
            if (from == c.from) {
                ++failures;
                return false;
            }
            return os::MoveReplacing(from, to);
        });
        EXPECT_EQ(install.Install(files), c.failedIndex) << c.from;
        EXPECT_EQ(failures, 1) << c.from;
        EXPECT_EQ(Installed(0), "old program") << c.from;
        EXPECT_EQ(Installed(1), "old sound") << c.from;
        EXPECT_FALSE(os::PathExists(files[2].target)) << c.from;
        for (const StagedFile& file : files) {
            EXPECT_FALSE(os::PathExists(AsidePath(file.target))) << c.from << ": " << file.target;
        }
        Stage();
    }
}

TEST_F(StagedInstallTest, AsidesLeftByAnEarlierRunAreTidied) {
    WriteBytes(AsidePath(files[0].target), "previous updater");      // beside its target: removed
    os::MoveReplacing(files[1].target, AsidePath(files[1].target));  // alone: put back
    const StagedInstall install(folder, os::MoveReplacing);
    install.TidyAsides({files[0].target, files[1].target, files[2].target});
    EXPECT_EQ(Installed(0), "old program");
    EXPECT_EQ(Installed(1), "old sound");
    EXPECT_FALSE(os::PathExists(AsidePath(files[0].target)));
    EXPECT_FALSE(os::PathExists(AsidePath(files[1].target)));
    EXPECT_FALSE(os::PathExists(files[2].target));
}

TEST(UpdaterRetryingMove, AHeldFileIsTriedAgainAFewTimes) {
    const struct {
        int failuresBeforeSuccess;
        bool moved;
        int waits;
    } cases[] = {{0, true, 0}, {3, true, 3}, {9, true, 9}, {10, false, 9}};
    for (const auto& c : cases) {
        RecordingSleeper sleeper;
        int tries = 0;
        const MoveFunction move =
            RetryingMove([&](const std::string&,
                             const std::string&) { return ++tries > c.failuresBeforeSuccess; },
                         10, 500, sleeper);
        EXPECT_EQ(move("a", "b"), c.moved) << c.failuresBeforeSuccess;
        EXPECT_EQ(sleeper.waits, std::vector<int>(c.waits, 500)) << c.failuresBeforeSuccess;
    }
}

}  // namespace
}  // namespace updater
