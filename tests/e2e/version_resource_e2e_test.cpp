// The version resources of both built programs, read back as Windows reads them: the build's
// version in numbers and text, the product's name, each program's own description and file name,
// in a Japanese block; and Ticklark's about box showing the same version.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/product.h"
#include "common/wide_win.h"
#include "e2e/gadget_driver.h"
#include "e2e/ticklark_process.h"
#include "e2e/version_resource.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

// Holds the build's version macros against two places a user can read them. One test opens the
// built files through VersionResource without running them. The other runs a copy, opens its about
// box by posted command and compares the shown text with the resource of that same copy, so its
// settings must be written before the start and the box closed before the exit command.
constexpr wchar_t kAboutTitle[] = L"ティックラーク　バージョン情報";

// The minor number is padded to three digits: 1 and 5 give "1.005". At most 15 characters fit
// before the terminator.
std::wstring VersionText(int major, int minor) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%d.%03d", major, minor);
    return text;
}

TEST(VersionResource, BothProgramsCarryTheBuildsVersionNameAndTheirOwnDescription) {
    const struct {
        const char* file;
        const wchar_t* originalName;
    } programs[] = {{"Ticklark.exe", L"Ticklark.exe"},
                    {"system\\tklupdater.exe", L"tklupdater.exe"}};
    // MAKELONG takes the low word first, so version 1.005 becomes 0x00010005, the layout of the MS
    // fields.
    const DWORD versionHigh = MAKELONG(TKL_VERSION_MINOR, TKL_VERSION_MAJOR);
    std::vector<std::wstring> descriptions;
    for (const auto& program : programs) {
        SCOPED_TRACE(program.file);
        const VersionResource resource(BuiltProgramFile(program.file));
        const VS_FIXEDFILEINFO* fixed = resource.Fixed();
        // Leaves the whole test on failure, so the reads below never go through null and the
        // comparison after the loop always finds two descriptions.
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
        EXPECT_EQ(fixed->dwFileVersionMS, versionHigh);
        EXPECT_EQ(fixed->dwFileVersionLS, 0u);
        EXPECT_EQ(fixed->dwProductVersionMS, versionHigh);
        EXPECT_EQ(fixed->dwProductVersionLS, 0u);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
        // 1200 is 0x04B0, so this pair names the same "041104B0" block that Text reads; a missing
        // table compares unequal.
        EXPECT_EQ(resource.Translation(), std::pair(WORD{0x0411}, WORD{1200}));

        // The text the about box shows for the same numbers.
        const std::wstring version = VersionText(TKL_VERSION_MAJOR, TKL_VERSION_MINOR);
        EXPECT_EQ(version, Widen(TKL_VERSION_TEXT));
        EXPECT_EQ(resource.Text(L"FileVersion"), version);
        EXPECT_EQ(resource.Text(L"ProductVersion"), version);
        EXPECT_EQ(resource.Text(L"ProductName"), Widen(kProductCaption));
        EXPECT_EQ(resource.Text(L"OriginalFilename"), program.originalName);
        for (const wchar_t* name : {L"CompanyName", L"LegalCopyright", L"InternalName"}) {
            EXPECT_FALSE(resource.Text(name).empty()) << Narrow(name);
        }
        descriptions.push_back(resource.Text(L"FileDescription"));
        EXPECT_FALSE(descriptions.back().empty());
    }
    EXPECT_NE(descriptions[0], descriptions[1]);
}

TEST(VersionResource, TheAboutBoxShowsTheVersionTheProgramFileCarries) {
    ProgramCopy program;
    program.PointAtServer(kClosedServerUrl);
    WriteAcceptedSettings(program.Folder());
    TicklarkProcess ticklark(program);
    HWND gadget = StartAndWaitForGadget(ticklark);
    ASSERT_NE(gadget, nullptr);

    // Posting returns at once, leaving the test free to wait for the box; a sent message would
    // return only after its handler had finished.
    PostMessageW(gadget, WM_COMMAND, ID_ABOUT, 0);
    HWND about = WaitForWindow(kDialogClass, kAboutTitle);
    ASSERT_NE(about, nullptr);
    const VersionResource resource(program.Folder() + "Ticklark.exe");
    EXPECT_EQ(ControlText(GetDlgItem(about, IDC_ABOUT_VERSION)),
              resource.Text(L"ProductName") + L" version," + resource.Text(L"ProductVersion"));
    Press(about, IDOK);
    ASSERT_TRUE(WaitForWindowGone(about));
    PostMessageW(gadget, WM_COMMAND, ID_EXIT, 0);
    EXPECT_EQ(ticklark.WaitForExit(), 0);
}

}  // namespace
