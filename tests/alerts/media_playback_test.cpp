/*
 * Checks the path, alias and command strings that playing a sound through the Windows media
 * control interface needs, without playing one. A stored path is made absolute, its last four
 * characters decide how it is opened, and the alias ties the open, play, stop and close commands
 * of one playback together. The result is compared as a list of steps, commands and waits, so the
 * tests need neither a sound device nor real time.
 */
#include "alerts/media_playback.h"

#include <gtest/gtest.h>

namespace {

constexpr char kProgramFolder[] = "C:\\Program Files\\Ticklark\\";

// Any other start gets the program folder put in front, unchanged and without a separator, so the
// folder has to end in a backslash. An empty path therefore yields the folder itself.
TEST(AbsoluteSoundPath, OnlyADriveColonBackslashStartIsAbsolute) {
    struct Case {
        const char* path;
        const char* absolute;
    };
    const Case cases[] = {
        {"sound\\x.wav", "C:\\Program Files\\Ticklark\\sound\\x.wav"},
        {"sound\\default\\1.mp3", "C:\\Program Files\\Ticklark\\sound\\default\\1.mp3"},
        {"C:\\a.wav", "C:\\a.wav"},
        {"d:\\music\\b.mp3", "d:\\music\\b.mp3"},
        // A network path has no ":\" in second and third place.
        {"\\\\server\\s.wav", "C:\\Program Files\\Ticklark\\\\\\server\\s.wav"},
        {"C:a.wav", "C:\\Program Files\\Ticklark\\C:a.wav"},
        {"C:/a.wav", "C:\\Program Files\\Ticklark\\C:/a.wav"},
        {":\\a.wav", "C:\\Program Files\\Ticklark\\:\\a.wav"},
        {"C:", "C:\\Program Files\\Ticklark\\C:"},
        {"", "C:\\Program Files\\Ticklark\\"},
        // Characters, not bytes: "ア" is two bytes, and ":\" are the second and third characters.
        {"ア:\\a.wav", "ア:\\a.wav"},
        {"C:\\音声\\表.wav", "C:\\音声\\表.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsoluteSoundPath(c.path, kProgramFolder), c.absolute) << c.path;
    }
}

// The digits are padded to eight, so each 32-bit counter value gives a different alias of the same
// length: 0xABCDEF becomes 00ABCDEF.
TEST(MediaAlias, IsTheCounterInEightUpperCaseHexDigits) {
    const std::pair<uint32_t, const char*> cases[] = {{0, "ZRMedia00000000"},
                                                      {1, "ZRMedia00000001"},
                                                      {0xABCDEF, "ZRMedia00ABCDEF"},
                                                      {0xFFFFFFFF, "ZRMediaFFFFFFFF"}};
    for (const auto& [counter, alias] : cases) {
        EXPECT_EQ(MediaAlias(counter), alias);
    }
}

// Case is ignored for the extension, but the path goes into the command with its own capitals.
// "c.wav " with a space at its end fails because its last four characters are "wav ", and "wav"
// alone is too short to have an extension.
TEST(MediaOpenCommand, TheLastFourCharactersChooseTheDeviceAndThePathGoesInAsGiven) {
    struct Case {
        const char* path;
        SoundFileKind kind;
        const char* command;
    };
    using K = SoundFileKind;
    const Case cases[] = {
        {"C:\\s\\a.wav", K::Wave, "open \"C:\\s\\a.wav\" alias ZRMedia0000002A"},
        {"C:\\s\\A.WAV", K::Wave, "open \"C:\\s\\A.WAV\" alias ZRMedia0000002A"},
        {"C:\\S\\Mix.Wav", K::Wave, "open \"C:\\S\\Mix.Wav\" alias ZRMedia0000002A"},
        {"C:\\s\\b.mp3", K::Mpeg, "open \"C:\\s\\b.mp3\" type mpegvideo alias ZRMedia0000002A"},
        {"C:\\s\\B.MP3", K::Mpeg, "open \"C:\\s\\B.MP3\" type mpegvideo alias ZRMedia0000002A"},
        {".wav", K::Wave, "open \".wav\" alias ZRMedia0000002A"},
        // "ア" is 0x83 0x41: its second byte is an 'A' that must stay as it is.
        {"C:\\音\\ア.WAV", K::Wave, "open \"C:\\音\\ア.WAV\" alias ZRMedia0000002A"},
        {"C:\\表\\ソ.mp3", K::Mpeg, "open \"C:\\表\\ソ.mp3\" type mpegvideo alias ZRMedia0000002A"},
        {"C:\\s\\c.wma", K::Unsupported, ""},
        {"C:\\s\\c.wave", K::Unsupported, ""},
        {"C:\\s\\c.wav ", K::Unsupported, ""},
        {"C:\\s\\wav", K::Unsupported, ""},
        {"wav", K::Unsupported, ""},
        {"", K::Unsupported, ""},
        // Full-width ".ＷＡＶ" is four characters but no extension.
        {"C:\\s\\a.ＷＡＶ", K::Unsupported, ""},
    };
    for (const Case& c : cases) {
        // Both functions get the same path, so a file kind and its command cannot drift apart: an
        // unsupported kind goes with an empty command.
        EXPECT_EQ(KindOfSoundFile(c.path), c.kind) << c.path;
        EXPECT_EQ(MediaOpenCommand(c.path, "ZRMedia0000002A"), c.command) << c.path;
    }
}

// The open command puts the path between double quotes. A quote within the path would end it
// early, and the rest would be read as more words of the command, like the second alias in the
// first case.
TEST(MediaOpenCommand, APathWithADoubleQuoteIsNeverSent) {
    const char* const paths[] = {
        "C:\\s\\a\" alias ZRMedia00000005 type waveaudio.wav",
        "C:\\s\\\"b.mp3",
        "\"C:\\s\\c.wav\"",
        "sound\\x\".wav",
    };
    for (const char* path : paths) {
        EXPECT_FALSE(IsSafeForMediaCommand(path)) << path;
        EXPECT_EQ(MediaOpenCommand(path, "ZRMedia00000001"), "") << path;
        // Here the whole sequence is dropped, while a file of an unsupported kind still gets all
        // its steps.
        EXPECT_TRUE(MediaPlaybackSteps(path, "ZRMedia00000001").empty()) << path;
    }
    EXPECT_TRUE(IsSafeForMediaCommand("C:\\s\\a.wav"));
}

// Send and Wait fill the field their kind does not use with zero or an empty string, so that whole
// steps can be compared.
MediaStep Send(const std::string& command) {
    return {MediaStep::Kind::Send, command, 0};
}
MediaStep Wait(int milliseconds) {
    return {MediaStep::Kind::Wait, {}, milliseconds};
}

// The wait after play is 20 seconds whatever the file, so a longer sound is cut off by the stop.
// The close has to come last, since it gives up the alias that the play and stop commands name.
TEST(MediaPlaybackSteps, OpenPlayForTwentySecondsThenStopAndClose) {
    struct Case {
        const char* path;
        const char* open;
    };
    const Case cases[] = {
        {"C:\\s\\a.WAV", "open \"C:\\s\\a.WAV\" alias ZRMedia00000007"},
        {"C:\\s\\b.mp3", "open \"C:\\s\\b.mp3\" type mpegvideo alias ZRMedia00000007"},
        // An unsupported file still goes through the whole sequence; the media control
        // interface refuses the empty command and the play of an alias it does not know.
        {"C:\\s\\c.wma", ""},
    };
    for (const Case& c : cases) {
        const std::vector<MediaStep> expected = {
            Send(c.open), Send("play ZRMedia00000007"),  Wait(20000), Send("stop ZRMedia00000007"),
            Wait(1000),   Send("close ZRMedia00000007"), Wait(1000),
        };
        EXPECT_EQ(MediaPlaybackSteps(c.path, "ZRMedia00000007"), expected) << c.path;
    }
}

}  // namespace
