// The signature checks of what the updater installs: a fetched program or library, and the
// update manifest that vouches for every other file.
#pragma once

#include <string>
#include <string_view>

namespace updater {

// The file's Authenticode signature is valid (WinVerifyTrust, no user interface, no revocation
// fetched from the network) and its signer certificate is one of the pins. Wine accepts signers
// no root vouches for: the pin is what keeps other publishers out.
bool IsSignedByPinnedSigner(const std::string& path, std::string_view pins);

// `signature` is a detached CMS signature of `manifest`'s exact bytes, without signed
// attributes, by a certificate that is one of the pins.
bool IsManifestSignedByPinnedSigner(const std::string& manifest, const std::string& signature,
                                    std::string_view pins);

}  // namespace updater
