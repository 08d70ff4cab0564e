// Operator settings that the settings record does not hold, read from "Ticklark.ini" in the
// program folder. A missing file or key, or a malformed value, gives the built-in default.
#pragma once

#include <string>
#include <string_view>

#include "common/build_defaults.h"

// The code-signing certificate whose programs and libraries the updater installs, as the
// SHA-256 of the certificate (DER) in 64 lower-case hexadecimal digits: the certificate the build
// signs its own files with. Empty (a build that signs nothing) accepts no program or library at
// all, so that an unset pin can never let an unchecked executable in.
inline constexpr std::string_view kBuiltInSignerPin = TKL_BUILT_IN_SIGNER_PIN;

struct Config {
    std::string serverBaseUrl = TKL_BUILT_IN_SERVER_BASE_URL;
    int timeoutMs = 5000;
    int pollSeconds = 60;
    std::string videoBaseUrl = "https://www.youtube.com";
    std::string videoMarker = "youtube";
    std::string updaterSignerSha256{kBuiltInSignerPin};  // "[updater] SignerSha256"
};

inline constexpr std::string_view kConfigFileName = "Ticklark.ini";

Config ParseConfig(std::string_view iniText);

// Reads the file; a missing or unreadable one gives the defaults.
Config LoadConfig(const std::string& iniPath);
