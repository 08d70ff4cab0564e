// Entry point of the Windows-layer tests: the code under test expects COM to be initialised on
// the user-interface thread, as the programs do at start.
#include <ole2.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    OleInitialize(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
