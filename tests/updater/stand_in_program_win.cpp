// Stands in for Ticklark.exe (and for any program the updater installs) in the updater's
// end-to-end tests: adds the parameter text it was started with as a line to "started.txt"
// beside itself, and ends. Small and linked only to the system, so signing it is quick.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    std::wstring record(MAX_PATH, L'\0');
    record.resize(GetModuleFileNameW(nullptr, record.data(), MAX_PATH));
    record.erase(record.rfind(L'\\') + 1);
    record += L"started.txt";
    std::string line(WideCharToMultiByte(CP_UTF8, 0, arguments, -1, nullptr, 0, nullptr, nullptr),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, arguments, -1, line.data(), static_cast<int>(line.size()),
                        nullptr, nullptr);
    line.back() = '\n';  // in place of the terminating NUL
    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool recorded =
        file != INVALID_HANDLE_VALUE &&
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return recorded ? 0 : 1;
}
