/*
 * Filters the list in one pass, numbering each entry by its line in the whole list and not among
 * those kept: of the lines a, empty, b, the last is planned as 3 of 3.
 */
#include "updater/update_plan.h"

namespace updater {

std::vector<PlannedFile> PlanUpdate(const std::vector<std::string>& lines, const UpdateMode& mode) {
    std::vector<PlannedFile> plan;
    const int count = static_cast<int>(lines.size());
    for (int number = 1; number <= count; ++number) {
        const std::string& line = lines[number - 1];
        if (line.empty()) {
            continue;
        }
        ListEntry entry = ParseListLine(line);
        if (IsWanted(entry, mode)) {
            plan.push_back({number, count, std::move(entry)});
        }
    }
    return plan;
}

std::string ProgressText(int number, int count, std::string_view name) {
    return "(" + std::to_string(number) + "/" + std::to_string(count) + ") " + std::string(name);
}

}  // namespace updater
