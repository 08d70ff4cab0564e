// Operator settings that the settings record does not hold, read from "Ticklark.ini" in the
// program folder. A missing file or key, or a malformed value, gives the built-in default.
#pragma once

#include <string>
#include <string_view>

struct Config {
    std::string serverBaseUrl = "http://127.0.0.1:8787/sv_ticklark/websys/";
    int timeoutMs = 5000;
    int pollSeconds = 60;
    std::string videoBaseUrl = "https://www.youtube.com";
    std::string videoMarker = "youtube";
};

inline constexpr std::string_view kConfigFileName = "Ticklark.ini";

Config ParseConfig(std::string_view iniText);

// Reads the file; a missing or unreadable one gives the defaults.
Config LoadConfig(const std::string& iniPath);
