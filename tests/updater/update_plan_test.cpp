/*
 * Checks how PlanUpdate turns the lines of a file list into numbered entries: an empty mode takes
 * all the named files, a mode holding a UTC time takes those dated later. The number and count
 * carried by an entry refer to the full list, so progress shows the line's place even when lines
 * before it were left out.
 */
#include "updater/update_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/os.h"

namespace updater {
namespace {

std::vector<std::string> Names(const std::vector<PlannedFile>& plan) {
    std::vector<std::string> names;
    for (const PlannedFile& file : plan) {
        names.push_back(file.entry.name);
    }
    return names;
}

TEST(UpdaterPlan, EmptyLinesAreSkippedButCounted) {
    const std::vector<PlannedFile> plan =
        PlanUpdate({"a.txt////2024/05/10 12:00", "", "b.txt//doc//2024/05/10 12:00"}, {});
    ASSERT_EQ(Names(plan), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(ProgressText(plan[0].number, plan[0].count, plan[0].entry.name), "(1/3) a.txt");
    // b.txt is the third of three lines, so progress jumps from (1/3) to (3/3).
    EXPECT_EQ(ProgressText(plan[1].number, plan[1].count, plan[1].entry.name), "(3/3) b.txt");
    EXPECT_EQ(plan[1].entry.subfolder, "doc");
}

TEST(UpdaterPlan, NewerOnlyKeepsTheListOrderOfTheWantedFiles) {
    const UpdateMode newerOnly{os::LocalToUtc({2024, 5, 10, 12, 0, 0})};
    const std::vector<std::string> lines = {
        "new1.txt////2024/05/11 08:00",
        "old.txt////2024/05/01 08:00",
        "bad-date.txt////2024/05/11",
        "new2.txt////2030/01/01 00:00",
        "no-date.txt",
    };
    const std::vector<PlannedFile> plan = PlanUpdate(lines, newerOnly);
    EXPECT_EQ(Names(plan), (std::vector<std::string>{"new1.txt", "new2.txt"}));
    // new2.txt is the second file taken but the fourth of five lines.
    EXPECT_EQ(plan.back().number, 4);
    EXPECT_EQ(plan.back().count, 5);
    EXPECT_EQ(Names(PlanUpdate(lines, {})).size(), 5u);
}

}  // namespace
}  // namespace updater
