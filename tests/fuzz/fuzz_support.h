// What the fuzz targets share: the input as text, a scratch folder of the process for readers
// that take a file, and a check that ends the run as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// `name` in a folder of this process's own below the temporary folder (TMPDIR), made at first
// use and removed when the process ends normally.
std::string ScratchFile(std::string_view name);

// Replaces the file's content with exactly these bytes.
void WriteFile(const std::string& path, std::string_view bytes);

// Prints what failed and aborts: libFuzzer keeps the input, the replay names it.
[[noreturn]] void Fail(const char* condition, const char* file, int line);

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : fuzz::Fail(#condition, __FILE__, __LINE__))
