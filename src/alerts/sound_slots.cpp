/*
 * Holds the fixed table of sound slots and reads or changes their state in the settings, where
 * each slot has one bit and one file. The slot number serves as table index, bit position and file
 * index alike, so the three must stay in step.
 */
#include "alerts/sound_slots.h"

#include "alerts/alert_steps.h"

namespace {

// SlotLabel indexes this table directly, so each entry must stand at the position its number
// gives.
constexpr std::array<SoundSlot, kSoundSlotCount> kSlots = {{
    {0, "１分前"},        {1, "２分前"},        {2, "３分前"},          {3, "４分前"},
    {4, "５分前"},        {5, "６分前"},        {6, "７分前"},          {7, "８分前"},
    {8, "９分前"},        {9, "１０分前"},      {10, "２０分前"},       {11, "３０分前"},
    {12, "４０分前"},     {13, "５０分前"},     {14, "１時間前"},       {15, "１．５時間前"},
    {16, "２時間前"},     {17, "お知らせ前"},   {18, "指標直前"},       {19, "指標時刻"},
    {20, "新着ニュース"}, {21, "新着お知らせ"}, {22, "シグナル着信時"},
}};

bool IsSlot(int slot) {
    return slot >= 0 && slot < kSoundSlotCount;
}

}  // namespace

const std::array<SoundSlot, kSoundSlotCount>& SoundSlots() {
    return kSlots;
}

std::string_view SlotLabel(int slot) {
    return IsSlot(slot) ? kSlots[slot].label : "";
}

bool isSlotEnabled(const Settings& settings, int slot) {
    // The range test runs first because shifting by a negative or too large count is undefined.
    // Slot 17 tests bit 0x20000.
    return IsSlot(slot) && (settings.soundEnabled & (1u << slot)) != 0;
}

void setSlotEnabled(Settings& settings, int slot, bool enabled) {
    if (!IsSlot(slot)) {
        return;
    }
    if (enabled) {
        settings.soundEnabled |= 1u << slot;
    } else {
        settings.soundEnabled &= ~(1u << slot);
    }
}

std::string WaveDefaultSoundFile(int slot) {
    // The minute slots' defaults differ from their wave forms only in the extension, so the
    // minute numbers stay in one place (the settings' defaults).
    std::string file = DefaultSoundFile(slot);
    constexpr std::string_view kMpeg = ".mp3";
    // A default with another extension is returned unchanged.
    if (file.ends_with(kMpeg)) {
        file.replace(file.size() - kMpeg.size(), kMpeg.size(), ".wav");
    }
    return file;
}

void ResetSoundFilesToWave(Settings& settings) {
    // Replaces files the user chose as well, but leaves the enabled bits alone.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        settings.soundFile[slot] = WaveDefaultSoundFile(slot);
    }
}

int ReminderLeadMinutes(const Settings& settings) {
    // Going down from the last step, the first enabled one wins, which relies on lead times
    // growing with the index. Step 0 needs no test, being the answer either way.
    for (int step = kMinuteSteps - 1; step > 0; --step) {
        if (isSlotEnabled(settings, step)) {
            return static_cast<int>(kMinuteStepWindows[step].leadTime / 60);
        }
    }
    return static_cast<int>(kMinuteStepWindows[0].leadTime / 60);
}
