/*
 * Turns a fetched feed text into a store merge and, when that yields a new item, into a sound, a
 * balloon and a refreshed pane, as far as settings and view mode allow. Both handlers keep the
 * same order: refuse a text that is no feed, remember the previous fetch time, merge, stamp the
 * new time, then ask the store what is new. The notice handler also owns the start-up reminder.
 */
#include "news/news_feeds.h"

#include <cstdio>

#include "alerts/sound_slots.h"
#include "common/os.h"
#include "common/text.h"

namespace {

constexpr size_t kBalloonBodyBytes = 80;

std::string TimeAndText(int64_t time, std::string_view text) {
    return BalloonTime(time) + "\n" + std::string(text);
}

}  // namespace

std::string BalloonTime(int64_t time) {
    const LocalDateTime local = os::UtcToLocal(time);
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%d/%02d/%02d %02d:%02d:%02d", local.year,
                  local.month, local.day, local.hour, local.minute, local.second);
    return formatted;
}

std::string NoticeBalloonBody(std::string_view body) {
    std::string shown(body);
    // Runs before the length test, so a line break counts as one byte of the 80, not four.
    text::ReplaceAll(shown, "<br>", "\n");
    if (shown.size() > kBalloonBodyBytes) {
        // Never half a character: keep 80 bytes when the 81st begins a double-byte one.
        const bool doubleByteAtCut =
            text::IsLeadByte(static_cast<unsigned char>(shown[kBalloonBodyBytes])) &&
            text::BeginsCharacter(shown, kBalloonBodyBytes);
        // More than 80 bytes means index 80 exists. An ASCII 81st byte is kept, and so is a trail
        // byte, which completes the character begun at the 80th; only a lead byte there is
        // dropped.
        shown.resize(doubleByteAtCut ? kBalloonBodyBytes : kBalloonBodyBytes + 1);
    }
    return shown;
}

NewsFeeds::NewsFeeds(Dependencies dependencies) : d_(std::move(dependencies)) {}

void NewsFeeds::HandleNewsResult(std::string_view result) {
    if (!IsNewsFeed(result)) {
        return;
    }
    Settings& settings = d_.settings;
    // Copied before the new time overwrites it, because the search for new items below needs the
    // earlier one.
    const int64_t previousFetch = settings.lastNewsFetch;
    d_.saves.Note(d_.newsStore.MergeFeed(result, false, d_.newsStorePath));
    settings.lastNewsFetch = d_.clock.Now();
    // The newest of the new items, not merely the newest item: that may be a video item or
    // one announced before, neither of which is news now.
    const iaNews* newest = d_.newsStore.NewestNewItem(previousFetch);
    if (newest == nullptr) {
        return;
    }
    if (settings.newsSound && isSlotEnabled(settings, kSlotNews)) {
        d_.player.playSound(settings.soundFile[kSlotNews], kNewsSoundDelayMs);
    }
    if (settings.newsBalloon) {
        d_.view.ShowBalloon(BalloonKind::News, std::string(kNewNewsTitle),
                            TimeAndText(newest->time, newest->title), kNewsBalloonTimeoutMs);
    }
    SaveAnnounced(d_.newsStore, d_.newsStorePath);
    if (d_.viewMode == ViewMode::News) {
        d_.view.SwitchToNews();
    }
}

void NewsFeeds::HandleNoticeResult(std::string_view result) {
    if (!IsNewsFeed(result)) {
        return;
    }
    Settings& settings = d_.settings;
    const int64_t previousFetch = settings.lastNoticeFetch;
    d_.saves.Note(d_.noticeStore.MergeFeed(result, true, d_.noticeStorePath));
    settings.lastNoticeFetch = d_.clock.Now();
    if (const iaNews* newest = d_.noticeStore.NewestNewItem(previousFetch)) {
        PlayNoticeSound();
        if (settings.noticeBalloon) {
            d_.view.ShowBalloon(BalloonKind::Notices, std::string(kNewNoticeTitle),
                                TimeAndText(newest->time, NoticeBalloonBody(newest->text)),
                                kNoticeBalloonTimeoutMs);
        }
        if (d_.viewMode == ViewMode::Notices) {
            d_.view.SwitchToNotices();
        }
        SaveAnnounced(d_.noticeStore, d_.noticeStorePath);
        // The reminder stays due here: a first result with new notices does not use it up, and a
        // later one without any can still give it.
        return;
    }
    if (!startupReminderDue_) {
        return;
    }
    if (const int unread = d_.noticeStore.CountUnread(); unread > 0) {
        PlayNoticeSound();
        if (settings.noticeBalloon) {
            char body[64];
            std::snprintf(body, sizeof body, "未読のお知らせが%d件あります。\n", unread);
            d_.view.ShowBalloon(BalloonKind::Notices, std::string(kUnreadNoticeTitle), body,
                                kNoticeBalloonTimeoutMs);
        }
        if (d_.viewMode == ViewMode::Notices) {
            d_.view.SwitchToNotices();
        }
    }
    // Cleared even when nothing was unread, so the count is made once per run. A refused text
    // returns earlier and leaves the reminder due.
    startupReminderDue_ = false;
}

void NewsFeeds::PlayNoticeSound() {
    // New notices and the reminder share this sound; both the notice setting and the sound slot
    // must be on.
    if (d_.settings.noticeSound && isSlotEnabled(d_.settings, kSlotNotice)) {
        d_.player.playSound(d_.settings.soundFile[kSlotNotice], kNoticeSoundDelayMs);
    }
}

void NewsFeeds::SaveAnnounced(NewsStore& store, const std::string& path) {
    store.MarkAllAnnounced();
    // Kept at once, so a restart before the next merge does not announce the same items again.
    d_.saves.Note(store.Save(path));
}
