// "cfiles.dat", the updater's file list from the data server, and the updater's parameter text.
// Input: the parameter text, a line feed, then the list. Planned files keep the list's order and
// numbers, an update after a moment plans only validly dated entries, and no safe entry's target
// lies outside the program folder.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/path_safety.h"
#include "fuzz_support.h"
#include "updater/update_plan.h"

namespace {

const std::string kProgramFolder = "C:\\Users\\trader\\AppData\\Local\\Programs\\Ticklark\\";

void CheckPlan(const std::vector<std::string>& lines, const updater::UpdateMode& mode) {
    int previous = 0;
    for (const updater::PlannedFile& file : updater::PlanUpdate(lines, mode)) {
        FUZZ_CHECK(file.number > previous && file.number <= file.count);
        FUZZ_CHECK(file.count == static_cast<int>(lines.size()));
        FUZZ_CHECK(!mode.changedAfter || updater::ParseListDate(file.entry.date));
        previous = file.number;
        updater::ProgressText(file.number, file.count, file.entry.name);
        updater::IsProgramOrLibrary(file.entry.name);
        if (updater::IsSafeEntry(file.entry)) {
            const std::string target = updater::TargetPath(kProgramFolder, file.entry);
            FUZZ_CHECK(target.starts_with(kProgramFolder));
            FUZZ_CHECK(paths::IsPlainRelativePath(
                std::string_view(target).substr(kProgramFolder.size())));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const size_t lineEnd = input.find('\n');
    const std::string_view arguments = input.substr(0, lineEnd);
    const std::string_view list =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::vector<std::string> lines = files::SplitLines(list);

    CheckPlan(lines, updater::ModeFromArguments(arguments));
    CheckPlan(lines, {});
    return 0;
}
