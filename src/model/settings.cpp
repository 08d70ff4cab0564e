/*
 * Gives a new settings record its sound files and signal sender defaults; the other members start
 * from their initialisers in the struct.
 */
#include "model/settings.h"

#include <cstdio>

namespace {
// Minutes before a release announced by slots 0 to 16.
constexpr std::array<int, 17> kLeadMinutes = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                              10, 20, 30, 40, 50, 60, 90, 120};
constexpr std::array<const char*, 6> kFixedSounds = {
    "sound\\default\\aprev.wav", "sound\\default\\0.wav",     "sound\\default\\aalert.wav",
    "sound\\default\\anews.wav", "sound\\default\\ainfo.wav", "sound\\default\\asignal.wav"};
}  // namespace

// Slots 0 to 16 build the name from the lead time: slot 10 gives "sound\default\20.mp3". Slots 17
// to 22 take the six fixed names by slot minus 17, and a slot outside 0 to 22 gives an empty text.
std::string DefaultSoundFile(int slot) {
    if (slot >= 0 && slot < static_cast<int>(kLeadMinutes.size())) {
        char name[40];
        std::snprintf(name, sizeof name, "sound\\default\\%d.mp3", kLeadMinutes[slot]);
        return name;
    }
    const int fixed = slot - static_cast<int>(kLeadMinutes.size());
    if (fixed >= 0 && fixed < static_cast<int>(kFixedSounds.size())) {
        return kFixedSounds[fixed];
    }
    return {};
}

Settings::Settings() {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        soundFile[slot] = DefaultSoundFile(slot);
    }
    signalId.fill(-1);
    signalFlag.fill(1);
}
