/*
 * Asks for one file through the system's common dialogs. The two public functions differ in the
 * FileQuestion they fill and the system function they pass; AskFile turns both into an
 * OPENFILENAMEW, runs the dialog and converts the chosen path back.
 */
#include "ui/file_dialog.h"

#include <commdlg.h>

#include <array>

#include "common/wide_win.h"

namespace ui {
namespace {

// Owns the wide texts, because OPENFILENAMEW only points at them and they must live until the
// dialog closes.
struct FileQuestion {
    std::wstring filter;
    std::wstring initialFolder;
    std::wstring suggestedName;
    std::wstring defaultExtension;
    DWORD flags = 0;
};

std::optional<std::string> AskFile(HWND owner, const FileQuestion& question,
                                   BOOL(WINAPI* ask)(OPENFILENAMEW*)) {
    // Carries the suggestion in and the chosen path out. copy() writes no terminator: the zero
    // fill and the spared last element supply it, so a suggestion is cut after 259 characters.
    std::array<wchar_t, MAX_PATH> file{};
    question.suggestedName.copy(file.data(), file.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = question.filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir =
        question.initialFolder.empty() ? nullptr : question.initialFolder.c_str();
    // With a null extension the dialog adds nothing to a typed name.
    dialog.lpstrDefExt =
        question.defaultExtension.empty() ? nullptr : question.defaultExtension.c_str();
    // The process's current folder stays where it was: a folder left current could not be
    // removed (or its drive ejected) while the program runs.
    dialog.Flags = question.flags | OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_NOCHANGEDIR;
    // Zero means a cancel or a failure, such as a path too long for the buffer; callers get
    // nothing for both.
    if (!ask(&dialog)) {
        return std::nullopt;
    }
    return Narrow(file.data());
}

}  // namespace

std::optional<std::string> AskFileToOpen(HWND owner, std::string_view filter,
                                         std::string_view initialFolder) {
    return AskFile(owner,
                   {Widen(filter), Widen(initialFolder), L"", L"",
                    OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT},
                   GetOpenFileNameW);
}

std::optional<std::string> AskFileToSave(HWND owner, std::string_view filter,
                                         std::string_view suggestedName,
                                         std::string_view defaultExtension) {
    return AskFile(
        owner,
        {Widen(filter), L"", Widen(suggestedName), Widen(defaultExtension), OFN_OVERWRITEPROMPT},
        GetSaveFileNameW);
}

}  // namespace ui
