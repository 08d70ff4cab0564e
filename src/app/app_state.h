// The one application state every subsystem reaches: the settings record, the stores, the view
// and selection, and the shell's handles. Everything in it is touched on the main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/country_flag_table.h"
#include "calendar/indicator_feed.h"
#include "calendar/indicator_store.h"
#include "common/clock.h"
#include "common/config.h"
#include "common/message_sink.h"
#include "common/program_folders.h"
#include "common/save_report.h"
#include "model/extras_file.h"
#include "model/settings.h"
#include "model/view_state.h"
#include "mt4/adviser_files.h"
#include "mt4/auto_trade_list.h"
#include "mt4/update_poll.h"
#include "news/news_store.h"

// Handles owned by the Windows shell part of the state. They are Win32 handles (all pointer
// types there), kept opaque so that this header stays free of Windows headers.
struct ShellHandles {
    void* mutex = nullptr;
    void* handCursor = nullptr;
    void* mainWindow = nullptr;
};

class AppState {
  public:
    AppState(ProgramFolders folders, const Clock& clock);

    // Windows start-up and shutdown (single-instance guard, cursor); false from
    // Start means the program must end now.
    bool Start(std::string_view commandLine);
    void Shutdown();

    // Sets `firstRun` when the settings file does not exist yet.
    void DetectFirstRun();

    // Reads the settings file and every store, then writes them all back at once. False, with
    // nothing read or written, when the settings file exists but cannot be read: running on
    // defaults would write them over the user's settings.
    bool LoadAll();
    // Writes the settings file and every store; false when one could not be written. The data
    // stays in memory and the next save tries again; the failure goes to Saves().
    bool SaveAll();
    // Where every save of the user's files reports; the first failure of a run is told.
    SaveReport& Saves() { return saves_; }
    // Writes "tklextras.ini" alone (after a choice in the menu); a failure goes to Saves().
    bool SaveExtras();
    // False when the settings file could not be written; the record in memory stays as it is.
    // Not reported to Saves(): the dialogs that call it tell the user themselves.
    bool SaveSettings();

    // Imports a fetched indicator feed; on success the arrival is stamped in the extras and
    // everything is saved (the caller refills the indicator list). False when a line could not be
    // read, and, with nothing changed or told, when the body is no feed (IsIndicatorFeed). A
    // ticked release the feed moved has its alert steps still ahead armed again; the changes to
    // ticked releases go to `tickedChanges` when given, for the user to hear of them.
    bool ImportIndicatorFeed(std::string_view body, MessageSink& messages,
                             std::vector<TickedReleaseChange>* tickedChanges = nullptr);

    // Discards the indicator data and the auto-trade entries that refer to it, and saves.
    void ResetIndicatorData();

    std::string IndicatorStorePath() const;
    std::string NewsStorePath(const NewsStore& store) const;

    // "byupdater" (exactly) records the start by the updater and saves the settings.
    void ApplyCommandLine(std::string_view arguments);

    // Back to the constructed state: defaults, empty stores, nothing selected.
    void ResetToConstructed();

    // Today's local date by the state's clock.
    CalendarDate Today() const;

    const ProgramFolders& Folders() const { return folders_; }
    const Clock& TheClock() const { return clock_; }

    // The release the indicator pane shows: none when nothing is picked or the picked id is no
    // longer in the store.
    const IndicatorRecord* ShownIndicator() const;

    Config config;  // from "Ticklark.ini" beside the executable
    Settings settings;
    // What came after the settings record: filters, mute, the clock's offset ("tklextras.ini").
    ExtraSettings extras;
    IndicatorStore indicatorStore;
    AutoTradeList autoTradeList;
    NewsStore newsStore{kNewsStoreKind};
    NewsStore noticeStore{kNoticeStoreKind};
    FeedState feeds;  // messages, signals and sender names from the update poll
    // Whether the signal-copy expert adviser is in place: only then is the copy file written.
    mt4::SignalAdviserState signalAdviserState = mt4::kSignalAdviserMissing;
    ShellHandles shell;
    bool firstRun = false;
    ViewState view;
    CountryFlagTable countryFlags;

  private:
    ProgramFolders folders_;
    const Clock& clock_;
    SaveReport saves_;
    // The extras file was there but could not be read: not replaced by defaults this run.
    bool extrasHeldBack_ = false;
};

// What the user is told when the settings file is there but cannot be read, naming it.
std::string UnreadableSettingsText(const std::string& path);

// The arguments of a Windows command line: what follows the program name (quoted or not) and
// the blanks after it.
std::string_view ArgumentsAfterProgramName(std::string_view commandLine);
