/*
 * Checks the SHA-256 code against known digests, then uses the one-call Sha256Hex as the reference
 * for hashing in pieces and for hashing a file. Digests are compared as lower-case hex text.
 */
#include "common/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

// FIPS 180-4 examples and the padding edges: 55 bytes fit one block with the length, 56 need a
// second, 64 fill a block exactly.
TEST(Sha256, KnownDigestsAcrossThePaddingEdges) {
    const struct {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256Hex(c.input), c.hex) << c.input.size() << " bytes";
    }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
    const std::string whole(300, 'x');
    // The cuts fall around the 64-byte block: 63 leaves a block one byte short, 64 leaves nothing
    // over, 65 carries one byte, and 200 is three blocks and 8 bytes. The second Update must go on
    // from whatever the first left over.
    for (const size_t cut : {1, 63, 64, 65, 200}) {
        Sha256 hasher;
        hasher.Update(std::string_view(whole).substr(0, cut));
        hasher.Update(std::string_view(whole).substr(cut));
        EXPECT_EQ(HexOfDigest(hasher.Finish()), Sha256Hex(whole)) << cut;
    }
}

TEST(Sha256, FileDigestAndAMissingFile) {
    TempFolder temp;
    const std::string path = temp.Path() + "file.bin";
    const std::string bytes(200000, '\x5a');
    WriteBytes(path, bytes);
    std::string hex;
    ASSERT_TRUE(Sha256HexOfFile(path, hex));
    EXPECT_EQ(hex, Sha256Hex(bytes));
    // The marker shows that a failed read leaves the caller's string as it was, so callers must
    // check the result before using it.
    hex = "unchanged";
    EXPECT_FALSE(Sha256HexOfFile(temp.Path() + "missing.bin", hex));
    EXPECT_EQ(hex, "unchanged");
}

}  // namespace
