/*
 * Turns sound slots off from the longest lead down and checks which lead remains.
 */
#include "alerts/reminder_lead.h"

#include <gtest/gtest.h>

#include "alerts/sound_slots.h"

namespace {

TEST(ReminderLead, IsTheLongestLeadWhoseSoundIsEnabled) {
    Settings settings;
    EXPECT_EQ(ReminderLeadMinutes(settings), 120);  // every sound on: two hours
    // Slot 16 stands for the two-hour lead, so with it off 90 is the longest left.
    setSlotEnabled(settings, 16, false);
    EXPECT_EQ(ReminderLeadMinutes(settings), 90);
    for (int step = 15; step >= 10; --step) {
        setSlotEnabled(settings, step, false);
    }
    EXPECT_EQ(ReminderLeadMinutes(settings), 10);
    for (int step = 9; step >= 0; --step) {
        setSlotEnabled(settings, step, false);
    }
    EXPECT_EQ(ReminderLeadMinutes(settings), 1);
}

}  // namespace
