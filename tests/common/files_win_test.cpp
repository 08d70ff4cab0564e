#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/files.h"
#include "common/wide_win.h"
#include "support/temp_folder.h"

namespace {

// Opens the file as _wfopen and many scanners do: sharing reading and writing, not deletion, so
// that the file cannot be replaced while it is open.
HANDLE OpenAsAReader(const std::string& path) {
    return CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

std::string Contents(const std::string& path) {
    std::string bytes;
    files::ReadWhole(path, bytes, files::Mode::Binary);
    return bytes;
}

TEST(AtomicSaveBesideAReader, WaitsForAReaderThatLetsGoAndFailsBesideOneThatHoldsOn) {
    const TempFolder folder;
    const std::string path = folder.File("store.dat");
    ASSERT_TRUE(files::SaveAtomically(path, "old"));

    HANDLE brief = OpenAsAReader(path);
    ASSERT_NE(brief, INVALID_HANDLE_VALUE);
    std::thread letGo([brief] {
        Sleep(60);
        CloseHandle(brief);
    });
    EXPECT_TRUE(files::SaveAtomically(path, "new"));
    letGo.join();
    EXPECT_EQ(Contents(path), "new");

    HANDLE holding = OpenAsAReader(path);
    ASSERT_NE(holding, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files::SaveAtomically(path, "newer"));
    CloseHandle(holding);
    EXPECT_EQ(Contents(path), "new");
    EXPECT_TRUE(files::SaveAtomically(path, "newer"));
    EXPECT_EQ(Contents(path), "newer");
}

}  // namespace
