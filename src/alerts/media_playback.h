// What playing one sound file through the media control interface amounts to, as the text
// commands a playback thread sends and the waits between them. Kept apart from the thread so the
// rules are checked without Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A sound path as the settings hold it, made absolute: a path whose second and third characters
// are ":\" is used unchanged, any other (a network path "\\server\..." included) is taken as
// relative to `programFolder`, which ends with "\".
std::string AbsoluteSoundPath(std::string_view path, std::string_view programFolder);

// The media alias of a playback, from the alias counter: "ZRMedia%08X".
std::string MediaAlias(uint32_t counter);

enum class SoundFileKind { Wave, Mpeg, Unsupported };

// Decided by the last four characters, ignoring case: ".wav" or ".mp3"; anything else is
// unsupported. Case is folded for single-byte characters only, so the second byte of a
// double-byte character is never taken for a letter.
SoundFileKind KindOfSoundFile(std::string_view path);

// A path that holds a double quote would end the quoted file name early and let the rest of the
// path act as words of the command, so such a path is never sent.
bool IsSafeForMediaCommand(std::string_view path);

// "open \"<path>\" alias <alias>" for a wave file, with "type mpegvideo" before the alias for an
// MP3 file; empty for any other file and for a path that is not safe. The path goes in as given.
std::string MediaOpenCommand(std::string_view path, std::string_view alias);

// One step of a playback: a command for the media control interface, or a wait.
struct MediaStep {
    enum class Kind { Send, Wait };
    Kind kind;
    std::string command;  // Send
    int milliseconds;     // Wait

    bool operator==(const MediaStep&) const = default;
};

// How long a sound may play before it is stopped, and the pauses after stop and close.
inline constexpr int kPlayLimitMs = 20000;
inline constexpr int kAfterStopMs = 1000;
inline constexpr int kAfterCloseMs = 1000;

// The steps after a playback's delay: the open command (sent even when empty; errors of the
// media control interface are ignored, so an unplayable file simply plays nothing), "play",
// the play limit, "stop", a pause, "close", a pause. A path that is not safe gets no step at all:
// nothing is opened, so nothing is to be played, stopped or closed.
std::vector<MediaStep> MediaPlaybackSteps(std::string_view absolutePath, std::string_view alias);
