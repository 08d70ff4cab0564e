#include "app/general_settings.h"

#include <charconv>
#include <cstdint>

#include "alerts/sound_slots.h"

GeneralSettingsChoice CurrentGeneralSettings(const Settings& settings) {
    return {settings.alertRank,           settings.autoTimeAdjust, settings.newsSound,
            settings.newsBalloon,         settings.noticeSound,    settings.noticeBalloon,
            settings.playSoundDirect != 0};
}

int RankFromText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return 0;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes only a minus sign
        if (text.empty() || text.front() == '-') {
            return 0;
        }
    }
    int32_t rank = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
    return error == std::errc() && end == text.data() + text.size() ? rank : 0;
}

GeneralSettingsOutcome ApplyGeneralSettings(AppState& state, const GeneralSettingsChoice& choice) {
    Settings& settings = state.settings;
    GeneralSettingsOutcome outcome;
    outcome.rankChanged = choice.alertRank != settings.alertRank;
    outcome.soundsReset = choice.playSoundDirect && settings.playSoundDirect == 0;

    settings.alertRank = choice.alertRank;
    settings.autoTimeAdjust = choice.autoTimeAdjust;
    settings.newsSound = choice.newsSound;
    settings.newsBalloon = choice.newsBalloon;
    settings.noticeSound = choice.noticeSound;
    settings.noticeBalloon = choice.noticeBalloon;
    settings.playSoundDirect = choice.playSoundDirect ? 1 : 0;
    if (outcome.soundsReset) {
        ResetSoundFilesToWave(settings);
    }
    if (outcome.rankChanged) {
        // The auto-trade entries were armed for the alerts the old rank chose.
        state.autoTradeList.Clear();
        state.indicatorStore.applyAlertRank(choice.alertRank);
    }

    // Saved together with what the choices changed, so that a later failure or kill cannot
    // leave the direct player switched on with MP3 files, or the new rank without its alerts.
    outcome.settingsSaved = state.SaveSettings();
    if (outcome.rankChanged) {
        state.SaveAll();
    }
    return outcome;
}
