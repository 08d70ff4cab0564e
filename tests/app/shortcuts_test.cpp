/*
 * Checks how the start-up and desktop shortcuts are named, made, registered and removed, and which
 * notice the user gets for each outcome. Temporary folders take the place of the user's own, and a
 * function handed to the tested object takes the place of the shell and records each link it is
 * asked to make. The tests therefore compare three things: the returned notice, the files in the
 * folders and the recorded requests.
 */
#include "app/shortcuts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/os.h"
#include "support/temp_folder.h"

namespace {

TEST(FileInFolder, JoinsWithExactlyOneSeparator) {
    struct Case {
        std::string folder;
        std::string expected;
    };
    // A join that looked only at the last byte would take the end of "ソ" or "表" for a separator
    // and leave the real one out, giving a file beside the folder instead of inside it. An empty
    // folder gives an empty path and not "\\a.lnk", which would point at the root of the current
    // drive.
    const Case cases[] = {
        {"C:\\Users\\u\\Desktop", "C:\\Users\\u\\Desktop\\a.lnk"},
        {"C:\\Users\\u\\Desktop\\", "C:\\Users\\u\\Desktop\\a.lnk"},
        {"C:\\", "C:\\a.lnk"},
        // "ソ" is 0x83 0x5C: its second byte is no separator.
        {"C:\\Users\\ソ", "C:\\Users\\ソ\\a.lnk"},
        {"C:\\Users\\ソ\\", "C:\\Users\\ソ\\a.lnk"},
        // "表" is 0x95 0x5C.
        {"D:\\表", "D:\\表\\a.lnk"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileInFolder(c.folder, "a.lnk"), c.expected) << c.folder;
    }
}

// The user's start-up folder and desktop in a temporary folder; the shell's link object is
// stood in for by a maker that writes the link's fields into the file (or fails).
class ShortcutsTest : public ::testing::Test {
  protected:
    ShortcutsTest() {
        std::filesystem::create_directories(startup);
        std::filesystem::create_directories(desktop);
    }

    // The returned object calls back into this fixture, so it must not outlive the test. Several
    // may exist in one test; they all record into the same list.
    Shortcuts Make(bool makerWorks = true) {
        return Shortcuts({startup.string(), desktop.string()}, program,
                         [this, makerWorks](const ShortcutLink& link) {
                             // Recorded before the outcome is decided, so the list counts
                             // attempts, failed ones included.
                             made.push_back(link);
                             if (!makerWorks) {
                                 return false;
                             }
                             // Writes the target as content, whereas Put writes "shortcut"; the
                             // content thus tells a newly made file from one that was already
                             // there.
                             WriteBytes(link.path, link.target);
                             return true;
                         });
    }

    static void Put(const std::string& path) { WriteBytes(path, "shortcut"); }

    TempFolder user;
    // Built from the temporary folder's path, so that member must stay declared first.
    std::filesystem::path startup = std::filesystem::path(user.Path()) / "Startup";
    std::filesystem::path desktop = std::filesystem::path(user.Path()) / "Desktop";
    // Ends with a separator, so the link's target is right only if the join adds no second one.
    std::string program = "C:\\Program Files\\ティックラーク\\";
    std::vector<ShortcutLink> made;
};

TEST_F(ShortcutsTest, TheShortcutsLieInTheUsersFoldersAndStartTheProgramFromItsFolder) {
    const Shortcuts shortcuts = Make();
    EXPECT_EQ(shortcuts.StartupShortcut(), startup.string() + "\\ティックラーク.lnk");
    EXPECT_EQ(shortcuts.OlderStartupShortcut(), startup.string() + "\\Harrowby.lnk");
    EXPECT_EQ(shortcuts.DesktopShortcut(), desktop.string() + "\\ティックラーク.lnk");

    // The given path is used as it is; the other fields come from the program's folder. The
    // working folder keeps its trailing separator.
    const ShortcutLink link = shortcuts.LinkAt("x.lnk");
    EXPECT_EQ(link.path, "x.lnk");
    EXPECT_EQ(link.target, "C:\\Program Files\\ティックラーク\\Ticklark.exe");
    EXPECT_EQ(link.arguments, "");
    EXPECT_EQ(link.description, "ティックラーク");
    EXPECT_EQ(link.workingFolder, program);
}

TEST_F(ShortcutsTest, FirstRunMakesWhatIsMissingAndSaysNothingAboutWhatIsThere) {
    const ShortcutNotice startupAdded{"ティックラークをPC起動時に同時起動するように設定しました。",
                                      true};
    const ShortcutNotice startupFailed{"PC起動時の同時起動登録に失敗しました。", false};
    const ShortcutNotice desktopAdded{"ティックラークをデスクトップに作成しました。", true};
    const ShortcutNotice desktopFailed{"デスクトップへのショートカット作成に失敗しました。", false};
    struct Case {
        const char* name;
        bool startupPresent;
        bool desktopPresent;
        bool makerWorks;
        std::optional<ShortcutNotice> startupNotice;
        std::optional<ShortcutNotice> desktopNotice;
        size_t made;
    };
    // The last number counts requests to the maker, not files: when the shell fails, both
    // shortcuts are still asked for, giving 2, though neither file exists afterwards. A shortcut
    // that is already there gives no notice and no request, and does not keep the other one from
    // being made.
    const Case cases[] = {
        {"neither there", false, false, true, startupAdded, desktopAdded, 2},
        {"start-up there", true, false, true, std::nullopt, desktopAdded, 1},
        {"desktop there", false, true, true, startupAdded, std::nullopt, 1},
        {"both there", true, true, true, std::nullopt, std::nullopt, 0},
        {"the shell fails", false, false, false, startupFailed, desktopFailed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the folders and the recorded requests are reset before
        // each; a file from the case before would otherwise count as present.
        std::filesystem::remove_all(startup);
        std::filesystem::remove_all(desktop);
        std::filesystem::create_directories(startup);
        std::filesystem::create_directories(desktop);
        made.clear();
        const Shortcuts shortcuts = Make(c.makerWorks);
        if (c.startupPresent) {
            Put(shortcuts.StartupShortcut());
        }
        if (c.desktopPresent) {
            Put(shortcuts.DesktopShortcut());
        }

        EXPECT_EQ(shortcuts.AddStartupUnlessPresent(), c.startupNotice);
        EXPECT_EQ(shortcuts.AddDesktopUnlessPresent(), c.desktopNotice);
        EXPECT_EQ(made.size(), c.made);
        // The file is there afterwards if it was there before or the maker could write it; only
        // the failing case ends without one.
        EXPECT_EQ(os::PathExists(shortcuts.StartupShortcut()), c.startupPresent || c.makerWorks);
        EXPECT_EQ(os::PathExists(shortcuts.DesktopShortcut()), c.desktopPresent || c.makerWorks);
        // A present shortcut is left as it was.
        if (c.startupPresent) {
            EXPECT_EQ(ReadBytes(shortcuts.StartupShortcut()), "shortcut");
        }
    }
}

TEST_F(ShortcutsTest, WithoutTheShellsFoldersNothingIsMadeAndTheFailureIsTold) {
    // This maker would report success, so the failure notices below cannot come from it. They have
    // to come from the missing folders, before the maker is asked at all.
    Shortcuts shortcuts({"", ""}, program, [this](const ShortcutLink& link) {
        made.push_back(link);
        return true;
    });
    EXPECT_EQ(shortcuts.AddStartupUnlessPresent(),
              (ShortcutNotice{"PC起動時の同時起動登録に失敗しました。", false}));
    EXPECT_EQ(shortcuts.AddDesktopUnlessPresent(),
              (ShortcutNotice{"デスクトップへのショートカット作成に失敗しました。", false}));
    EXPECT_EQ(shortcuts.RegisterStartup(),
              (ShortcutNotice{"スタートアップに登録に失敗しました。", false}));
    // Only the flag is checked: a failed removal and a shortcut that was not found have different
    // texts, but neither is marked as information.
    EXPECT_FALSE(shortcuts.UnregisterStartup().information);
    EXPECT_TRUE(made.empty());
}

TEST_F(ShortcutsTest, RegisteringMakesTheStartupShortcutOnlyWhenItIsMissing) {
    // Runs first because a failed attempt leaves no file, so the working object below still finds
    // the start-up folder empty.
    Shortcuts failing = Make(false);
    EXPECT_EQ(failing.RegisterStartup(),
              (ShortcutNotice{"スタートアップに登録に失敗しました。", false}));
    EXPECT_FALSE(os::PathExists(failing.StartupShortcut()));

    Shortcuts shortcuts = Make();
    EXPECT_EQ(shortcuts.RegisterStartup(),
              (ShortcutNotice{"スタートアップに登録しました。", true}));
    ASSERT_TRUE(os::PathExists(shortcuts.StartupShortcut()));
    // The list already holds the failed attempt, so the newest entry is the one to look at.
    EXPECT_EQ(made.back().path, shortcuts.StartupShortcut());
    EXPECT_FALSE(os::PathExists(shortcuts.DesktopShortcut()));

    // Cleared so that the check below covers only the second registration, which must stop at the
    // existing file without asking the maker.
    made.clear();
    EXPECT_EQ(shortcuts.RegisterStartup(),
              (ShortcutNotice{"既にスタートアップに登録されています。", false}));
    EXPECT_TRUE(made.empty());
}

TEST_F(ShortcutsTest, UnregisteringRemovesTheCurrentShortcutElseTheOlderOne) {
    const ShortcutNotice removed{"スタートアップ解除に成功しました。", true};
    const ShortcutNotice notFound{
        "スタートアップに登録されていないか登録を検出出来ません。\n"
        "登録されている場合には手動で削除してください。\n",
        false};
    const ShortcutNotice failed{"スタートアップ解除に失敗しました。", false};
    // The third state is a shortcut that exists but that a file deletion cannot remove.
    enum Present { kNone, kFile, kUndeletable };
    struct Case {
        const char* name;
        Present current;
        bool older;
        ShortcutNotice notice;
        bool currentAfter;
        bool olderAfter;
    };
    // The current shortcut is tried first, and the older one only if that removed nothing. With
    // both present the current one goes and the older one stays, so a second call would be needed
    // to remove it. When the current one cannot be deleted but the older one can, the result still
    // counts as removed although the current one remains. The failure notice appears only when
    // something was found and nothing could be removed.
    const Case cases[] = {
        {"none", kNone, false, notFound, false, false},
        {"current only", kFile, false, removed, false, false},
        {"older only", kNone, true, removed, false, false},
        {"both: the current goes", kFile, true, removed, false, true},
        {"current cannot go, older can", kUndeletable, true, removed, true, false},
        {"current cannot go, no older", kUndeletable, false, failed, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears away the non-empty folder that an earlier case put in the shortcut's place.
        std::filesystem::remove_all(startup);
        std::filesystem::create_directories(startup);
        const Shortcuts shortcuts = Make();
        if (c.current == kFile) {
            Put(shortcuts.StartupShortcut());
        } else if (c.current == kUndeletable) {
            // A folder of that name with something in it: deleting a file there fails.
            ASSERT_TRUE(os::MakeFolder(shortcuts.StartupShortcut()));
            Put(shortcuts.StartupShortcut() + "\\inside");
        }
        if (c.older) {
            Put(shortcuts.OlderStartupShortcut());
        }

        EXPECT_EQ(shortcuts.UnregisterStartup(), c.notice);
        EXPECT_EQ(os::PathExists(shortcuts.StartupShortcut()), c.currentAfter);
        EXPECT_EQ(os::PathExists(shortcuts.OlderStartupShortcut()), c.olderAfter);
        // Removing must not ask for a new link in any of the cases; the list is never cleared
        // here, so it covers the earlier passes too.
        EXPECT_TRUE(made.empty());
    }
}

}  // namespace
