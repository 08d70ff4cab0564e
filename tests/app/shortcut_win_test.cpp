/*
 * Creates real shortcut files through the Windows shell and reads them back through the shell's
 * own link object, so the comparison does not depend on the code that wrote them. It also covers
 * paths where no file can be saved, the COM state of the calling thread before and after a call,
 * and the user's start-up and desktop folders. Reading a link back needs COM on the current
 * thread.
 */
#include "app/shortcut_win.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <thread>

#include "common/os.h"
#include "common/wide_win.h"
#include "support/temp_folder.h"

namespace {

struct ReadLink {
    std::wstring target;
    std::wstring arguments;
    std::wstring description;
    std::wstring workingFolder;
};

// What the shell reads back from a shortcut file; nullopt when it cannot load it.
std::optional<ReadLink> ReadShortcut(const std::string& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    // Stays empty unless the file loads, so a missing or unreadable shortcut differs from one
    // whose fields are all empty.
    std::optional<ReadLink> read;
    IPersistFile* file = nullptr;
    // The same link object seen through its file interface. This takes a reference of its own, so
    // both pointers are released separately.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(Widen(path).c_str(), STGM_READ))) {
            // One buffer serves every getter in turn, so each text is copied into its field before
            // the next call overwrites it.
            wchar_t text[MAX_PATH * 2];
            ReadLink fields;
            // The target from the item list: Wine keeps the link's plain path in the ANSI code
            // page of its locale, which cannot hold the Japanese folder name.
            PIDLIST_ABSOLUTE items = nullptr;
            if (SUCCEEDED(link->GetIDList(&items)) && SHGetPathFromIDListW(items, text)) {
                fields.target = text;
            }
            // The caller owns the item list. Freeing a null pointer does nothing, so this also
            // holds when no list was returned.
            CoTaskMemFree(items);
            // A getter that fails leaves its field empty and does not fail the whole read.
            if (SUCCEEDED(link->GetArguments(text, MAX_PATH))) {
                fields.arguments = text;
            }
            if (SUCCEEDED(link->GetDescription(text, MAX_PATH))) {
                fields.description = text;
            }
            if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) {
                fields.workingFolder = text;
            }
            read = fields;
        }
        file->Release();
    }
    link->Release();
    return read;
}

// A program to point at, in a folder whose name needs code page 932.
class CreateShortcutTest : public ::testing::Test {
  protected:
    CreateShortcutTest() {
        os::MakeFolder(programFolder);
        // The target only has to exist as a file; no test runs it.
        WriteBytes(target, "MZ");
    }

    // Each of these members is built from the one above it, so their order matters. All are ready
    // before the constructor's body creates the folder and the file.
    TempFolder folder;
    std::string programFolder = folder.File("ティックラーク表");
    std::string target = programFolder + "\\Ticklark.exe";
};

TEST_F(CreateShortcutTest, SavesALinkTheShellReadsBackWithEveryGivenField) {
    const std::string path = folder.File("ティックラーク.lnk");
    ASSERT_TRUE(CreateShortcut(path, target, "/x", "ティックラーク", programFolder));
    const std::optional<ReadLink> link = ReadShortcut(path);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->target, Widen(target));
    EXPECT_EQ(link->arguments, L"/x");
    EXPECT_EQ(link->description, L"ティックラーク");
    EXPECT_EQ(link->workingFolder, Widen(programFolder));

    // Fields not given stay empty.
    const std::string bare = folder.File("bare.lnk");
    ASSERT_TRUE(CreateShortcut(bare, target, "", "", ""));
    const std::optional<ReadLink> bareLink = ReadShortcut(bare);
    ASSERT_TRUE(bareLink.has_value());
    EXPECT_EQ(bareLink->target, Widen(target));
    EXPECT_EQ(bareLink->arguments, L"");
    EXPECT_EQ(bareLink->description, L"");
    EXPECT_EQ(bareLink->workingFolder, L"");
}

TEST_F(CreateShortcutTest, FailsWhereNoFileCanBeSavedAndLeavesNothing) {
    // The name alone is MAX_PATH + 4 characters (260 + 4 = 264), too long even without the folder
    // in front of it.
    const std::string tooLong = folder.File(std::string(MAX_PATH, 'a') + ".lnk");
    const std::string cases[] = {
        folder.File("missing folder\\ティックラーク.lnk"),
        tooLong,
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_FALSE(CreateShortcut(path, target, "", "ティックラーク", programFolder)) << path;
        // The empty path names no file to look for, so only the other two are checked for
        // leftovers.
        EXPECT_FALSE(!path.empty() && os::PathExists(path)) << path;
    }
}

TEST_F(CreateShortcutTest, LeavesTheCallersComAsItFoundIt) {
    // This thread has COM (the tests' main started it): it keeps it.
    ASSERT_TRUE(CreateShortcut(folder.File("a.lnk"), target, "", "", ""));
    // Reading creates a COM object on this thread, which would fail had the call shut COM down
    // here.
    EXPECT_TRUE(ReadShortcut(folder.File("a.lnk")).has_value());

    // A thread without COM gets it for the call only.
    bool saved = false;
    // Starts as success, so the expected error can only come from the worker's own attempt.
    HRESULT afterwards = S_OK;
    std::thread worker([&] {
        saved = CreateShortcut(folder.File("b.lnk"), target, "", "", "");
        IUnknown* object = nullptr;
        // Fails as expected only if CreateShortcut has undone its own COM start. A thread without
        // COM can also use a multithreaded apartment that another thread keeps alive, so this
        // check needs the process to have none.
        afterwards = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(&object));
        if (object != nullptr) {
            object->Release();
        }
    });
    // Both results are written by the worker through references, so they are read only after it
    // has ended.
    worker.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(afterwards, CO_E_NOTINITIALIZED);
}

TEST(UserShortcutFolders, NameTheShellsStartupFolderAndDesktop) {
    const ShortcutFolders folders = UserShortcutFolders();
    wchar_t startup[MAX_PATH];
    wchar_t desktop[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, 0, startup)));
    // CSIDL_DESKTOPDIRECTORY is the desktop's folder on disk, where a file can be put;
    // CSIDL_DESKTOP stands for the shell's virtual desktop.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    EXPECT_EQ(folders.startup, Narrow(startup));
    EXPECT_EQ(folders.desktop, Narrow(desktop));
    EXPECT_NE(folders.startup, folders.desktop);
}

}  // namespace
