// Whole-file reading and writing. The program's files are written as Windows text mode writes
// them (every "\n" as "\r\n" on disk) on every platform, and every save is atomic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class Mode { Text, Binary };

// Reads the whole file in blocks of 524,288 bytes. Text mode turns "\r\n" into "\n".
bool ReadWhole(const std::string& path, std::string& out, Mode mode);

// Lines split at "\n", one trailing "\r" removed from each, text after the last "\n" dropped.
std::vector<std::string> SplitLines(std::string_view text);
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

// Replaces the file with `bytes`: a temporary file in the same folder is written, flushed to the
// disk and moved over the old one, so a crash or a full disk never leaves a truncated file.
bool SaveAtomically(const std::string& path, std::string_view bytes);

// The bytes that a text-mode write of `text` puts on disk ("\n" becomes "\r\n").
std::string ToDiskText(std::string_view text);

// SaveAtomically of ToDiskText(text).
bool SaveText(const std::string& path, std::string_view text);

// Each line followed by "\n", saved as text.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace files
