// "origin.txt" in a terminal's data folder (UTF-16 with a byte-order mark, naming the terminal's
// installation folder), made into the entry the terminal lists show. Whatever the file holds,
// the entry still resolves to the data folder it was found in.
#include <string>

#include "fuzz_support.h"
#include "mt4/terminal_folders.h"

namespace {

const std::string kDataFolder =
    "C:\\Users\\trader\\AppData\\Roaming\\MetaQuotes\\Terminal\\0123456789ABCDEF0123456789ABCDEF";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entry = mt4::OriginEntry(fuzz::Text(data, size), kDataFolder);
    FUZZ_CHECK(entry.ends_with("|" + kDataFolder));
    FUZZ_CHECK(mt4::ResolveDataFolder(entry, false) == kDataFolder);
    return 0;
}
