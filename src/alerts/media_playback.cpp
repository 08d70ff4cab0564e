/*
 * Turns a stored sound path into the ordered commands and waits that play it. AbsoluteSoundPath
 * and MediaAlias make the two inputs, and MediaPlaybackSteps builds the list, whose open command
 * depends on the extension. Positions in a path are counted in characters, not bytes, because a
 * double-byte character may hold a byte that looks like ASCII. Nothing here keeps state between
 * calls.
 */
#include "alerts/media_playback.h"

#include <cstdio>

#include "common/text.h"

namespace {

// Byte offsets where each character of a code page 932 text starts. A lead byte at the very end
// (a cut-off character) counts as a character of its own.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        i += text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return starts;
}

std::string WithAlias(std::string_view verb, std::string_view alias) {
    std::string command(verb);
    command += ' ';
    command += alias;
    return command;
}

}  // namespace

std::string AbsoluteSoundPath(std::string_view path, std::string_view programFolder) {
    const std::vector<size_t> starts = CharacterStarts(path);
    // The size test must come first, since starts[1] exists only from two characters on;
    // "C:\a.wav" has ":\" from its second character and so passes.
    const bool hasDrive = starts.size() >= 3 && path.substr(starts[1]).starts_with(":\\");
    if (hasDrive) {
        return std::string(path);
    }
    std::string absolute(programFolder);
    absolute += path;
    return absolute;
}

std::string MediaAlias(uint32_t counter) {
    // Seven letters, eight hex digits and the NUL take 16 bytes, so any counter value fits; 26
    // gives "ZRMedia0000001A".
    char alias[20];
    std::snprintf(alias, sizeof alias, "ZRMedia%08X", counter);
    return alias;
}

SoundFileKind KindOfSoundFile(std::string_view path) {
    const std::string lower = text::LowerCased(path);
    const std::vector<size_t> starts = CharacterStarts(lower);
    // Guards the subtraction below: the size is unsigned, so with fewer than four characters the
    // index would wrap to a huge number.
    if (starts.size() < 4) {
        return SoundFileKind::Unsupported;
    }
    const std::string_view lastFour = std::string_view(lower).substr(starts[starts.size() - 4]);
    if (lastFour == ".wav") {
        return SoundFileKind::Wave;
    }
    if (lastFour == ".mp3") {
        return SoundFileKind::Mpeg;
    }
    return SoundFileKind::Unsupported;
}

bool IsSafeForMediaCommand(std::string_view path) {
    // '"' (0x22) is never the second byte of a double-byte character, so a byte search is exact.
    return path.find('"') == std::string_view::npos;
}

std::string MediaOpenCommand(std::string_view path, std::string_view alias) {
    if (!IsSafeForMediaCommand(path)) {
        return {};
    }
    std::string type;
    switch (KindOfSoundFile(path)) {
        case SoundFileKind::Wave:
            break;
        case SoundFileKind::Mpeg:
            type = " type mpegvideo";
            break;
        case SoundFileKind::Unsupported:
            return {};
    }
    std::string command = "open \"";
    command += path;
    command += '"';
    command += type;
    command += " alias ";
    command += alias;
    return command;
}

std::vector<MediaStep> MediaPlaybackSteps(std::string_view absolutePath, std::string_view alias) {
    if (!IsSafeForMediaCommand(absolutePath)) {
        return {};
    }
    using Kind = MediaStep::Kind;
    // The commands share one alias, which ties play, stop and close to the file opened first. The
    // waits are fixed at 20000 + 1000 + 1000 ms, so the list takes about 22 seconds even for a
    // short sound.
    return {
        {Kind::Send, MediaOpenCommand(absolutePath, alias), 0},
        {Kind::Send, WithAlias("play", alias), 0},
        {Kind::Wait, {}, kPlayLimitMs},
        {Kind::Send, WithAlias("stop", alias), 0},
        {Kind::Wait, {}, kAfterStopMs},
        {Kind::Send, WithAlias("close", alias), 0},
        {Kind::Wait, {}, kAfterCloseMs},
    };
}
