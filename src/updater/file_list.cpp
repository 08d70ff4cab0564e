/*
 * Reads the updater's argument and the lines of its file list, and works out for an entry whether
 * it is wanted, where it is downloaded from and where it goes. ParseListLine fills a ListEntry,
 * IsWanted weighs its date against the mode, and FileUrl and TargetPath build the two addresses.
 * No state is kept, and TargetPath joins names unchecked, so IsSafeEntry must be asked before it.
 */
#include "updater/file_list.h"

#include <cctype>

#include "common/os.h"
#include "common/path_safety.h"
#include "common/record_format.h"
#include "common/text.h"
#include "net/server_resources.h"

namespace updater {
namespace {

constexpr std::string_view kFieldSeparator = "//";
constexpr int kFirstListYear = 2010;
constexpr int kLastListYear = 2098;

// The number of `width` digits at `at`, or -1 when any of them is not a digit.
int Digits(std::string_view text, size_t at, size_t width) {
    // The caller makes sure that `at + width` lies within the text, as ParseListDate does by its
    // size test.
    int number = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return -1;
        }
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

UpdateMode ModeFromArguments(std::string_view arguments) {
    if (arguments.empty() || arguments.front() != 'S') {
        return {};
    }
    // Skips the whole run of leading S: "S123" and "SS123" both pass "123" on, and "S" alone
    // passes an empty text.
    const size_t number = arguments.find_first_not_of('S');
    return {record::ParseDecimal(number == arguments.npos ? "" : arguments.substr(number))};
}

// "a.dll//sub//2024/05/01 10:30" gives name, subfolder and date; the date's single slashes do not
// split. "a.exe////" followed by a date leaves the subfolder empty. Missing fields stay empty, and
// whatever follows a third separator is dropped.
ListEntry ParseListLine(std::string_view line) {
    ListEntry entry;
    std::string* const fields[] = {&entry.name, &entry.subfolder, &entry.date};
    size_t start = 0;
    for (std::string* const field : fields) {
        const size_t end = line.find(kFieldSeparator, start);
        field->assign(line.substr(start, end == line.npos ? line.npos : end - start));
        if (end == line.npos) {
            break;
        }
        start = end + kFieldSeparator.size();
    }
    return entry;
}

std::optional<LocalDateTime> ParseListDate(std::string_view date) {
    // "YYYY/MM/DD HH:MM"
    if (date.size() != 16 || date[4] != '/' || date[7] != '/' || date[10] != ' ' ||
        date[13] != ':') {
        return std::nullopt;
    }
    LocalDateTime local;
    local.year = Digits(date, 0, 4);
    local.month = Digits(date, 5, 2);
    local.day = Digits(date, 8, 2);
    local.hour = Digits(date, 11, 2);
    local.minute = Digits(date, 14, 2);
    // The -1 that Digits gives for a non-digit lies outside each of these ranges, so it is refused
    // here too.
    if (!InRange(local.year, kFirstListYear, kLastListYear) || !InRange(local.month, 1, 12) ||
        !InRange(local.day, 1, 31) || !InRange(local.hour, 0, 23) ||
        !InRange(local.minute, 0, 59)) {
        return std::nullopt;
    }
    return local;
}

// Without a limit every entry is wanted and its date is not even read. With one, the change must
// be strictly later; a date that cannot be read or converted leaves the entry out.
bool IsWanted(const ListEntry& entry, const UpdateMode& mode) {
    if (!mode.changedAfter) {
        return true;
    }
    const std::optional<LocalDateTime> changed = ParseListDate(entry.date);
    if (!changed) {
        return false;
    }
    const std::optional<int64_t> changedUtc = os::LocalToUtc(*changed);
    return changedUtc && *changedUtc > *mode.changedAfter;
}

bool IsSafeEntry(const ListEntry& entry) {
    // A name must be a bare file name; folders belong in `subfolder`, which may have several
    // levels or be empty.
    const bool singleStep = paths::NextSeparator(entry.name, 0) == std::string_view::npos;
    return singleStep && paths::IsPlainRelativePath(entry.name) &&
           (entry.subfolder.empty() || paths::IsPlainRelativePath(entry.subfolder));
}

bool IsProgramOrLibrary(std::string_view name) {
    // Lowered first, so "SETUP.EXE" counts as well.
    const std::string lower = text::LowerCased(name);
    return lower.ends_with(".exe") || lower.ends_with(".dll");
}

std::string FileUrl(std::string_view baseUrl, std::string_view name) {
    return server::ResourceUrl(baseUrl, std::string(server::kProgramFiles) + std::string(name));
}

// Gives the bare name of each level, not growing paths. A separator at the end adds no level, but
// two in a row give an empty one.
std::vector<std::string> SubfolderLevels(std::string_view subfolder) {
    std::vector<std::string> levels;
    size_t start = 0;
    while (start < subfolder.size()) {
        const size_t end = paths::NextSeparator(subfolder, start);
        levels.emplace_back(subfolder.substr(start, end == subfolder.npos ? end : end - start));
        if (end == subfolder.npos) {
            break;
        }
        start = end + 1;
    }
    return levels;
}

// Nothing is put between the folder and the first level, so `programFolder` must end in a
// backslash: "C:\App\" with levels "data" and "img" and the name "a.dll" gives
// "C:\App\data\img\a.dll".
std::string TargetPath(const std::string& programFolder, const ListEntry& entry) {
    std::string path = programFolder;
    for (const std::string& level : SubfolderLevels(entry.subfolder)) {
        path += level + "\\";
    }
    return path + entry.name;
}

// "C:\App\data\" and "C:\App\data" both give "C:\App\", with its backslash kept. A drive root or a
// name without a backslash gives an empty string.
std::string ParentFolder(std::string_view folder) {
    if (text::EndsWithBackslash(folder)) {
        folder.remove_suffix(1);
    }
    size_t last = std::string_view::npos;
    // Searches forward for the last backslash, because in code page 932 the second byte of a
    // character can have the same value, which a byte-wise search from the end would mistake for
    // one.
    for (size_t at = text::FindCharacter(folder, '\\'); at != folder.npos;
         at = text::FindCharacter(folder, '\\', at + 1)) {
        last = at;
    }
    return std::string(folder.substr(0, last == folder.npos ? 0 : last + 1));
}

}  // namespace updater
