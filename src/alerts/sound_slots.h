// The 23 sound slots: every audible notification of the gadget plays the file of one slot, and
// each slot can be switched off on its own.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/settings.h"

// One numbered sound: slots 0-16 announce a release 1 to 120 minutes ahead, 17-22 are the
// chime, the two final alerts, news, notices and trade signals.
struct SoundSlot {
    int number;
    std::string_view label;  // as the sound settings dialog shows it
};

// Slot numbers other parts of the program play directly.
inline constexpr int kSlotAnnouncementChime = 17;
inline constexpr int kSlotJustBefore = 18;
inline constexpr int kSlotAtRelease = 19;
inline constexpr int kSlotNews = 20;
inline constexpr int kSlotNotice = 21;
inline constexpr int kSlotSignal = 22;

// All slots in slot order.
const std::array<SoundSlot, kSoundSlotCount>& SoundSlots();

// The slot's label; empty for a number outside 0-22.
std::string_view SlotLabel(int slot);

// Bit `slot` of `soundEnabled`; false for a number outside 0-22.
bool isSlotEnabled(const Settings& settings, int slot);

// Sets or clears bit `slot` of `soundEnabled` (nothing for a number outside 0-22). Does not save.
void setSlotEnabled(Settings& settings, int slot, bool enabled);

// The default file of a slot in its wave form: the system wave player cannot play MP3, so the
// minute slots get "sound\default\<minutes>.wav" and the others keep their wave defaults.
std::string WaveDefaultSoundFile(int slot);

// Every slot's file back to its wave default; used when playback switches to the wave player.
void ResetSoundFilesToWave(Settings& settings);

// How long before a release another calendar should remind of it: as early as the gadget's own
// first alert step that sounds. The longest lead time, in minutes, of a minute slot that is
// enabled; 1 (the shortest step) when none is.
int ReminderLeadMinutes(const Settings& settings);
