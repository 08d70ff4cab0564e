/*
 * Checks how settings are read from an ini file by LoadConfig, or from its text by ParseConfig. A
 * key counts only within its own section, and whatever is missing or malformed leaves the default
 * in place.
 */
#include "common/config.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(Config, MissingFileGivesTheDefaults) {
    TempFolder folder;
    const Config config = LoadConfig(folder.File("Ticklark.ini"));
    EXPECT_EQ(config.serverBaseUrl, TKL_BUILT_IN_SERVER_BASE_URL);  // chosen by the build
    EXPECT_EQ(config.timeoutMs, 5000);
    EXPECT_EQ(config.pollSeconds, 60);
    EXPECT_FALSE(config.videoBaseUrl.empty());
    EXPECT_FALSE(config.videoMarker.empty());
}

TEST(Config, ReadsEveryKeyOfItsSection) {
    TempFolder folder;
    // BaseUrl stands in both sections and must reach two different fields. Blanks around the
    // equals sign are dropped.
    WriteBytes(folder.File("Ticklark.ini"),
               "; data server\r\n[server]\r\nBaseUrl = http://example.test/sv_ticklark/websys/\r\n"
               "TimeoutMs=1500\r\nPollSeconds=30\r\n[video]\r\nBaseUrl=https://video.test\r\n"
               "Marker=videotest");  // no line feed after the last line
    const Config config = LoadConfig(folder.File("Ticklark.ini"));
    EXPECT_EQ(config.serverBaseUrl, "http://example.test/sv_ticklark/websys/");
    EXPECT_EQ(config.timeoutMs, 1500);
    EXPECT_EQ(config.pollSeconds, 30);
    EXPECT_EQ(config.videoBaseUrl, "https://video.test");
    EXPECT_EQ(config.videoMarker, "videotest");
}

TEST(Config, MalformedValuesKeepTheirDefaults) {
    // Covers text and trailing letters, zero and negative numbers, a value too large for 32 bits,
    // empty values, a key in the wrong section, and keys before any section.
    const char* const malformed[] = {
        "[server]\nTimeoutMs=abc\nPollSeconds=12x\n",
        "[server]\nTimeoutMs=0\nPollSeconds=-5\n",
        "[server]\nTimeoutMs=99999999999999\nPollSeconds=\n",
        "[video]\nTimeoutMs=100\n[server]\nBaseUrl=\n",
        "TimeoutMs=100\nno equals sign\n[server\n",
    };
    for (const char* text : malformed) {
        const Config config = ParseConfig(text);
        EXPECT_EQ(config.timeoutMs, 5000) << text;
        EXPECT_EQ(config.pollSeconds, 60) << text;
        // Compared with a fresh Config, since the default address depends on the build.
        EXPECT_EQ(config.serverBaseUrl, Config().serverBaseUrl) << text;
    }
}

// An installed file of an older version may still name a signer: it is read as before, and the
// key changes nothing else.
TEST(Config, AnOldSignerKeyIsReadWithoutErrorAndIgnored) {
    const Config config = ParseConfig(
        "[server]\nBaseUrl=http://example.test/sv_ticklark/websys/\nTimeoutMs=700\n"
        "[updater]\nSignerSha256=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n"
        "[video]\nMarker=clip\n");
    EXPECT_EQ(config.serverBaseUrl, "http://example.test/sv_ticklark/websys/");
    EXPECT_EQ(config.timeoutMs, 700);
    // The section after the unknown one is checked too, so skipping that one must not swallow what
    // follows.
    EXPECT_EQ(config.videoMarker, "clip");
}

}  // namespace
