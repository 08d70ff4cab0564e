/*
 * Checks a growing byte buffer that is filled either by ReadFile, which replaces the contents, or
 * by Room and Commit, which add to them. Room returns space behind the current contents, and only
 * what Commit takes in becomes visible through View. The same buffer is reused across steps, so
 * leftovers of earlier contents would show.
 */
#include "common/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/temp_folder.h"

namespace {

constexpr size_t kReadBlock = 524288;  // what one read asks for at least

// `count` bytes of every value, so that a byte read to the wrong place shows.
std::string Pattern(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // The first term alone repeats every 256 bytes, which would hide a block shifted by a
        // multiple of that. The second term breaks the repetition.
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

void Append(ByteBuffer& buffer, std::string_view bytes) {
    char* room = buffer.Room(bytes.size());
    std::memcpy(room, bytes.data(), bytes.size());
    // Commit takes the end of the written bytes as a pointer, not a count.
    buffer.Commit(room + bytes.size());
}

TEST(ByteBuffer, ReadsFilesAsTheyAreOnDiskAndReplacesTheContents) {
    TempFolder folder;
    const std::string path = folder.File("bytes.dat");
    ByteBuffer buffer;
    Append(buffer, "earlier contents");
    const struct {
        const char* what;
        // A std::string rather than a C string, so that a case can hold a NUL; the first one
        // passes its length of 8 for that reason.
        std::string bytes;
    } cases[] = {
        {"line ends and control bytes stay", std::string("a\r\nb\n\0\x1a\r", 8)},
        {"empty", ""},
        {"one block less a byte", Pattern(kReadBlock - 1)},
        {"exactly one block", Pattern(kReadBlock)},
        {"more than two blocks", Pattern(2 * kReadBlock + 17)},
        {"a small file after large ones", "small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        ASSERT_TRUE(buffer.ReadFile(path));
        EXPECT_EQ(buffer.View(), c.bytes);
    }
    EXPECT_FALSE(buffer.ReadFile(folder.File("missing.dat")));
}

TEST(ByteBuffer, GrowingKeepsWhatWasWritten) {
    ByteBuffer buffer;
    std::string expected;
    // Uneven steps, 5106 bytes in all: each earlier piece must survive the later requests.
    for (size_t count : {size_t{1}, size_t{3}, size_t{100}, size_t{5000}, size_t{2}}) {
        const std::string bytes = Pattern(count);
        Append(buffer, bytes);
        expected += bytes;
    }
    EXPECT_EQ(buffer.View(), expected);

    // Room asked for but not all committed leaves the rest out of the contents.
    char* room = buffer.Room(1000);
    room[0] = 'x';
    buffer.Commit(room + 1);
    EXPECT_EQ(buffer.View(), expected + "x");
}

TEST(ByteBuffer, ClearingAndReleasingEmptyTheBufferForMore) {
    ByteBuffer fresh;
    EXPECT_NE(fresh.View().data(), nullptr);  // never a null pointer, even when empty
    EXPECT_EQ(fresh.View(), "");

    ByteBuffer buffer;
    Append(buffer, "first");
    buffer.Clear();
    EXPECT_EQ(buffer.View(), "");
    Append(buffer, "second");
    EXPECT_EQ(buffer.View(), "second");

    buffer.Release();
    EXPECT_NE(buffer.View().data(), nullptr);
    EXPECT_EQ(buffer.View(), "");
    Append(buffer, "third");
    EXPECT_EQ(buffer.View(), "third");
}

}  // namespace
