#include "support/temp_folder.h"

#include <atomic>
#include <cstdlib>
#include <random>

namespace {

// The system's folder for temporary files. Under Wine it can be missing for a moment while the
// profile's folders are made anew: then it is named by the environment and made below.
std::filesystem::path TemporaryRoot() {
    std::error_code missing;
    std::filesystem::path root = std::filesystem::temp_directory_path(missing);
    if (!missing) {
        return root;
    }
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "/tmp";
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    static const unsigned run = std::random_device{}();
    path_ = TemporaryRoot() / ("tkltest-" + std::to_string(run) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Path() const {
    std::string path = path_.string();
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    return path + separator;
}

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    files::ReadWhole(path, bytes, files::Mode::Binary);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    files::SaveAtomically(path, bytes);
}
