/*
 * Follows the update check from the server's answer to what the user sees, with no network and no
 * windows. A canned fetcher supplies the answer, CheckServerVersion turns it into Newer, NotNewer
 * or Unknown, and OfferUpdate turns that verdict into a question, a note, an updater start or
 * silence. A recording shell keeps what was asked for, so the tests compare plain lists of
 * strings.
 */
#include "net/version_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers every fetch with a fixed result, or fails.
class CannedFetcher : public UrlFetcher {
  public:
    // The answer is written even when the fetch fails. The failing row with "3200" therefore shows
    // that the return value decides, not the text left in the result.
    bool FetchUrl(const std::string& url, const std::string&, std::string& result, HttpVersion,
                  std::string_view) const override {
        urls.push_back(url);
        result = answer;
        return succeeds;
    }
    bool succeeds = true;
    std::string answer;
    // Mutable because FetchUrl is const in the interface and still has to record the call.
    mutable std::vector<std::string> urls;
};

class RecordingShell : public UpdateShell {
  public:
    bool AskYesNo(std::string_view question) override {
        questions.emplace_back(question);
        return yes;
    }
    void Inform(std::string_view text) override { notes.emplace_back(text); }
    // Returns to the caller here, so whatever follows the start of the updater would still run and
    // be recorded.
    void StartUpdaterAndExit(const std::string& arguments) override {
        started.push_back(arguments);
    }

    bool yes = true;
    std::vector<std::string> questions;
    std::vector<std::string> notes;
    std::vector<std::string> started;
};

// The file's path is appended as it stands, so the closing slash is needed.
constexpr std::string_view kBase = "http://127.0.0.1:8787/sv_ticklark/websys/";

// The rows put the program's own number at 3100: that answer is not newer, 3101 is. Leading
// blanks, a plus sign and trailing letters are tolerated. Text that does not begin with a number
// counts as not newer, and only a failed fetch gives Unknown.
TEST(VersionCheck, ReadsTheServersNumberAfterTheHeaders) {
    struct Case {
        bool succeeds;
        const char* answer;
        ServerVersion server;
    };
    const Case cases[] = {
        {true, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n3101\r\n", ServerVersion::Newer},
        {true, "HTTP/1.1 200 OK\r\n\r\n3100", ServerVersion::NotNewer},
        {true, "3101", ServerVersion::Newer},  // a system download gives the body alone
        {true, "  +3200abc", ServerVersion::Newer},
        {true, "v3200", ServerVersion::NotNewer},
        {true, "", ServerVersion::NotNewer},
        {true, "-5000", ServerVersion::NotNewer},
        {false, "3200", ServerVersion::Unknown},
    };
    for (const Case& c : cases) {
        // A new fetcher for each row, so the list of addresses also proves that one check makes
        // exactly one fetch.
        CannedFetcher fetcher;
        fetcher.succeeds = c.succeeds;
        fetcher.answer = c.answer;
        EXPECT_EQ(CheckServerVersion(fetcher, kBase, "cache"), c.server) << c.answer;
        EXPECT_EQ(fetcher.urls, std::vector<std::string>{std::string(kBase) + "prims/version.dat"});
    }
}

TEST(VersionCheck, OffersANewerVersionAndHandsOverWithTheLastUpdaterStart) {
    CannedFetcher fetcher;
    fetcher.answer = "3101";
    RecordingShell shell;
    OfferUpdate(CheckServerVersion(fetcher, kBase, "cache"), false, 1765800000, shell);
    EXPECT_EQ(shell.questions, std::vector<std::string>{std::string(kUpdateOffer)});
    EXPECT_EQ(shell.started, std::vector<std::string>{"S1765800000"});

    RecordingShell declining;
    declining.yes = false;
    // The flag is true, as from the menu, yet declining leaves no note: the user has already had
    // an answer.
    OfferUpdate(CheckServerVersion(fetcher, kBase, "cache"), true, 0, declining);
    EXPECT_TRUE(declining.started.empty());
    EXPECT_TRUE(declining.notes.empty());
}

TEST(VersionCheck, IsSilentAtStartAndReportsFromTheMenuWhenNothingIsOffered) {
    for (const bool serverAnswers : {true, false}) {
        SCOPED_TRACE(serverAnswers);
        CannedFetcher fetcher;
        fetcher.succeeds = serverAnswers;
        fetcher.answer = "3100";
        RecordingShell atStart;
        OfferUpdate(CheckServerVersion(fetcher, kBase, "cache"), false, 0, atStart);
        EXPECT_TRUE(atStart.notes.empty());
        EXPECT_TRUE(atStart.questions.empty());
        RecordingShell fromMenu;
        OfferUpdate(CheckServerVersion(fetcher, kBase, "cache"), true, 0, fromMenu);
        // A server that could not be asked is no proof that the program is current.
        EXPECT_EQ(fromMenu.notes, std::vector<std::string>{std::string(
                                      serverAnswers ? kAlreadyCurrent : kCheckFailed)});
    }
}

// 2200000000 does not fit a signed 32-bit number and wraps to 2200000000 - 4294967296 =
// -2094967296. In the last value only the low half, 5, survives.
TEST(VersionCheck, UpdaterArgumentsCarryTheLow32BitsAsASignedNumber) {
    EXPECT_EQ(UpdaterArguments(0), "S0");
    EXPECT_EQ(UpdaterArguments(1765800000), "S1765800000");
    EXPECT_EQ(UpdaterArguments(2200000000), "S-2094967296");  // past 2038
    EXPECT_EQ(UpdaterArguments(0x1'0000'0005), "S5");
}

}  // namespace
