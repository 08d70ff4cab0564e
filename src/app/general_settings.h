// The general settings dialog's fields and what confirming them does: the rank that switches
// alerts on, the notification choices, and the direct wave player with its own sound files.
#pragma once

#include <string_view>

#include "app/app_state.h"
#include "model/settings.h"

// Ranks the up-down control offers; a typed rank may lie outside.
inline constexpr int kLowestOfferedRank = 0;
inline constexpr int kHighestOfferedRank = 10;

struct GeneralSettingsChoice {
    int alertRank = 0;
    bool autoTimeAdjust = false;
    bool newsSound = false;
    bool newsBalloon = false;
    bool noticeSound = false;
    bool noticeBalloon = false;
    bool playSoundDirect = false;
};

// What the dialog shows when it opens.
GeneralSettingsChoice CurrentGeneralSettings(const Settings& settings);

// The rank typed into the dialog: a signed decimal number, blanks around it allowed; any other
// text (or a number beyond 32 bits) gives 0.
int RankFromText(std::string_view text);

struct GeneralSettingsOutcome {
    bool rankChanged = false;    // the indicators' alerts were re-marked: the list shows them anew
    bool soundsReset = false;    // every sound file went back to its wave default
    bool settingsSaved = false;  // false: the settings file could not be written
};

// Takes the confirmed choices: a changed rank re-marks every indicator's alert and empties the
// auto-trade list, switching the direct player on resets the sound files; then everything that
// changed is saved.
GeneralSettingsOutcome ApplyGeneralSettings(AppState& state, const GeneralSettingsChoice& choice);
