// A file's version resource, read back as Windows reads it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/wide_win.h"

// A program file's version resource, as GetFileVersionInfo gives it.
class VersionResource {
  public:
    explicit VersionResource(const std::string& path) {
        const std::wstring file = Widen(path);
        DWORD ignored = 0;
        data_.resize(GetFileVersionInfoSizeW(file.c_str(), &ignored));
        if (!data_.empty() &&
            !GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data())) {
            data_.clear();
        }
    }

    const VS_FIXEDFILEINFO* Fixed() const { return Query<VS_FIXEDFILEINFO>(L"\\"); }

    // The first language and code page of the translation table.
    std::optional<std::pair<WORD, WORD>> Translation() const {
        const WORD* pair = Query<WORD>(L"\\VarFileInfo\\Translation");
        return pair != nullptr ? std::optional(std::pair(pair[0], pair[1])) : std::nullopt;
    }

    // A value of the Japanese, UTF-16 string block; empty when it is not there.
    std::wstring Text(const std::wstring& name) const {
        const wchar_t* text = Query<wchar_t>(L"\\StringFileInfo\\041104B0\\" + name);
        return text != nullptr ? text : L"";
    }

  private:
    template <typename T>
    const T* Query(const std::wstring& key) const {
        void* value = nullptr;
        UINT size = 0;
        if (data_.empty() || !VerQueryValueW(data_.data(), key.c_str(), &value, &size) ||
            size == 0) {
            return nullptr;
        }
        return static_cast<const T*>(value);
    }

    std::vector<char> data_;
};
