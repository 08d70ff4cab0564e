// The server's file list "cfiles.dat" and what the updater reads from its command line: which
// files a run wants, where each comes from and where it goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/local_time.h"

namespace updater {

// Every listed file, or (after an update) only the files changed after the last update.
struct UpdateMode {
    std::optional<int64_t> changedAfter;  // seconds since 1970; none for every file
};

// The whole parameter text: "S" (repeated or not) and a decimal number asks for the files changed
// after that moment; anything else for every file.
UpdateMode ModeFromArguments(std::string_view arguments);

// One line of the list: name//subfolder//"YYYY/MM/DD HH:MM" (local time of the last change).
// Missing fields are empty.
struct ListEntry {
    std::string name;
    std::string subfolder;  // below the program folder, '\' between levels; empty for the folder
    std::string date;
};

ListEntry ParseListLine(std::string_view line);

// The date field when it is exactly "YYYY/MM/DD HH:MM" with the year 2010-2098 and every other
// part in its calendar range; seconds are 0.
std::optional<LocalDateTime> ParseListDate(std::string_view date);

// Every entry when every file is asked for; else one whose date is valid and, as local time with
// seconds 0, strictly later than the last update.
bool IsWanted(const ListEntry& entry, const UpdateMode& mode);

// The name is one plain step and the subfolder empty or plain steps (see paths::
// IsPlainRelativePath): nothing the entry names can lie outside the program folder.
bool IsSafeEntry(const ListEntry& entry);

// Programs and libraries must carry the pinned signature before they are installed.
bool IsProgramOrLibrary(std::string_view name);

// Every listed file is fetched as "prims/" + its name, whatever its subfolder.
std::string FileUrl(std::string_view baseUrl, std::string_view name);

// The subfolder's levels, in order (either separator; a trailing one ignored).
std::vector<std::string> SubfolderLevels(std::string_view subfolder);

// programFolder (with its trailing '\') + the subfolder's levels + the name. Only for safe
// entries.
std::string TargetPath(const std::string& programFolder, const ListEntry& entry);

// The folder above `folder`, both with a trailing '\': the program folder of the updater in
// "system\".
std::string ParentFolder(std::string_view folder);

}  // namespace updater
