/*
 * Judges a path by its text alone, without touching the disk. IsPlainAbsolutePath takes off the
 * root and hands what remains to IsPlainRelativePath, which cuts it at NextSeparator and puts each
 * step through IsPlainStep. Cutting and byte test both step over double-byte characters, since a
 * second byte can look like '\' or '|'.
 */
#include "common/path_safety.h"

#include <array>
#include <cctype>
#include <string>

#include "common/text.h"

namespace paths {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

#if defined(_WIN32)
constexpr bool kSlashIsRoot = false;
#else
constexpr bool kSlashIsRoot = true;  // native builds (tests, tools) root their paths at '/'
#endif

std::string UpperBaseName(std::string_view step) {
    // Only the part before the first dot counts, less the blanks at its end: "nul .tar.gz" gives
    // "NUL".
    std::string base(step.substr(0, step.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    for (char& c : base) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return base;
}

bool IsDeviceName(std::string_view step) {
    static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                                 "NUL", "CONIN$", "CONOUT$"};
    const std::string base = UpperBaseName(step);
    for (const std::string_view device : kDevices) {
        if (base == device) {
            return true;
        }
    }
    // COM0-COM9 and LPT0-LPT9 (superscript digits are left to the character test).
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           std::isdigit(static_cast<unsigned char>(base[3]));
}

bool IsPlainStep(std::string_view step) {
    if (step.empty() || step.back() == '.' || step.back() == ' ') {
        return false;  // also "." and ".."; no trail byte is a dot or a blank
    }
    for (size_t at = 0; at < step.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(step[at]);
        if (text::IsLeadByte(byte)) {
            // Together with the loop's own ++at this passes over both bytes.
            ++at;  // a double-byte character: its second byte may look like '|'
            continue;
        }
        if (byte < 0x20 || byte == ':' || byte == '*' || byte == '?' || byte == '"' ||
            byte == '<' || byte == '>' || byte == '|') {
            return false;
        }
    }
    return !IsDeviceName(step);
}

}  // namespace

size_t NextSeparator(std::string_view path, size_t from) {
    const size_t backslash = text::FindCharacter(path, '\\', from);
    const size_t slash = path.find('/', from);  // no trail byte is a '/'
    // npos is the largest size_t, so a separator that was found wins, and npos comes back only
    // when both searches fail.
    return backslash < slash ? backslash : slash;
}

bool IsPlainRelativePath(std::string_view path) {
    if (path.empty() || IsSeparator(path.front())) {
        return false;
    }
    // Just one separator goes: "a//" becomes "a/", whose second step is empty and fails.
    if (text::EndsWithBackslash(path) || path.back() == '/') {
        path.remove_suffix(1);
    }
    for (size_t start = 0;;) {
        const size_t end = NextSeparator(path, start);
        if (!IsPlainStep(path.substr(start, end == path.npos ? path.npos : end - start))) {
            return false;
        }
        if (end == path.npos) {
            return true;
        }
        start = end + 1;
    }
}

bool IsPlainAbsolutePath(std::string_view path) {
    std::string_view rest;
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        IsSeparator(path[2])) {
        rest = path.substr(3);
    } else if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        rest = path.substr(2);  // the server and share names must be plain steps as well
        // "\\server\share" leaves "server\share", with the separator at 6; "\\server" and
        // "\\server\" are refused.
        const size_t server = NextSeparator(rest, 0);
        if (server == rest.npos || server + 1 >= rest.size()) {
            return false;  // a share is needed
        }
    } else if (kSlashIsRoot && !path.empty() && path[0] == '/') {
        // A path starting with two separators and longer than that took the network branch above,
        // in native builds too.
        rest = path.substr(1);
    } else {
        return false;
    }
    // "C:\" alone leaves nothing and passes; "C:\\x" leaves a leading separator and fails.
    return rest.empty() || IsPlainRelativePath(rest);
}

}  // namespace paths
