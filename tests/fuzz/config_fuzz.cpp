// "Ticklark.ini" beside the programs, as both read it at start. Whatever the file holds, every
// setting is its default or a value in its range.
#include <algorithm>
#include <string>

#include "common/config.h"
#include "fuzz_support.h"

namespace {

bool IsPin(const std::string& pin) {
    return pin == kBuiltInSignerPin ||
           (pin.size() == 64 && std::all_of(pin.begin(), pin.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile(std::string(kConfigFileName));
    fuzz::WriteFile(path, fuzz::Text(data, size));
    const Config config = LoadConfig(path);
    FUZZ_CHECK(config.timeoutMs >= 1 && config.timeoutMs <= 600000);
    FUZZ_CHECK(config.pollSeconds >= 1 && config.pollSeconds <= 86400);
    FUZZ_CHECK(!config.serverBaseUrl.empty() && !config.videoBaseUrl.empty());
    FUZZ_CHECK(!config.videoMarker.empty());
    FUZZ_CHECK(IsPin(config.updaterSignerSha256));
    return 0;
}
