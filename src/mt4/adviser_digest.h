// The digest by which Ticklark recognises the files it ships to a terminal: the size and a
// spread checksum as a short text. Equal files give equal digests. The build computes the
// expected digests of the shipped files with this same routine (tools/adviser_digests), so the
// constants here and those digests always belong together.
#pragma once

#include <string>
#include <string_view>

namespace mt4 {

// Checksum accumulators: a shipped file of 64 KiB up to 1 MiB (the library with its static
// runtime, a compiled expert) gives 1 + 5 + 15 = 21 characters.
inline constexpr int kDigestAccumulators = 15;

// The digest of a file's bytes; empty for an empty file. The last byte takes no part.
std::string DigestOfBytes(std::string_view bytes);

}  // namespace mt4
