#include "ui/program_folder_check.h"

#include <windows.h>

#include <string>

#include "common/os.h"
#include "common/product.h"
#include "common/wide_win.h"

namespace ui {

bool ProgramFolderUsable() {
    // As Windows names it: os::ExecutableFolder() has already lost what the code page lacks.
    std::wstring path(32768, L'\0');  // the longest path Windows has
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
    if (os::IsExpressibleInCp932(std::u16string(folder.begin(), folder.end()))) {
        return true;
    }
    const std::wstring text =
        L"" TKL_PRODUCT_NAME L"は、名前に日本語の文字コード（シフトJIS）で表せない文字を含むフォルダからは"
        L"起動できません。\n\nフォルダ: " +
        folder +
        L"\n\n「C:\\Ticklark」のように、英数字だけの名前のフォルダにインストールし直してください。";
    MessageBoxW(nullptr, text.c_str(), Widen(kProductCaption).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace ui
