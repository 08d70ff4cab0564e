// The signature check of a fetched program or library, before it is installed.
#pragma once

#include <string>
#include <string_view>

namespace updater {

// The file's Authenticode signature is valid (WinVerifyTrust, no user interface, no revocation
// fetched from the network) and its signer certificate is the pinned one. Wine accepts signers
// no root vouches for: the pin is what keeps other publishers out.
bool IsSignedByPinnedSigner(const std::string& path, std::string_view pin);

}  // namespace updater
