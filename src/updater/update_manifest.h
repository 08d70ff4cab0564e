// The signed update manifest the data server publishes beside the file list: the release's
// version and, for every file of the release, its target below the program folder, size and
// SHA-256. Its detached signature (a CMS signature by a pinned certificate) covers it, so every
// byte the updater installs is vouched for by the publisher, whatever the plain file list says.
//
//     TicklarkUpdateManifest 1
//     version 3100
//     <sha256, 64 lower-case hex> <size> <target, '\' between levels>
//
// Lines end in "\r\n"; targets are code page 932.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/file_list.h"

namespace updater {

inline constexpr std::string_view kManifestName = "update_manifest.dat";
inline constexpr std::string_view kManifestSignatureName = "update_manifest.p7s";

struct ManifestFile {
    std::string target;  // as written, relative to the program folder
    uint64_t size = 0;
    std::string sha256;
};

struct UpdateManifest {
    int version = 0;
    std::vector<ManifestFile> files;

    // The file whose target is `key` (see TargetKey); null when the release has none.
    const ManifestFile* Find(std::string_view key) const;
};

// The manifest, or nothing when any line is out of form, a version is missing, or two lines
// name one target.
std::optional<UpdateManifest> ParseManifest(std::string_view text);

// How a target is compared: its levels joined by '\', letters lower-cased as Windows compares
// file names, so "A.TXT" and "sound/a.txt" cannot slip past as different files.
std::string TargetKey(std::string_view relativeTarget);
// The key of a list entry's target.
std::string TargetKey(const ListEntry& entry);

// Targets an update never writes, whatever is signed: the operator settings (which name the data
// server) and the user's own data.
bool IsProtectedTarget(std::string_view key);

}  // namespace updater
