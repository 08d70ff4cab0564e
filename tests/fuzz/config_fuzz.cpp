// "Ticklark.ini" beside the programs, as both read it at start. Whatever the file holds, every
// setting is its default or a value in its range.
#include <string>

#include "common/config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchFile(std::string(kConfigFileName));
    fuzz::WriteFile(path, fuzz::Text(data, size));
    const Config config = LoadConfig(path);
    FUZZ_CHECK(config.timeoutMs >= 1 && config.timeoutMs <= 600000);
    FUZZ_CHECK(config.pollSeconds >= 1 && config.pollSeconds <= 86400);
    FUZZ_CHECK(!config.serverBaseUrl.empty() && !config.videoBaseUrl.empty());
    FUZZ_CHECK(!config.videoMarker.empty());
    return 0;
}
