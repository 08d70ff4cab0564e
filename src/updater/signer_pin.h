// The one code-signing certificate whose programs and libraries the updater installs, named by
// the SHA-256 digest of the certificate (DER): Config's updaterSignerSha256 ("[updater]
// SignerSha256" in Ticklark.ini, else the built-in pin, which is empty).
#pragma once

#include <cstddef>
#include <string_view>

namespace updater {

// Whether the signer certificate with this SHA-256 digest is the pinned one; never for an empty
// pin.
bool IsPinnedSigner(std::string_view pin, const unsigned char* digest, size_t digestSize);

}  // namespace updater
