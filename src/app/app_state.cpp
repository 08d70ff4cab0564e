/*
 * Loads the user's settings and stores, keeps them in memory and writes them back. The settings
 * come first, since the indicator store is loaded with the next record id from them, and a
 * settings file that cannot be read ends the load before anything is written. SaveAll and
 * SaveExtras pass their result to the shared save report, while SaveSettings leaves that to its
 * caller. A feed import or a reset of the indicator data ends in a full save.
 */
#include "app/app_state.h"

#include "alerts/alert_rearm.h"
#include "calendar/indicator_feed.h"
#include "common/os.h"
#include "model/settings_file.h"
#include "updater/update_run.h"

// Members are set up in the order the class declares them: config reads the folder from the
// parameter before folders_ takes it by move, and saves_ then uses folders_, not the emptied
// parameter.
AppState::AppState(ProgramFolders folders, const Clock& clock)
    : config(LoadConfig(folders.RootFile(kConfigFileName))),
      folders_(std::move(folders)),
      clock_(clock),
      saves_(folders_.SettingFile("")) {
    view.selectedDate = Today();
    view.lastSeenToday = view.selectedDate;
}

CalendarDate AppState::Today() const {
    return LocalDateOf(clock_.Now());
}

const IndicatorRecord* AppState::ShownIndicator() const {
    return view.shownIndicatorId ? indicatorStore.findById(*view.shownIndicatorId) : nullptr;
}

void AppState::DetectFirstRun() {
    firstRun = !os::PathExists(SettingsFile::Path(folders_));
}

std::string AppState::IndicatorStorePath() const {
    return folders_.SettingFile(kIndicatorStoreFile);
}

std::string AppState::NewsStorePath(const NewsStore& store) const {
    return folders_.SettingFile(store.FileName());
}

bool AppState::LoadAll() {
    // Notices of format versions up to 1006 were kept differently: they are fetched anew.
    constexpr int kLastFormatWithOldNotices = 1006;
    if (!SettingsFile::Load(SettingsFile::Path(folders_), settings)) {
        return false;
    }
    // Extras that cannot be read do not stop the load; they are only marked, so that the SaveAll
    // below leaves that file alone.
    extrasHeldBack_ = !ExtrasFile::Load(ExtrasFile::Path(folders_), extras);
    indicatorStore.load(IndicatorStorePath(), clock_.Now(), settings.nextRecordId);
    noticeStore.Load(NewsStorePath(noticeStore));
    newsStore.Load(NewsStorePath(newsStore));
    autoTradeList.Load(folders_.SettingFile(kAutoTradeFile));
    if (settings.formatVersion <= kLastFormatWithOldNotices) {
        noticeStore.Clear();
    }
    SaveAll();
    return true;
}

bool AppState::SaveAll() {
    // Every file is tried even after one failed: each that can be written is.
    bool saved = SaveSettings();
    // The save call stands left of &&: with `saved` first, an earlier failure would skip the
    // write.
    saved = indicatorStore.save(IndicatorStorePath()) && saved;
    saved = noticeStore.Save(NewsStorePath(noticeStore)) && saved;
    saved = newsStore.Save(NewsStorePath(newsStore)) && saved;
    saved = autoTradeList.Save(folders_.SettingFile(kAutoTradeFile)) && saved;
    if (!extrasHeldBack_) {
        saved = ExtrasFile::Save(ExtrasFile::Path(folders_), extras) && saved;
    }
    return saves_.Note(saved);
}

std::string UnreadableSettingsText(const std::string& path) {
    return "設定ファイルを読み込めませんでした。\n" + path +
           "\n"
           "ほかのソフトがこのファイルを開いていないかを確認して、ティックラークをもう一度起動"
           "してください。設定を守るため、ティックラークは終了します。";
}

bool AppState::ImportIndicatorFeed(std::string_view body, MessageSink& messages,
                                   std::vector<TickedReleaseChange>* tickedChanges) {
    if (!IsIndicatorFeed(body)) {
        return false;  // a failed fetch: nothing imported, stamped or told
    }
    std::vector<TickedReleaseChange> changes;
    const int64_t now = clock_.Now();
    if (!importText(body, {indicatorStore, settings.alertRank, settings.nextRecordId, now, messages,
                           &changes})) {
        return false;
    }
    for (const TickedReleaseChange& change : changes) {
        IndicatorRecord* moved = indicatorStore.findById(change.id);
        if (change.kind == TickedReleaseChange::Kind::Moved && moved != nullptr) {
            moved->firedSteps = RearmedSteps(moved->firedSteps, moved->releaseTime, now);
        }
    }
    if (tickedChanges != nullptr) {
        *tickedChanges = std::move(changes);
    }
    extras.indicatorDataArrivedAt = now;  // arrived, whether or not anything changed
    SaveAll();
    return true;
}

void AppState::ResetIndicatorData() {
    autoTradeList.Clear();
    indicatorStore.clear();
    SaveAll();
}

bool AppState::SaveExtras() {
    // Held-back extras count as saved: the || skips the write, and the unread file keeps its
    // contents.
    return saves_.Note(extrasHeldBack_ || ExtrasFile::Save(ExtrasFile::Path(folders_), extras));
}

bool AppState::SaveSettings() {
    return SettingsFile::Save(SettingsFile::Path(folders_), settings);
}

void AppState::ApplyCommandLine(std::string_view arguments) {
    // The whole text must match: a trailing blank, which ArgumentsAfterProgramName leaves on,
    // makes it an ordinary start.
    if (arguments == updater::kStartedByUpdater) {
        settings.lastUpdaterStart = clock_.Now();
        saves_.Note(SaveSettings());
    }
}

void AppState::ResetToConstructed() {
    view.shownIndicatorId.reset();
    view.mode = ViewMode::Calendar;
    view.newsPage = 0;
    settings = Settings();
    extras = ExtraSettings();
    indicatorStore.clear();
    newsStore.Clear();
    noticeStore.Clear();
}

// With "a b.exe" byupdater the closing quote is at 8, so i is 9 and the arguments start at 10. A
// quote that is never closed makes the whole line the program name. The result points into the
// caller's text, which must outlive it.
std::string_view ArgumentsAfterProgramName(std::string_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const size_t closing = commandLine.find('"', 1);
        i = closing == commandLine.npos ? commandLine.size() : closing + 1;
    } else {
        i = commandLine.find_first_of(" \t");
        if (i == commandLine.npos) {
            i = commandLine.size();
        }
    }
    const size_t arguments = commandLine.find_first_not_of(" \t", i);
    return arguments == commandLine.npos ? std::string_view() : commandLine.substr(arguments);
}
