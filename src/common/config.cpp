/*
 * Starts from a default Config and overwrites a field only when section, key and value are all
 * accepted, so a bad line costs just its own setting. LoadConfig reads the file and passes its
 * text to ParseConfig, which goes line by line and remembers the latest section heading. Unknown
 * names are passed over, and a repeated key takes its last acceptable value.
 */
#include "common/config.h"

#include <charconv>

#include "common/files.h"
#include "common/text.h"

namespace {

// A whole decimal number within [low, high]; anything else keeps the default.
void ReadNumber(const std::string& value, int low, int high, int& field) {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    // from_chars skips no spaces and takes no plus sign, and it reports overflow as an error. The
    // stop == end test refuses trailing text, so "60s" leaves the field as it was.
    if (error == std::errc() && stop == end && number >= low && number <= high) {
        field = number;
    }
}

void ReadText(const std::string& value, std::string& field) {
    if (!value.empty()) {
        field = value;
    }
}

}  // namespace

Config ParseConfig(std::string_view iniText) {
    Config config;
    std::string section;
    for (std::string line : files::SplitLines(iniText)) {
        text::Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            // Spaces inside the brackets stay in the name, so "[ server ]" matches no section
            // below.
            section = line.substr(1, line.size() - 2);
            continue;
        }
        std::string key;
        if (!text::Cut(line, key, "=")) {
            continue;
        }
        text::Trim(key);
        text::Trim(line);
        if (section == "server" && key == "BaseUrl") {
            ReadText(line, config.serverBaseUrl);
        } else if (section == "server" && key == "TimeoutMs") {
            ReadNumber(line, 1, 600000, config.timeoutMs);
        } else if (section == "server" && key == "PollSeconds") {
            ReadNumber(line, 1, 86400, config.pollSeconds);
        } else if (section == "video" && key == "BaseUrl") {
            ReadText(line, config.videoBaseUrl);
        } else if (section == "video" && key == "Marker") {
            ReadText(line, config.videoMarker);
        }
    }
    return config;
}

Config LoadConfig(const std::string& iniPath) {
    std::string content;
    if (!files::ReadWhole(iniPath, content, files::Mode::Text)) {
        return Config{};
    }
    content += '\n';  // the last line needs no line feed in a file people edit by hand
    return ParseConfig(content);
}
