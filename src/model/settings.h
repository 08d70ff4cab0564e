// The record of the user's choices and small persistent values, kept in "iasetting.dat".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kSoundSlotCount = 23;
inline constexpr int kSignalSenderCount = 99;
inline constexpr int kTerminalFolderCount = 3;

// The file's format version; what the writer always writes.
inline constexpr int kSettingsFormatVersion = 3100;

// The sound file a slot plays when the user has chosen none, relative to the program folder.
std::string DefaultSoundFile(int slot);

struct Settings {
    Settings();

    int formatVersion = 0;  // as read from the file; 0 while no file was read
    int windowX = 0;
    int windowY = 0;
    int alertRank = 0;
    bool autoTimeAdjust = true;
    bool newsSound = true;
    bool newsBalloon = true;
    bool noticeSound = true;
    bool noticeBalloon = true;
    int nextRecordId = 0;
    int termsAcceptedAt = 0;  // 32-bit seconds since 1970
    int playSoundDirect = 0;
    std::array<std::string, kSoundSlotCount> soundFile;
    uint32_t soundEnabled = (1u << kSoundSlotCount) - 1;
    std::array<int, kSignalSenderCount> signalId;
    std::array<int, kSignalSenderCount> signalFlag;
    int64_t lastNoticeFetch = 0;
    int64_t lastNewsFetch = 0;
    int64_t reservedTime = 0;
    int64_t lastUpdaterStart = 0;
    std::string reservedText1;
    std::string reservedText2;
    std::string reservedText3;
    std::array<std::string, kTerminalFolderCount> terminalFolder;
    std::vector<std::string> foundTerminals;
    std::string signalTerminalFolder;
};
