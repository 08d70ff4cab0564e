#include "common/config.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(Config, MissingFileGivesTheDefaults) {
    TempFolder folder;
    const Config config = LoadConfig(folder.File("Ticklark.ini"));
    EXPECT_EQ(config.serverBaseUrl, TKL_BUILT_IN_SERVER_BASE_URL);  // chosen by the build
    EXPECT_EQ(config.updaterSignerSha256, kBuiltInSignerPin);
    EXPECT_EQ(config.timeoutMs, 5000);
    EXPECT_EQ(config.pollSeconds, 60);
    EXPECT_FALSE(config.videoBaseUrl.empty());
    EXPECT_FALSE(config.videoMarker.empty());
}

TEST(Config, ReadsEveryKeyOfItsSection) {
    TempFolder folder;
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
        EXPECT_EQ(config.serverBaseUrl, Config().serverBaseUrl) << text;
    }
}

TEST(Config, TheUpdatersSignerPinIsSixtyFourHexDigitsElseTheBuiltInOne) {
    const std::string pin = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const std::string upper = "00112233445566778899AABBCCDDEEFF00112233445566778899AaBbCcDdEeFf";
    const std::string builtIn(kBuiltInSignerPin);  // the build's own signer; none natively
    const struct {
        std::string ini;
        std::string pin;
    } cases[] = {
        {"[updater]\nSignerSha256=" + pin + "\n", pin},
        {"[server]\nBaseUrl=x\n[updater]\r\n  SignerSha256 = " + upper + "  \r\n", pin},
        {"", builtIn},
        {"SignerSha256=" + pin + "\n", builtIn},
        {"[server]\nSignerSha256=" + pin + "\n", builtIn},
        {"[updater]\n;SignerSha256=" + pin + "\n", builtIn},
        {"[updater]\nSignerSha256=" + pin.substr(1) + "\n", builtIn},
        {"[updater]\nSignerSha256=" + pin + "0\n", builtIn},
        {"[updater]\nSignerSha256=" + std::string(pin).replace(5, 1, "g") + "\n", builtIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseConfig(c.ini).updaterSignerSha256, c.pin) << c.ini;
    }
}

}  // namespace
