// SHA-256 (FIPS 180-4), for checking downloaded and shipped files against digests that a
// signature or the build vouches for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
  public:
    using Digest = std::array<unsigned char, 32>;

    Sha256();
    void Update(std::string_view bytes);
    // The digest of everything updated so far; the object is spent afterwards.
    Digest Finish();

  private:
    void Compress(const unsigned char* block);

    std::array<uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    size_t blockUsed_ = 0;
    uint64_t totalBytes_ = 0;
};

// The digest in 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
std::string HexOfDigest(const Sha256::Digest& digest);

// The file's digest in hexadecimal; nothing when it cannot be read. Read in blocks, so a large
// file is never held whole.
bool Sha256HexOfFile(const std::string& path, std::string& hex);
