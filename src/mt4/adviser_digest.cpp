/*
 * Builds a short text from a byte sequence: the number of hex digits in the size, the size itself,
 * then one character per checksum accumulator.
 */
#include "mt4/adviser_digest.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace mt4 {
namespace {

// A fixed order of the 62 letters and digits.
constexpr std::string_view kDigestAlphabet =
    "K7dQ2xMZp9VaL4wEtGsY8hRn3BcJ6fUk1XoT5gHeNbqWr0FyCiDzAjPvSlImOu";

std::string UpperHex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::string DigestOfBytes(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    // The size is counted without the last byte as well: 65537 bytes give 65536, "10000" in hex,
    // so the digest starts with "510000".
    const size_t counted = bytes.size() - 1;
    const std::string sizeText = UpperHex(counted);
    std::string digest = UpperHex(sizeText.size()) + sizeText;
    std::array<uint32_t, kDigestAccumulators> sums{};
    for (size_t i = 0; i < counted; ++i) {
        sums[i % kDigestAccumulators] += static_cast<unsigned char>(bytes[i]);
    }
    for (const uint32_t sum : sums) {
        digest += kDigestAlphabet[sum % kDigestAlphabet.size()];
    }
    return digest;
}

}  // namespace mt4
