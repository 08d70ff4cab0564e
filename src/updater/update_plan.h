// Which lines of the file list a run fetches, in list order, each with its place in the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "updater/file_list.h"

namespace updater {

struct PlannedFile {
    int number;  // its line in the list, from 1; empty lines count too
    int count;   // lines in the list
    ListEntry entry;
};

// The wanted entries of the list's lines; empty lines and unwanted entries are left out.
std::vector<PlannedFile> PlanUpdate(const std::vector<std::string>& lines, const UpdateMode& mode);

// "(number/count) name", the progress shown while the file is fetched.
std::string ProgressText(int number, int count, std::string_view name);

}  // namespace updater
