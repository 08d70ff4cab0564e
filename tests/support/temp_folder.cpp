#include "support/temp_folder.h"

#include <atomic>
#include <random>

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    static const unsigned run = std::random_device{}();
    path_ = std::filesystem::temp_directory_path() /
            ("tkltest-" + std::to_string(run) + "-" + std::to_string(counter++));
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
