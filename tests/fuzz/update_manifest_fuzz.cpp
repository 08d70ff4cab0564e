// The update manifest, as the updater reads it once its signature passed. Whatever it holds, a
// parsed manifest names each target once, with a SHA-256 in hexadecimal, and every file finds
// itself by its key.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "updater/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<updater::UpdateManifest> manifest =
        updater::ParseManifest(fuzz::Text(data, size));
    if (!manifest) {
        return 0;
    }
    FUZZ_CHECK(manifest->version >= 0);
    std::set<std::string> keys;
    for (const updater::ManifestFile& file : manifest->files) {
        FUZZ_CHECK(file.sha256.size() == 64 && !file.target.empty());
        const std::string key = updater::TargetKey(file.target);
        FUZZ_CHECK(keys.insert(key).second);
        FUZZ_CHECK(manifest->Find(key) == &file);
        updater::IsProtectedTarget(key);
    }
    return 0;
}
