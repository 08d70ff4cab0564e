/*
 * Checks that a set of downloaded files is installed as a whole or not at all. Install puts each
 * existing target aside, moves the staged file in and keeps a journal meanwhile; when a move fails
 * it puts the old files back, and after a crash Recover does so from the journal at the next
 * start. The tests pass their own move function, which lets them fail, or throw at, a chosen move
 * while the others act on real files in a temporary folder. Each round ends by comparing targets,
 * asides and journal with the state expected. The retrying wrapper for moves is tested apart,
 * without files.
 */
#include "updater/staged_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/os.h"
#include "support/temp_folder.h"

namespace updater {
namespace {

// Notes the waits it is asked for and returns at once, so the test can count them without taking
// that time.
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
// Shares its order with `files`, so an index means the same download in both. The first two have
// an older copy installed; the third has neither a target nor a folder for one.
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
        os::MakeFolder(folder + "system");
        os::MakeFolder(folder + "system\\update-staging");  // the journal's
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

    // Writes the downloads again under their staged names. An install moves these files away, so a
    // test that installs several times calls this after each round.
    void Stage() const {
        for (size_t i = 0; i < files.size(); ++i) {
            WriteBytes(files[i].staged, kDownloads[i].bytes);
        }
    }

    std::string Installed(size_t i) const { return ReadBytes(files[i].target); }

    // The targets as before any install: the two installed files, no third, no aside.
    void ExpectOldRelease(const std::string& trace) const {
        EXPECT_EQ(Installed(0), "old program") << trace;
        EXPECT_EQ(Installed(1), "old sound") << trace;
        EXPECT_FALSE(os::PathExists(files[2].target)) << trace;
        // An aside left behind would mean that a put-back was not finished, even if the target
        // itself looks right.
        for (const StagedFile& file : files) {
            EXPECT_FALSE(os::PathExists(AsidePath(file.target))) << trace << ": " << file.target;
        }
    }

    bool JournalExists() const { return os::PathExists(folder + std::string(kJournalName)); }

    // Members are initialised in the order of their declaration: `folder` takes its path from
    // `temp`, so `temp` must stay first.
    TempFolder temp;
    const std::string folder = temp.Path();
    std::vector<StagedFile> files;
};

TEST_F(StagedInstallTest, EveryFileMovesInAndNoAsideStays) {
    const StagedInstall install(folder, os::MoveReplacing);
    const InstallOutcome outcome = install.Install(files);
    EXPECT_EQ(outcome.failed, std::nullopt);
    EXPECT_TRUE(outcome.unrestored.empty());
    EXPECT_EQ(Installed(0), "new program");
    EXPECT_EQ(Installed(1), "new sound");
    EXPECT_EQ(Installed(2), "new text");  // "doc" and "doc\history" were made
    for (const StagedFile& file : files) {
        EXPECT_FALSE(os::PathExists(AsidePath(file.target))) << file.target;
        EXPECT_FALSE(os::PathExists(file.staged)) << file.staged;
    }
    EXPECT_FALSE(JournalExists());
}

// The outcome names the file whose move failed by its index, whether it was being put aside or
// moved in.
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
            // Only moves that start from this path fail. The put-backs start elsewhere and still
            // work, and the count of 1 below shows that the install gives up at once instead of
            // trying the move again.
            if (from == c.from) {
                ++failures;
                return false;
            }
            return os::MoveReplacing(from, to);
        });
        const InstallOutcome outcome = install.Install(files);
        EXPECT_EQ(outcome.failed, c.failedIndex) << c.from;
        EXPECT_TRUE(outcome.unrestored.empty()) << c.from;
        EXPECT_EQ(failures, 1) << c.from;
        ExpectOldRelease(c.from);
        EXPECT_FALSE(JournalExists()) << c.from;
        Stage();
    }
}

// A process that ends in the middle of the moves: the move after `movesBeforeCrash` never
// happens and nothing of the install runs after it.
struct Crash {};

// The loop stops at each of the five moves in turn, so each state between two moves is met once,
// including the one where a target is aside and its new file not yet in.
TEST_F(StagedInstallTest, ACrashAtAnyMoveIsRolledBackAtTheNextStart) {
    // Two installed files go aside and three move in: five moves.
    for (int movesBeforeCrash = 0; movesBeforeCrash < 5; ++movesBeforeCrash) {
        const std::string trace = "crash after " + std::to_string(movesBeforeCrash) + " moves";
        int moves = 0;
        const StagedInstall crashing(folder, [&](const std::string& from, const std::string& to) {
            // The counter is compared before it is raised: with movesBeforeCrash = 2 the moves
            // numbered 0 and 1 happen and the third one throws.
            if (moves++ == movesBeforeCrash) {
                // Throws instead of returning false, because a false would make the install put
                // the files back itself, which a process that has ended cannot do.
                throw Crash();
            }
            return os::MoveReplacing(from, to);
        });
        EXPECT_THROW(crashing.Install(files), Crash) << trace;
        // Holds even for a crash at the very first move, so the journal must be written before
        // anything is moved.
        EXPECT_TRUE(JournalExists()) << trace;

        const StagedInstall nextStart(folder, os::MoveReplacing);
        EXPECT_TRUE(nextStart.Recover().empty()) << trace;
        ExpectOldRelease(trace);
        EXPECT_FALSE(JournalExists()) << trace;
        EXPECT_TRUE(nextStart.Recover().empty()) << trace;  // nothing left to do
        ExpectOldRelease(trace);
        Stage();
    }
}

// An aside with the same name may remain from an earlier run. The rollback must bring back "old
// sound", the file installed just before this run, and not the older text, and no aside may stay.
TEST_F(StagedInstallTest, AnAsideFromBeforeIsNotTakenForThisRunsOwn) {
    WriteBytes(AsidePath(files[1].target), "a sound of two releases ago");
    const StagedInstall failing(folder, [&](const std::string& from, const std::string& to) {
        // For the third file the && stops before the real move, so the staged file is left
        // untouched; all other moves are carried out.
        return from != files[2].staged && os::MoveReplacing(from, to);
    });
    EXPECT_EQ(failing.Install(files).failed, 2u);
    ExpectOldRelease("the third move fails");
}

TEST_F(StagedInstallTest, APutBackThatFailsKeepsTheAsideAndIsTriedAgainAtTheNextStart) {
    // Captured by reference, so setting it to true later changes how the same install object
    // behaves.
    bool putBackWorks = false;
    const StagedInstall install(folder, [&](const std::string& from, const std::string& to) {
        if (from == files[2].staged) {
            return false;  // the third file cannot move in
        }
        if (from == AsidePath(files[0].target) && !putBackWorks) {
            return false;  // the program's old copy cannot go back
        }
        return os::MoveReplacing(from, to);
    });
    const InstallOutcome outcome = install.Install(files);
    EXPECT_EQ(outcome.failed, 2u);
    // One put-back that fails does not stop the others: the program is reported by its target
    // path, while the sound is back in place.
    EXPECT_EQ(outcome.unrestored, std::vector<std::string>{files[0].target});
    EXPECT_EQ(ReadBytes(AsidePath(files[0].target)), "old program");
    EXPECT_EQ(Installed(1), "old sound");
    // The journal has to stay as long as a file is not restored, since the next start finds out
    // from it what is left to put back.
    EXPECT_TRUE(JournalExists());

    EXPECT_EQ(install.Recover(), std::vector<std::string>{files[0].target});  // still held
    putBackWorks = true;
    EXPECT_TRUE(install.Recover().empty());
    ExpectOldRelease("after the second start");
    EXPECT_FALSE(JournalExists());
}

// At most 10 tries are made, with a wait of 500 only between two tries. Nine failures give nine
// waits and success at the tenth try; ten failures also give nine waits, as none follows the last
// try.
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
