// A text in eight bytes, for records kept by the ten thousand: an std::string takes 32 bytes
// whatever it holds. A text of up to six bytes (most values: "0.2%", "-1.5") lies inside; a
// longer one in a heap block of its own that also holds its size. Always NUL-terminated.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

class CompactText {
  public:
    // The longest text kept inside.
    static constexpr size_t kInlineCapacity = 6;

    CompactText() noexcept = default;
    CompactText(std::string_view text) { Assign(text); }
    CompactText(const std::string& text) { Assign(text); }
    CompactText(const char* text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other.view()); }
    CompactText(CompactText&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    ~CompactText() { Free(); }

    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            Assign(other.view());
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            Free();
            bits_ = std::exchange(other.bits_, 0);
        }
        return *this;
    }
    CompactText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    CompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
    CompactText& operator=(const char* text) { return *this = std::string_view(text); }

    std::string_view view() const noexcept { return {c_str(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    const char* c_str() const noexcept;
    const char* data() const noexcept { return c_str(); }
    size_t size() const noexcept;
    bool empty() const noexcept { return bits_ == 0; }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const CompactText& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }

    // Joined with other text as std::string is.
    friend std::string operator+(std::string a, const CompactText& b) { return a.append(b.view()); }
    friend std::string operator+(const CompactText& a, std::string_view b) {
        return std::string(a.view()).append(b);
    }

  private:
    // Inside: the text's bytes from the lowest, a NUL after them, and the top byte the size with
    // kInlineTag. Outside: the block's address, whose top byte is 0 in every user address space
    // the programs run in (64-bit, and the 32-bit library the terminals load). Empty: 0.
    static constexpr uint64_t kInlineTag = 0x80;
    static_assert(std::endian::native == std::endian::little);

    bool IsInline() const noexcept { return (bits_ >> 56) & kInlineTag; }
    void Assign(std::string_view text);
    void Free() noexcept;

    uint64_t bits_ = 0;
};

static_assert(sizeof(CompactText) == 8);

// For test output.
std::ostream& operator<<(std::ostream& out, const CompactText& text);
