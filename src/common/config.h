// Operator settings that the settings record does not hold, read from "Ticklark.ini" in the
// program folder. A missing file or key, or a malformed value, gives the built-in default.
// Nothing here decides what the updater trusts: a file that an update or a user can write must
// not name the signer (the pins live in the signed programs, updater/signer_pin.h).
#pragma once

#include <string>
#include <string_view>

#include "common/build_defaults.h"

struct Config {
    std::string serverBaseUrl = TKL_BUILT_IN_SERVER_BASE_URL;
    int timeoutMs = 5000;
    int pollSeconds = 60;
    std::string videoBaseUrl = "https://www.youtube.com";
    std::string videoMarker = "youtube";
};

inline constexpr std::string_view kConfigFileName = "Ticklark.ini";

Config ParseConfig(std::string_view iniText);

// Reads the file; a missing or unreadable one gives the defaults.
Config LoadConfig(const std::string& iniPath);
