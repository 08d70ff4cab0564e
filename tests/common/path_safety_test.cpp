/*
 * Tables of paths that the two checks must accept or refuse. The tests create no files, so the
 * answer has to come from the text of the path. Paths are read as Shift_JIS, where the second byte
 * of a character can equal a backslash or a bar.
 */
#include "common/path_safety.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A trailing separator is accepted, but an empty step between two separators is not. Device names
// are refused in either case, in a subfolder and with an extension.
TEST(PathSafety, RelativePathsAreTakenOnlyWhenEveryStepIsAPlainName) {
    const struct {
        std::string path;
        bool plain;
    } cases[] = {
        {"zr.css", true},
        {"system\\tklupdater.exe", true},
        {"sound/default/1.wav", true},
        {"system\\", true},
        {"", false},
        {"..\\Ticklark.exe", false},
        {"system\\..\\..\\x", false},
        {".\\x", false},
        {"\\Windows\\x.dll", false},
        {"/etc/x", false},
        {"C:\\x", false},
        {"file.txt:stream", false},
        {"CON", false},
        {"nul.txt", false},
        {"sub\\COM1.dll", false},
        {"lpt9", false},
        {"COM10", true},  // only one digit makes a device
        {"console", true},
        {"name.", false},
        {"name ", false},
        {"a\\\\b", false},
        {"a*b", false},
        {"a|b", false},
        // The second byte of "表" is 0x5C and that of "ポ" is 0x7C: neither is a separator or a
        // bar.
        {"\x95\x5C\\\x83\x7C.txt", true},
        {"\x95\x5C", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::IsPlainRelativePath(c.path), c.plain) << c.path;
    }
}

TEST(PathSafety, AbsolutePathsNeedADriveOrAShareAndPlainSteps) {
    const struct {
        std::string path;
        bool plain;
    } cases[] = {
        {"C:\\", true},
        {"C:\\Users\\me\\AppData\\Roaming\\MetaQuotes\\Terminal\\ABC", true},
        {"d:/MT4/", true},
        {"\\\\server\\share\\MT4", true},
        {"\\\\server", false},
        {"\\\\?\\C:\\MT4", false},
        {"\\\\.\\PhysicalDrive0", false},
        {"C:MT4", false},
        {"C:\\MT4\\..\\Windows", false},
        {"C:\\MT4\\CON\\x", false},
        {"MT4\\experts", false},
        {"", false},
        {"C:\\\x95\x5C\\MT4", true},
        {"C:\\\x95\x5C\\..\\Windows", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paths::IsPlainAbsolutePath(c.path), c.plain) << c.path;
    }
}

}  // namespace
