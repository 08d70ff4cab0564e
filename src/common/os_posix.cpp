// The seam on POSIX systems, used by the native build and its tests.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "common/os.h"

namespace os {
namespace {

std::string NativePath(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// Converts with iconv. An input unit the source encoding does not know (`badUnit` bytes) becomes
// `replacement`, as the Win32 conversions put a default character in its place.
std::string Convert(const char* to, const char* from, std::string_view input, size_t badUnit,
                    std::string_view replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t skip = inLeft < badUnit ? inLeft : badUnit;
            in += skip;
            inLeft -= skip;
            output.append(replacement);
        }
    }
    iconv_close(cd);
    return output;
}

}  // namespace

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, length > 0 ? length : 0);
    path.erase(path.rfind('/') + 1);
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

bool PathExists(const std::string& path) {
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0;
}

bool MakeFolder(const std::string& path) { return mkdir(NativePath(path).c_str(), 0755) == 0; }

bool RemoveFile(const std::string& path) { return unlink(NativePath(path).c_str()) == 0; }

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(NativePath(path).c_str(), mode);
}

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

std::optional<int64_t> LocalToUtc(const LocalDateTime& local) {
    const LocalDateTime valid = Normalized(local);
    std::tm fields{};
    fields.tm_year = valid.year - 1900;
    fields.tm_mon = valid.month - 1;
    fields.tm_mday = valid.day;
    fields.tm_hour = valid.hour;
    fields.tm_min = valid.minute;
    fields.tm_sec = valid.second;
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    if (utc == static_cast<std::time_t>(-1) && !(valid.year == 1969 || valid.year == 1970)) {
        return std::nullopt;
    }
    return int64_t{utc};
}

LocalDateTime UtcToLocal(int64_t utc) {
    const std::time_t moment = static_cast<std::time_t>(utc);
    std::tm fields{};
    localtime_r(&moment, &fields);
    LocalDateTime local;
    local.year = fields.tm_year + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    local.weekday = fields.tm_wday;
    return local;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
    const std::string bytes = Convert("UTF-16LE", "CP932", cp932, 1, std::string_view("?\0", 2));
    std::u16string result(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i) {
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return result;
}

std::string Utf16ToCp932(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (char16_t unit : utf16) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return Convert("CP932", "UTF-16LE", bytes, 2, "?");
}

std::string EucJpToCp932(std::string_view eucJp) { return Convert("CP932", "EUC-JP-MS", eucJp, 1, "?"); }

}  // namespace os
