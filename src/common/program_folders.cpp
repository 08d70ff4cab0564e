/*
 * Builds full file names under one root folder, which the constructor makes end in '\' so that
 * names can simply be appended.
 */
#include "common/program_folders.h"

#include "common/os.h"

ProgramFolders::ProgramFolders(std::string root) : root_(std::move(root)) {
    if (root_.empty() || root_.back() != '\\') {
        root_ += '\\';
    }
}

std::string ProgramFolders::RootFile(std::string_view name) const {
    return root_ + std::string(name);
}

std::string ProgramFolders::SettingFile(std::string_view name) const {
    return FileInSubfolder("setting", name);
}

std::string ProgramFolders::SystemFile(std::string_view name) const {
    return FileInSubfolder("system", name);
}

std::string ProgramFolders::FileInSubfolder(std::string_view folder, std::string_view name) const {
    const std::string path = root_ + std::string(folder);
    // Checked on each call, so a subfolder deleted during the run is created again at the next
    // request.
    if (!os::PathExists(path)) {
        os::MakeFolder(path);
    }
    return path + '\\' + std::string(name);
}
