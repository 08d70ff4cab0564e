#include "updater/signer_pin.h"

namespace updater {

bool IsPinnedSigner(std::string_view pin, const unsigned char* digest, size_t digestSize) {
    constexpr size_t kSha256Size = 32;
    static constexpr char kHex[] = "0123456789abcdef";
    if (pin.size() != 2 * digestSize || digestSize != kSha256Size) {
        return false;
    }
    for (size_t i = 0; i < digestSize; ++i) {
        if (pin[2 * i] != kHex[digest[i] >> 4] || pin[2 * i + 1] != kHex[digest[i] & 0x0F]) {
            return false;
        }
    }
    return true;
}

}  // namespace updater
