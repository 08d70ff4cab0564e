#include "e2e/ticklark_process.h"

#include <cstdlib>
#include <filesystem>

#include "common/wide_win.h"
#include "stand_in_package.h"

// "/build/out" becomes "Z:\build\out"; a value that does not start with '/' comes back unchanged.
std::string HostPath(const char* variable) {
    std::string path = std::getenv(variable) ? std::getenv(variable) : "";
    if (!path.empty() && path[0] == '/') {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        path = "Z:" + path;
    }
    return path;
}

namespace {

std::filesystem::path BuiltProgramFolder() {
    return HostPath("TKL_PROGRAM_DIR");
}

}  // namespace

std::string BuiltProgramFile(const std::string& relative) {
    return (BuiltProgramFolder() / relative).string();
}

// temp_ is declared before folder_ and so exists when its path is read here. copy_file throws when
// the target is already there, so the package folder must not hold a Ticklark.exe of its own.
ProgramCopy::ProgramCopy(Package package) : folder_(temp_.Path()) {
    const std::filesystem::path program = std::filesystem::path(folder_) / "Ticklark.exe";
    if (package == Package::Built) {
        std::filesystem::copy_file(BuiltProgramFolder() / "Ticklark.exe", program);
        return;
    }
    std::filesystem::copy_file(kStandInProgram, program);
    for (const auto& file : std::filesystem::directory_iterator(kStandInPackageFolder)) {
        std::filesystem::copy_file(file.path(),
                                   std::filesystem::path(folder_) / file.path().filename());
    }
}

void ProgramCopy::PointAtServer(const std::string& baseUrl, int pollSeconds) const {
    std::filesystem::create_directories(std::filesystem::path(folder_) / "setting");
    std::string ini = "[server]\r\nBaseUrl=" + baseUrl + "\r\n";
    if (pollSeconds > 0) {
        ini += "PollSeconds=" + std::to_string(pollSeconds) + "\r\n";
    }
    WriteBytes(folder_ + "Ticklark.ini", ini);
}

HWND WaitForWindow(const wchar_t* windowClass, const wchar_t* title, DWORD milliseconds) {
    // Only the sleeps are counted, so the real wait can be somewhat longer; with 0 milliseconds
    // the window is still looked for once.
    for (DWORD waited = 0; waited <= milliseconds; waited += 50) {
        // Visible: a dialog is found while it is still being set up, before it is shown.
        HWND window = FindWindowW(windowClass, title);
        if (window != nullptr && IsWindowVisible(window)) {
            return window;
        }
        Sleep(50);
    }
    return nullptr;
}

bool WaitForWindowGone(HWND window, DWORD milliseconds) {
    for (DWORD waited = 0; waited <= milliseconds; waited += 50) {
        if (!IsWindow(window)) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

std::wstring ControlText(HWND control) {
    // WM_GETTEXT, not GetWindowText: the control belongs to another process.
    std::wstring text(8192, L'\0');
    // The message returns the length without the terminating null, which cuts the buffer to the
    // text itself; at most 8191 characters fit.
    text.resize(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

bool SaveWindowPicture(HWND window, const std::string& path) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) {
        return false;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, previous);
    // GDI may still hold the blit in its batch; the pixels are read directly below, so it has to
    // be finished first.
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up to
    // 304.
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageBytes;
    info.bmiHeader.biSizeImage = imageBytes;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(pixels), imageBytes);
    // The pixel memory belongs to the bitmap, so this must come after the copy into `bytes`.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    WriteBytes(path, bytes);
    return ReadBytes(path).size() == bytes.size();
}

std::string ArtifactFolder() {
    const std::filesystem::path folder = HostPath("TKL_ARTIFACT_DIR");
    std::filesystem::create_directories(folder);
    return folder.string() + "\\";
}
