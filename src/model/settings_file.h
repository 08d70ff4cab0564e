// "iasetting.dat": six text lines whose every field ends with the byte 0x07.
#pragma once

#include <string>
#include <string_view>

#include "common/program_folders.h"
#include "model/settings.h"

namespace SettingsFile {

// "setting\iasetting.dat" in the program folder (creating "setting" when missing).
std::string Path(const ProgramFolders& folders);

// The file's text (lines joined with "\n"; on disk each ends with "\r\n").
std::string Format(const Settings& settings);

// Reads the lines into the record: fields the lines lack fall back as the format says.
void Parse(const std::string& text, Settings& settings);

// A missing or unreadable file changes nothing; false only when the file exists but could not
// be read (another program holds it, say).
bool Load(const std::string& path, Settings& settings);

// Replaces the file atomically; a file that cannot be written is left as it was (false).
bool Save(const std::string& path, const Settings& settings);

// What a settings dialog tells the user when its OK could not be saved: the choice stays in
// memory and goes to the file with the next save.
inline constexpr std::string_view kNotSavedMessage =
    "設定ファイルを保存できませんでした。\n変更はプログラムの終了時にもう一度保存されます。";

}  // namespace SettingsFile
