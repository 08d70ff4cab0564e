// The folder walk that finds terminal installations, over small fake trees.
#include "mt4/terminal_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fake_terminal.h"
#include "model/settings.h"
#include "model/settings_file.h"
#include "support/temp_folder.h"

namespace {

// What the walk told, in order: "enter <folder>" and "found <folder>".
struct WalkLog {
    // Both kinds share one list, so that a test can check which event came directly before
    // another.
    std::vector<std::string> events;

    // Keeps the order of the events and strips the kind: for "found", the event "found C:\a\"
    // gives "C:\a\" and "enter C:\a\" is passed over.
    std::vector<std::string> With(const std::string& kind) const {
        std::vector<std::string> folders;
        for (const std::string& event : events) {
            // Searching backwards from position 0 can match only at the start, so the same word
            // inside a folder name does not count.
            if (event.rfind(kind + " ", 0) == 0) {
                folders.push_back(event.substr(kind.size() + 1));
            }
        }
        return folders;
    }
};

// Walks `root`; `onEvent` may set the stop flag after an event was logged.
WalkLog Walk(const std::string& root, std::atomic<bool>& stop,
             const std::function<void(const std::string& event)>& onEvent = {}) {
    WalkLog log;
    const auto record = [&](const char* kind) {
        // The kind is captured by value because this callback outlives the call to record that
        // makes it; the log and onEvent outlive the scan and can be held by reference.
        return [&log, &onEvent, kind](const std::string& folder) {
            // Logged before onEvent runs, so an event that sets the stop flag is still in the log.
            // The event counts in the stop test depend on this.
            log.events.push_back(std::string(kind) + " " + folder);
            if (onEvent) {
                onEvent(log.events.back());
            }
        };
    };
    mt4::ScanForTerminals(root, stop, record("enter"), record("found"));
    return log;
}

// Used where the order of folders beside each other is left open.
std::vector<std::string> Sorted(std::vector<std::string> folders) {
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The folder above `folder` (both ending in a separator).
std::string Parent(const std::string& folder) {
    // The search starts at size() - 2 to skip the closing separator. For "C:\a\b\", 7 characters
    // long, it starts at 'b', finds the separator at index 4 and returns the first 5 characters,
    // "C:\a\" with its separator.
    return folder.substr(0, folder.find_last_of("\\/", folder.size() - 2) + 1);
}

TEST(ScanForTerminals, FindsEveryInstallationBelowTheRootAndWalksEveryFolder) {
    struct Place {
        const char* folder;
        // How many names are taken from the start of kInstallFolders; the expected list below is
        // built from the same count.
        int installFolders;
        bool withProgram;
        bool isInstallation;
    };
    // The expected folders come only from these rows and their install folders, so a folder that
    // is merely on the way to another, such as "brokers\", needs its own row. The last two rows
    // each miss one condition: "partial\" has the program but three folders, "noprogram\" has five
    // folders but no program.
    const Place places[] = {
        {"MT4\\", 5, true, true},
        {"brokers\\", 0, false, false},
        {"brokers\\ブローカー\\", 4, true, true},                // four of five are enough
        {"brokers\\ブローカー\\experts\\old\\", 5, true, true},  // one inside another
        {"partial\\", 3, true, false},
        {"noprogram\\", 5, false, false},
    };
    TempFolder temp;
    const std::string root = temp.Path();
    std::vector<std::string> allFolders = {root};
    std::vector<std::string> installations;
    for (const Place& place : places) {
        const std::string folder = root + place.folder;
        MakeFakeTerminal(folder, place.installFolders, place.withProgram);
        // Each folder is expected once, as the walk enters it once; a doubled name would make the
        // sorted lists differ.
        if (std::find(allFolders.begin(), allFolders.end(), folder) == allFolders.end()) {
            allFolders.push_back(folder);
        }
        for (int i = 0; i < place.installFolders; ++i) {
            const std::string inside = folder + std::string(mt4::kInstallFolders[i]) + "\\";
            if (std::find(allFolders.begin(), allFolders.end(), inside) == allFolders.end()) {
                allFolders.push_back(inside);
            }
        }
        if (place.isInstallation) {
            installations.push_back(folder);
        }
    }

    std::atomic<bool> stop{false};
    const WalkLog log = Walk(root, stop);
    EXPECT_EQ(Sorted(log.With("found")), Sorted(installations));
    const std::vector<std::string> entered = log.With("enter");
    EXPECT_EQ(Sorted(entered), Sorted(allFolders));

    // Each folder before the folders inside it, and an installation told as soon as it is
    // entered.
    std::map<std::string, size_t> enteredAt;
    // Keeps the position of each folder in the walk, so parents can be compared with children
    // without fixing the order of siblings.
    for (size_t i = 0; i < entered.size(); ++i) {
        enteredAt[entered[i]] = i;
    }
    for (const std::string& folder : entered) {
        // The root's parent lies outside the walk and has no position.
        if (folder != root) {
            EXPECT_LT(enteredAt[Parent(folder)], enteredAt[folder]) << folder;
        }
    }
    for (size_t i = 0; i < log.events.size(); ++i) {
        if (log.events[i].rfind("found ", 0) == 0) {
            // Protects the i - 1 below, which would wrap around for an unsigned 0.
            ASSERT_GT(i, 0u);
            // "found " and "enter " are both 6 characters long, so substr(6) leaves the folder.
            // Nothing may be logged between the two events, not even the entering of a subfolder.
            EXPECT_EQ(log.events[i - 1], "enter " + log.events[i].substr(6));
        }
    }
}

// One link leads back to the root, where following it would walk in circles, and the other to a
// complete installation outside the root, where following it would log a "found". The expected log
// holds just the two real folders.
TEST(ScanForTerminals, FollowsNoLinkToAnotherFolder) {
    TempFolder temp;
    TempFolder elsewhere;
    MakeFakeTerminal(elsewhere.Path() + "MT4\\", 5);
    os::MakeFolder(temp.Path() + "a");
    const std::filesystem::path a = std::filesystem::path(temp.Path()) / "a";
    std::error_code error;
    // The overload with an error code does not throw, so a system that refuses links skips the
    // test. Once this link was made, a failure of the second is a real error.
    std::filesystem::create_directory_symlink(temp.Path(), a / "loop", error);
    if (error) {
        GTEST_SKIP() << "this system makes no links to folders: " << error.message();
    }
    std::filesystem::create_directory_symlink(elsewhere.Path(), a / "elsewhere", error);
    ASSERT_FALSE(error) << error.message();

    std::atomic<bool> stop{false};
    const WalkLog log = Walk(temp.Path(), stop);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"enter " + temp.Path(), "enter " + temp.Path() + "a\\"}));
}

// The flag has to be obeyed between entering a folder and reporting it: set on entering the first
// installation, it leaves "enter root" and "enter t1" (or t2) and no "found". Set on the report,
// it leaves three events, with no subfolder entered afterwards.
TEST(ScanForTerminals, EndsAsSoonAsTheStopFlagIsSet) {
    TempFolder temp;
    const std::string root = temp.Path();
    const std::vector<std::string> installations = {root + "t1\\", root + "t2\\"};
    for (const std::string& folder : installations) {
        MakeFakeTerminal(folder, 5);
    }
    struct Case {
        const char* when;
        std::string stopAfter;  // the kind of event after which the flag is set; "": before
        size_t eventsLogged;
    };
    const Case cases[] = {
        {"before the walk", "", 0},
        {"on entering an installation", "enter", 2},
        {"on reporting an installation", "found", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // An empty stopAfter starts the walk with the flag already set, and not even the root may
        // be logged.
        std::atomic<bool> stop{c.stopAfter.empty()};
        const WalkLog log = Walk(root, stop, [&](const std::string& event) {
            // Both installations are watched because either may be walked first.
            for (const std::string& folder : installations) {
                if (event == c.stopAfter + " " + folder) {
                    stop = true;
                }
            }
        });
        // Must end the test on a mismatch, since the lines below index into the log.
        ASSERT_EQ(log.events.size(), c.eventsLogged);
        if (c.eventsLogged > 0) {
            EXPECT_EQ(log.events[0], "enter " + root);
            const std::string first = log.events[1].substr(6);
            EXPECT_NE(std::find(installations.begin(), installations.end(), first),
                      installations.end())
                << first;
        }
    }
}

// The scan finds installations while the window's thread saves the settings (a timer's import
// ends in a save): the settings only ever change on the window's thread, so the save's walk
// never meets a list that grows under it. Run under the sanitizers.
TEST(FoundFolders, AScanAddingWhileTheSettingsAreSavedLosesAndGarblesNothing) {
    constexpr int kFolders = 2000;
    mt4::FoundFolders found;
    // This thread touches nothing but `found`; the settings stay with the main thread, which
    // collects the new folders in batches between saves.
    std::thread scan([&found] {
        for (int i = 0; i < kFolders; ++i) {
            found.Add("C:\\MT4-" + std::to_string(i) + "\\");
        }
    });
    Settings settings;
    size_t saves = 0;
    // Runs until all 2000 folders have moved over, formatting the settings after each batch, an
    // empty one included, while the other thread may still be adding.
    while (settings.foundTerminals.size() < static_cast<size_t>(kFolders)) {
        for (std::string& folder : found.TakeNew()) {
            settings.foundTerminals.push_back(std::move(folder));
        }
        saves += SettingsFile::Format(settings).empty() ? 0 : 1;
    }
    scan.join();
    EXPECT_GT(saves, 0u);
    // Checked after the join, when no more can arrive: a folder that was taken once must not be
    // handed out again.
    EXPECT_TRUE(found.TakeNew().empty());
    for (int i = 0; i < kFolders; ++i) {
        // Index i must hold folder i, which shows lost, doubled, damaged and reordered names
        // alike.
        ASSERT_EQ(settings.foundTerminals[i], "C:\\MT4-" + std::to_string(i) + "\\");
    }
}

}  // namespace
