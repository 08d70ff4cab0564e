#include "net/version_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers every fetch with a fixed result, or fails.
class CannedFetcher : public UrlFetcher {
  public:
    bool FetchUrl(const std::string& url, const std::string&, std::string& result, HttpVersion,
                  std::string_view) const override {
        urls.push_back(url);
        result = answer;
        return succeeds;
    }
    bool succeeds = true;
    std::string answer;
    mutable std::vector<std::string> urls;
};

class RecordingShell : public UpdateShell {
  public:
    bool AskYesNo(std::string_view question) override {
        questions.emplace_back(question);
        return yes;
    }
    void Inform(std::string_view text) override { notes.emplace_back(text); }
    void StartUpdaterAndExit(const std::string& arguments) override {
        started.push_back(arguments);
    }

    bool yes = true;
    std::vector<std::string> questions;
    std::vector<std::string> notes;
    std::vector<std::string> started;
};

constexpr std::string_view kBase = "http://127.0.0.1:8787/sv_ticklark/websys/";

TEST(VersionCheck, ReadsTheServersNumberAfterTheHeaders) {
    struct Case {
        bool succeeds;
        const char* answer;
        bool newer;
    };
    const Case cases[] = {
        {true, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n3101\r\n", true},
        {true, "HTTP/1.1 200 OK\r\n\r\n3100", false},
        {true, "3101", true},  // a system download gives the body alone
        {true, "  +3200abc", true},
        {true, "v3200", false},
        {true, "", false},
        {true, "-5000", false},
        {false, "3200", false},
    };
    for (const Case& c : cases) {
        CannedFetcher fetcher;
        fetcher.succeeds = c.succeeds;
        fetcher.answer = c.answer;
        EXPECT_EQ(IsNewerVersionAvailable(fetcher, kBase, "cache"), c.newer) << c.answer;
        EXPECT_EQ(fetcher.urls, std::vector<std::string>{std::string(kBase) + "prims/version.dat"});
    }
}

TEST(VersionCheck, OffersANewerVersionAndHandsOverWithTheLastUpdaterStart) {
    CannedFetcher fetcher;
    fetcher.answer = "3101";
    RecordingShell shell;
    OfferUpdate(IsNewerVersionAvailable(fetcher, kBase, "cache"), false, 1765800000, shell);
    EXPECT_EQ(shell.questions, std::vector<std::string>{std::string(kUpdateOffer)});
    EXPECT_EQ(shell.started, std::vector<std::string>{"S1765800000"});

    RecordingShell declining;
    declining.yes = false;
    OfferUpdate(IsNewerVersionAvailable(fetcher, kBase, "cache"), true, 0, declining);
    EXPECT_TRUE(declining.started.empty());
    EXPECT_TRUE(declining.notes.empty());
}

TEST(VersionCheck, IsSilentAtStartAndReportsFromTheMenuWhenNothingIsOffered) {
    for (const bool serverAnswers : {true, false}) {
        CannedFetcher fetcher;
        fetcher.succeeds = serverAnswers;
        fetcher.answer = "3100";
        RecordingShell atStart;
        OfferUpdate(IsNewerVersionAvailable(fetcher, kBase, "cache"), false, 0, atStart);
        EXPECT_TRUE(atStart.notes.empty());
        EXPECT_TRUE(atStart.questions.empty());
        RecordingShell fromMenu;
        OfferUpdate(IsNewerVersionAvailable(fetcher, kBase, "cache"), true, 0, fromMenu);
        EXPECT_EQ(fromMenu.notes, std::vector<std::string>{std::string(kAlreadyCurrent)});
    }
}

TEST(VersionCheck, UpdaterArgumentsCarryTheLow32BitsAsASignedNumber) {
    EXPECT_EQ(UpdaterArguments(0), "S0");
    EXPECT_EQ(UpdaterArguments(1765800000), "S1765800000");
    EXPECT_EQ(UpdaterArguments(2200000000), "S-2094967296");  // past 2038
    EXPECT_EQ(UpdaterArguments(0x1'0000'0005), "S5");
}

}  // namespace
