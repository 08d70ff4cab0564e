/*
 * Writes the signer's digest as hex and compares it whole with each space-separated pin in turn.
 */
#include "updater/signer_pin.h"

#include <algorithm>

#include "common/sha256.h"

namespace updater {

bool IsPinnedSigner(std::string_view pins, const unsigned char* digest, size_t digestSize) {
    Sha256::Digest sha256;
    if (digestSize != sha256.size()) {
        return false;
    }
    std::copy(digest, digest + digestSize, sha256.begin());
    const std::string hex = HexOfDigest(sha256);
    while (!pins.empty()) {
        const size_t end = pins.find(' ');
        if (pins.substr(0, end) == hex) {
            return true;
        }
        // The last pin has no space after it, so it is dropped whole and the loop ends.
        pins.remove_prefix(end == pins.npos ? pins.size() : end + 1);
    }
    return false;
}

}  // namespace updater
