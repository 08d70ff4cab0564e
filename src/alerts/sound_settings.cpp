/*
 * Moves sound slots between the settings and editable rows, and does the path and filter work for
 * choosing a file. Reading and storing both go by slot number, so a row's index is its slot.
 */
#include "alerts/sound_settings.h"

#include "alerts/sound_slots.h"
#include "common/text.h"

SoundSettingRows ReadSoundSettingRows(const Settings& settings) {
    SoundSettingRows rows;
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        rows[slot] = {settings.soundFile[slot], isSlotEnabled(settings, slot)};
    }
    return rows;
}

void StoreSoundSettingRows(const SoundSettingRows& rows, Settings& settings) {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        settings.soundFile[slot] = rows[slot].file;
        setSlotEnabled(settings, slot, rows[slot].enabled);
    }
}

std::string StoredSoundPath(std::string_view chosen, std::string_view programFolder) {
    // Equal bytes after lowering mean equal characters: lowering never changes a lead byte or
    // a second byte, so both texts split into characters at the same places.
    if (programFolder.empty() || chosen.size() <= programFolder.size() ||
        text::LowerCased(chosen.substr(0, programFolder.size())) !=
            text::LowerCased(programFolder)) {
        // A path equal to the folder itself also ends here, so stripping never leaves an empty
        // name.
        return std::string(chosen);
    }
    // With the folder "C:\Gadget\" (10 bytes), "c:\gadget\sound\a.wav" is stored as "sound\a.wav".
    return std::string(chosen.substr(programFolder.size()));
}

std::string FolderOfChosenFile(std::string_view chosen) {
    size_t lastSeparator = std::string_view::npos;
    for (size_t at = 0; at < chosen.size();) {
        const unsigned char byte = static_cast<unsigned char>(chosen[at]);
        if (byte == '\\') {
            lastSeparator = at;
        }
        at += text::IsLeadByte(byte) ? 2 : 1;
    }
    if (lastSeparator == std::string_view::npos) {
        return {};
    }
    // "C:\a.wav" has its last separator at 2 and gives "C:\"; "C:\s\a.wav" has it at 4 and gives
    // "C:\s".
    const bool driveRoot = lastSeparator == 2 && chosen[1] == ':';
    return std::string(chosen.substr(0, driveRoot ? 3 : lastSeparator));
}

std::string SoundFileFilter(bool waveOnly) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs; a plain literal would be cut at the first one.
    std::string filter = "wav(*.wav)\0*.wav\0"s;
    if (!waveOnly) {
        filter += "mp3(*.mp3)\0*.mp3\0"s;
    }
    filter += '\0';
    return filter;
}
