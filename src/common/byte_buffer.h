// Bytes written in place and read as one view, for files of megabytes read or formatted in one
// go: unlike a std::string, room is handed out without being filled first, and the memory can
// be given back at once.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class ByteBuffer {
  public:
    // Replaces the contents with the file's bytes as they are on disk; false (contents
    // unspecified) when the file cannot be read.
    bool ReadFile(const std::string& path);
    // Empties the buffer, keeping its memory.
    void Clear() { size_ = 0; }
    // Empties the buffer and gives its memory back.
    void Release() {
        bytes_.reset();
        capacity_ = size_ = 0;
    }
    // Where `count` more bytes can be written after the contents; Commit then takes the bytes
    // up to `end` into the contents.
    char* Room(size_t count) {
        if (capacity_ - size_ < count) {
            Grow(count);
        }
        return bytes_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<size_t>(end - bytes_.get()); }
    // Never with a null pointer, even when empty: C library calls reject one.
    std::string_view View() const {
        return bytes_ ? std::string_view(bytes_.get(), size_) : std::string_view("");
    }

  private:
    void Grow(size_t count);

    std::unique_ptr<char[]> bytes_;
    size_t capacity_ = 0;
    size_t size_ = 0;
};
