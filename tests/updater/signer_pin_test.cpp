/*
 * Checks that a signer's SHA-256 digest is accepted only when its lower-case hex form stands as a
 * whole entry in a space-separated list of pins.
 */
#include "updater/signer_pin.h"

#include <gtest/gtest.h>

#include <string>

namespace updater {
namespace {

constexpr char kPin[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
constexpr char kOtherPin[] = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

TEST(UpdaterSignerPin, TheDigestMatchesOnlyAWholePinOfTheList) {
    unsigned char digest[32];
    for (int i = 0; i < 32; ++i) {
        // Gives the bytes 0x00, 0x11 up to 0xff twice over, which is kPin in binary: at i = 10 the
        // byte is 10 * 0x11 = 0xaa.
        digest[i] = static_cast<unsigned char>((i % 16) * 0x11);
    }
    const std::string pin = kPin;
    const struct {
        std::string pins;
        bool pinned;
    } cases[] = {
        {pin, true},
        {std::string(kOtherPin) + " " + pin, true},  // the next certificate's, during a rotation
        {pin + " " + kOtherPin, true},
        {"", false},
        {kOtherPin, false},
        {pin.substr(0, 63), false},
        {pin + "0", false},
        {"0" + pin, false},
        {" " + std::string(kOtherPin), false},
        {"00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPinnedSigner(c.pins, digest, sizeof digest), c.pinned) << c.pins;
    }
    EXPECT_FALSE(IsPinnedSigner(pin.substr(0, 40), digest, 20));  // not a SHA-256
    // One flipped bit in the first, a middle or the last byte must break the match, so the whole
    // digest is compared. The second XOR puts the byte back for the next round.
    for (const int byte : {0, 17, 31}) {
        digest[byte] ^= 0x01;
        EXPECT_FALSE(IsPinnedSigner(kPin, digest, sizeof digest)) << byte;
        digest[byte] ^= 0x01;
    }
}

}  // namespace
}  // namespace updater
