// The digest by which Ticklark recognises the files it ships to a terminal: the size and a
// spread checksum as a short text. Equal files give equal digests. The build computes the
// expected digests of the shipped files with this same routine (tools/adviser_digests), so the
// constants here and those digests always belong together.
#pragma once

#include <string>
#include <string_view>

namespace mt4 {

// Checksum accumulators: with a shipped file of 4 KiB up to 64 KiB the digest has
// 1 + 4 + 16 = 21 characters.
inline constexpr int kDigestAccumulators = 16;

// The digest of a file's bytes; empty for an empty file. The last byte takes no part.
std::string DigestOfBytes(std::string_view bytes);

}  // namespace mt4
