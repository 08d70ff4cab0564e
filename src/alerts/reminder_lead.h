// How long before a release another calendar should remind of it: as early as the gadget's own
// first alert step that sounds.
#pragma once

#include "model/settings.h"

// The longest lead time, in minutes, of a minute step whose sound is enabled; 1 (the shortest
// step) when none is.
int ReminderLeadMinutes(const Settings& settings);
