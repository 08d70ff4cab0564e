/*
 * Scans the minute steps downwards and returns the first enabled one's lead in minutes, falling
 * back to step 0.
 */
#include "alerts/reminder_lead.h"

#include "alerts/alert_steps.h"
#include "alerts/sound_slots.h"

int ReminderLeadMinutes(const Settings& settings) {
    for (int step = kMinuteSteps - 1; step > 0; --step) {
        if (isSlotEnabled(settings, step)) {
            return static_cast<int>(kMinuteStepWindows[step].leadTime / 60);
        }
    }
    return static_cast<int>(kMinuteStepWindows[0].leadTime / 60);
}
