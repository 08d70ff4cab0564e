// Taking in the news feed "zrnnews.dat" (download kind 2) and the notice feed "zrninfo.dat"
// (kind 3) when the download thread hands them over: merge into the store, then announce what
// is new once, by sound and tray balloon. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "alerts/sound_player.h"
#include "common/clock.h"
#include "common/save_report.h"
#include "model/settings.h"
#include "model/view_mode.h"
#include "news/news_store.h"
#include "ui/app_messages.h"

inline constexpr int kNewsBalloonTimeoutMs = 30;
inline constexpr int kNoticeBalloonTimeoutMs = 3600;
inline constexpr int kNewsSoundDelayMs = 1000;
inline constexpr int kNoticeSoundDelayMs = 2000;

inline constexpr std::string_view kNewNewsTitle = "新着ニュースがあります";
inline constexpr std::string_view kNewNoticeTitle = "新着のお知らせがあります";
inline constexpr std::string_view kUnreadNoticeTitle = "未読のお知らせがあります";

// What the feeds ask of the gadget window.
class NewsView {
  public:
    virtual ~NewsView() = default;
    // The tray icon's balloon; the window remembers the kind for a click on it.
    virtual void ShowBalloon(BalloonKind kind, const std::string& title, const std::string& text,
                             int timeoutMs) = 0;
    // Show the pane and rebuild the page. Switching to notices also marks every notice read
    // and saves the notice store.
    virtual void SwitchToNews() = 0;
    virtual void SwitchToNotices() = 0;
};

// An item's time in the balloon: local "YYYY/MM/DD hh:mm:ss".
std::string BalloonTime(int64_t time);

// A notice body for the balloon: "<br>" becomes a line feed; a text longer than 80 bytes is cut
// to 81, or to 80 when the 81st byte begins a double-byte character.
std::string NoticeBalloonBody(std::string_view body);

class NewsFeeds {
  public:
    struct Dependencies {
        NewsStore& newsStore;
        NewsStore& noticeStore;
        std::string newsStorePath;
        std::string noticeStorePath;
        Settings& settings;  // last fetch times, sound and balloon choices, sound files
        const ViewMode& viewMode;
        SoundPlayer& player;
        NewsView& view;
        const Clock& clock;
        SaveReport& saves;
    };

    // Made with the window: the start-up reminder of unread notices is due from then on.
    explicit NewsFeeds(Dependencies dependencies);

    // The fetched text, header included when the socket path fetched it; empty when the fetch
    // failed. A text that is no feed (IsNewsFeed: empty, a portal's page, a body cut short) is a
    // failed fetch and changes nothing: no merge, no save, no fetch time, no sound.
    void HandleNewsResult(std::string_view result);
    // As news; in addition, the first notice result of the run that brings nothing new reminds
    // of the unread notices, if any.
    void HandleNoticeResult(std::string_view result);

    bool StartupReminderDue() const { return startupReminderDue_; }

  private:
    void PlayNoticeSound();
    void SaveAnnounced(NewsStore& store, const std::string& path);

    Dependencies d_;
    bool startupReminderDue_ = true;
};
