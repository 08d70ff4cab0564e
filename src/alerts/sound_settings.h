// What the sound settings dialog decides without a window: the rows it edits, how a chosen file
// is stored, where the file chooser opens next and which files it offers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/settings.h"

// One row of the dialog: a slot's file as stored (relative or absolute) and its tick.
struct SoundSettingRow {
    std::string file;
    bool enabled = true;

    bool operator==(const SoundSettingRow&) const = default;
};

using SoundSettingRows = std::array<SoundSettingRow, kSoundSlotCount>;

// The rows as the settings hold them, in slot order.
SoundSettingRows ReadSoundSettingRows(const Settings& settings);

// Every slot's file and enabled bit from the rows. Bits above the last slot stay as they are.
// Does not save.
void StoreSoundSettingRows(const SoundSettingRows& rows, Settings& settings);

// A chosen file as it is stored: relative when it lies in `programFolder` (which ends with "\"),
// unchanged otherwise. The folder is compared ignoring the case of A-Z only, character by
// character, so a double-byte character never matches another one that differs in its second
// byte's case.
std::string StoredSoundPath(std::string_view chosen, std::string_view programFolder);

// The folder the file chooser opens in after `chosen` was picked: the path before its last "\"
// (a "\" that is the second byte of a double-byte character is no separator). A drive's root
// keeps its "\" ("C:\"), since "C:" alone names the drive's current folder. Empty when the path
// has no separator.
std::string FolderOfChosenFile(std::string_view chosen);

// The file chooser's filter: pairs of a name and a pattern, each ended by a NUL, the list ended
// by another NUL. Wave files only when the sounds go through the system wave player (it cannot
// play MP3), wave and MP3 files otherwise.
std::string SoundFileFilter(bool waveOnly);
