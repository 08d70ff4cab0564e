/*
 * Computes SHA-256 digests piece by piece, with one-call helpers for bytes in memory and for a
 * file. Update cuts the input into blocks for Compress, which folds each into state_; an
 * incomplete block waits in block_, with blockUsed_ as its fill. Finish sends the padding through
 * Update too and then reads out state_, so it comes last and a hasher serves one message.
 */
#include "common/sha256.h"

#include <cstdio>

#include "common/os.h"

namespace {

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

constexpr uint32_t RotateRight(uint32_t value, int bits) {
    // Needs bits from 1 to 31: with 0 the left shift would be by 32, which is undefined.
    return (value >> bits) | (value << (32 - bits));
}

uint32_t BigEndianWord(const unsigned char* bytes) {
    // Built by shifts, so the result depends neither on the machine's byte order nor on alignment:
    // 00 00 01 02 gives 258.
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

}  // namespace

Sha256::Sha256()
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Update(std::string_view bytes) {
    totalBytes_ += bytes.size();
    // Whole blocks straight from the input while no partial block is pending.
    while (blockUsed_ == 0 && bytes.size() >= block_.size()) {
        Compress(reinterpret_cast<const unsigned char*>(bytes.data()));
        bytes.remove_prefix(block_.size());
    }
    // Takes the tail of the input, or all of it when a partial block was pending on entry.
    for (const char byte : bytes) {
        block_[blockUsed_++] = static_cast<unsigned char>(byte);
        if (blockUsed_ == block_.size()) {
            Compress(block_.data());
            blockUsed_ = 0;
        }
    }
}

Sha256::Digest Sha256::Finish() {
    // Taken before the padding, because the Update below adds the padding's bytes to totalBytes_.
    const uint64_t totalBits = totalBytes_ * 8;
    std::string padding(1, '\x80');
    // Zeros run up to byte 56 of a block, leaving eight for the length. With 3 bytes pending, 52
    // zeros follow the marker (3 + 1 + 52 + 8 = 64); with 60 pending there is no room left, so 59
    // zeros reach into a second block (128).
    const size_t afterMarker = (blockUsed_ + 1) % 64;
    padding.append(afterMarker <= 56 ? 56 - afterMarker : 120 - afterMarker, '\0');
    for (int shift = 56; shift >= 0; shift -= 8) {
        padding.push_back(static_cast<char>(totalBits >> shift));
    }
    // The padding ends exactly on a block boundary, so everything has been compressed and state_
    // is final.
    Update(padding);
    Digest digest;
    for (size_t i = 0; i < state_.size(); ++i) {
        for (int b = 0; b < 4; ++b) {
            digest[4 * i + b] = static_cast<unsigned char>(state_[i] >> (24 - 8 * b));
        }
    }
    return digest;
}

void Sha256::Compress(const unsigned char* block) {
    uint32_t words[64];
    for (int i = 0; i < 16; ++i) {
        words[i] = BigEndianWord(block + 4 * i);
    }
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 =
            RotateRight(words[i - 15], 7) ^ RotateRight(words[i - 15], 18) ^ (words[i - 15] >> 3);
        const uint32_t s1 =
            RotateRight(words[i - 2], 17) ^ RotateRight(words[i - 2], 19) ^ (words[i - 2] >> 10);
        // Uses only words already filled in, hence the ascending order; the sums wrap at 32 bits,
        // as the algorithm requires.
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + kRoundConstants[i] + words[i];
        const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // Shifted from the end backwards: each variable is copied on before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const uint32_t results[8] = {a, b, c, d, e, f, g, h};
    for (size_t i = 0; i < state_.size(); ++i) {
        // Added to the old state, not stored over it: this chains each block to those before it.
        state_[i] += results[i];
    }
}

std::string HexOfDigest(const Sha256::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const unsigned char byte : digest) {
        // High half first: 0x1F gives "1f".
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 hasher;
    hasher.Update(bytes);
    return HexOfDigest(hasher.Finish());
}

bool Sha256HexOfFile(const std::string& path, std::string& hex) {
    std::FILE* file = os::OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    Sha256 hasher;
    char buffer[64 * 1024];
    size_t got;
    // Read in pieces, so memory use does not grow with the file.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        hasher.Update(std::string_view(buffer, got));
    }
    // fread gives 0 at the end of the file and on an error alike; ferror tells them apart and has
    // to be asked before fclose. After an error `hex` keeps its old value.
    const bool whole = std::ferror(file) == 0;
    std::fclose(file);
    if (whole) {
        hex = HexOfDigest(hasher.Finish());
    }
    return whole;
}
