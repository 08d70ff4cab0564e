/*
 * Reads files whole and saves them by way of a temporary file. Saves all end in SaveAtomically:
 * WriteLines joins its lines for SaveText, which converts the line ends with ToDiskText first.
 * Reading runs the other way, through ReadWhole and then, for lines, SplitLines. A failure comes
 * back as false, and a failed read leaves the caller's output untouched.
 */
#include "common/files.h"

#include <cstdio>
#include <memory>

#include "common/byte_buffer.h"
#include "common/os.h"

namespace files {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Another program reading the file (a virus scanner, a backup, a preview) can keep it from being
// replaced for a moment: the move is tried a few times before the save counts as failed. A file
// held for longer still fails within a fifth of a second.
constexpr int kReplaceAttempts = 5;
constexpr int kReplacePauseMs = 40;

bool ReplaceWithRetries(const std::string& temporary, const std::string& path) {
    for (int attempt = 1;; ++attempt) {
        if (os::MoveReplacing(temporary, path)) {
            return true;
        }
        // The last attempt returns without a pause, so a file that stays held costs four pauses,
        // 160 ms of sleep on the calling thread.
        if (attempt == kReplaceAttempts) {
            return false;
        }
        os::SleepMilliseconds(kReplacePauseMs);
    }
}

// Copies whole runs between line ends: stores are megabytes of text.
std::string FromDiskText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // Each search starts at the front because remove_prefix has dropped what was copied. A lone
    // "\r" is no line end here and is kept.
    for (size_t end = bytes.find("\r\n"); end != bytes.npos; end = bytes.find("\r\n")) {
        text.append(bytes.substr(0, end));
        text += '\n';
        bytes.remove_prefix(end + 2);
    }
    text.append(bytes);
    return text;
}

}  // namespace

bool ReadWhole(const std::string& path, std::string& out, Mode mode) {
    ByteBuffer bytes;
    if (!bytes.ReadFile(path)) {
        return false;
    }
    out = mode == Mode::Text ? FromDiskText(bytes.View()) : std::string(bytes.View());
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines are kept: "a\r\n\nb" gives "a" and "", and the unfinished "b" is dropped.
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n', start)) {
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadWhole(path, text, Mode::Text)) {
        return false;
    }
    lines = SplitLines(text);
    return true;
}

bool SaveAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    {
        FilePtr file(os::OpenFile(temporary, "wb"));
        if (!file) {
            return false;
        }
        const bool written = os::WriteBytes(file.get(), bytes) && os::FlushToDisk(file.get());
        // The close stands first in the condition so that it also happens after a failed write,
        // and its own result counts because buffered bytes can still fail there. release() keeps
        // FileCloser from closing the file a second time. Windows may refuse to move or remove a
        // file that is still open, so both come after this.
        if (std::fclose(file.release()) != 0 || !written) {
            os::RemoveFile(temporary);
            return false;
        }
    }
    if (!ReplaceWithRetries(temporary, path)) {
        os::RemoveFile(temporary);
        return false;
    }
    return true;
}

std::string ToDiskText(std::string_view text) {
    std::string bytes;
    // Each "\n" adds one byte, so the extra sixteenth covers a line end per 16 characters; text
    // with shorter lines only makes the string grow.
    bytes.reserve(text.size() + text.size() / 16);
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n')) {
        bytes.append(text.substr(0, end));
        bytes += "\r\n";
        text.remove_prefix(end + 1);
    }
    bytes.append(text);
    return bytes;
}

bool SaveText(const std::string& path, std::string_view text) {
    return SaveAtomically(path, ToDiskText(text));
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return SaveText(path, text);
}

}  // namespace files
