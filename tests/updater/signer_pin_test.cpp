#include "updater/signer_pin.h"

#include <gtest/gtest.h>

#include <string>

namespace updater {
namespace {

constexpr char kPin[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

TEST(UpdaterSignerPin, OnlyTheExactDigestMatchesAndAnEmptyPinNothing) {
    unsigned char digest[32];
    for (int i = 0; i < 32; ++i) {
        digest[i] = static_cast<unsigned char>((i % 16) * 0x11);
    }
    EXPECT_TRUE(IsPinnedSigner(kPin, digest, sizeof digest));
    EXPECT_FALSE(IsPinnedSigner("", digest, sizeof digest));
    EXPECT_FALSE(IsPinnedSigner(std::string(kPin).substr(0, 40), digest, 20));
    for (const int byte : {0, 17, 31}) {
        digest[byte] ^= 0x01;
        EXPECT_FALSE(IsPinnedSigner(kPin, digest, sizeof digest)) << byte;
        digest[byte] ^= 0x01;
    }
}

}  // namespace
}  // namespace updater
