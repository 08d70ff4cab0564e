// The code-signing certificates whose signatures the updater accepts, each named by the SHA-256
// of the certificate (DER). They are built into the programs, which are themselves signed: no
// file an update or a user can write names them, so a replaced file can never move the trust.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/build_defaults.h"

namespace updater {

// The build's signing certificate, then the next ones while a certificate is being rotated:
// 64 lower-case hexadecimal digits each, separated by a space. Empty in a build that signs
// nothing (natively), which accepts no signature at all.
inline constexpr std::string_view kBuiltInSignerPins = TKL_BUILT_IN_SIGNER_PINS;

// Whether the signer certificate with this SHA-256 digest is one of `pins`; never for no pins.
bool IsPinnedSigner(std::string_view pins, const unsigned char* digest, size_t digestSize);

}  // namespace updater
