/*
 * Turns the manifest's text into a version and a list of files, all or nothing: one malformed line
 * or repeated target yields no manifest. Targets are compared by key and not as written. The
 * duplicate check and the key of a list entry go through the same function, so both agree on what
 * counts as one file.
 */
#include "updater/update_manifest.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "common/files.h"
#include "common/text.h"

namespace updater {
namespace {

constexpr std::string_view kHeader = "TicklarkUpdateManifest 1";
constexpr std::string_view kVersionPrefix = "version ";
constexpr size_t kSha256Digits = 64;

template <typename Number>
bool ReadDecimal(std::string_view digits, Number& number) {
    // The digit check comes first because from_chars would accept "-1" for a signed number; after
    // it, only a value too large for the type can fail.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                       [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size();
}

bool IsLowerHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<sha256> <size> <target>"; the target is the rest of the line and may hold blanks.
std::optional<ManifestFile> ParseFileLine(std::string_view line) {
    const size_t hashEnd = line.find(' ');
    // A line without a space fails here too, since npos is not 64.
    if (hashEnd != kSha256Digits || !IsLowerHex(line.substr(0, hashEnd))) {
        return std::nullopt;
    }
    // Only the first two spaces separate fields: after the hash, "12 my file.txt" gives size 12
    // and target "my file.txt".
    const size_t sizeEnd = line.find(' ', hashEnd + 1);
    ManifestFile file;
    if (sizeEnd == line.npos ||
        !ReadDecimal(line.substr(hashEnd + 1, sizeEnd - hashEnd - 1), file.size)) {
        return std::nullopt;
    }
    file.sha256 = line.substr(0, hashEnd);
    file.target = line.substr(sizeEnd + 1);
    if (file.target.empty()) {
        return std::nullopt;
    }
    return file;
}

}  // namespace

// The key must already be in TargetKey form. The pointer leads into files and holds only while
// that vector is unchanged.
const ManifestFile* UpdateManifest::Find(std::string_view key) const {
    const auto file = std::find_if(files.begin(), files.end(), [key](const ManifestFile& f) {
        return TargetKey(f.target) == key;
    });
    return file == files.end() ? nullptr : &*file;
}

std::optional<UpdateManifest> ParseManifest(std::string_view text) {
    const std::vector<std::string> lines = files::SplitLines(text);
    UpdateManifest manifest;
    if (lines.size() < 2 || lines[0] != kHeader || !lines[1].starts_with(kVersionPrefix) ||
        !ReadDecimal(std::string_view(lines[1]).substr(kVersionPrefix.size()), manifest.version)) {
        return std::nullopt;
    }
    std::set<std::string> keys;
    for (size_t i = 2; i < lines.size(); ++i) {
        std::optional<ManifestFile> file = ParseFileLine(lines[i]);
        if (!file || !keys.insert(TargetKey(file->target)).second) {
            return std::nullopt;
        }
        manifest.files.push_back(std::move(*file));
    }
    return manifest;
}

std::string TargetKey(std::string_view relativeTarget) {
    std::string joined;
    for (const std::string& level : SubfolderLevels(relativeTarget)) {
        // Empty levels are skipped, so a doubled separator gives the same key as a single one.
        if (!level.empty()) {
            joined += (joined.empty() ? "" : "\\") + level;
        }
    }
    return text::LowerCased(joined);
}

std::string TargetKey(const ListEntry& entry) {
    return TargetKey(entry.subfolder.empty() ? entry.name : entry.subfolder + "\\" + entry.name);
}

bool IsProtectedTarget(std::string_view key) {
    // The separator in the prefix keeps "settings.dat" out of the match while "setting\a.txt" is
    // caught.
    return key == "ticklark.ini" || key == "setting" || key.starts_with("setting\\");
}

}  // namespace updater
