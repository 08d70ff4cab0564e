#include "common/byte_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/os.h"

namespace {

// What a read asks for at least.
constexpr size_t kReadBlock = 524288;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool ByteBuffer::ReadFile(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(os::OpenFile(path, "rb"));
    if (!file) {
        return false;
    }
    size_ = 0;
    while (true) {
        const size_t wanted = std::max(capacity_ - size_, kReadBlock);
        const size_t got = std::fread(Room(wanted), 1, wanted, file.get());
        size_ += got;
        if (got < wanted) {
            break;
        }
    }
    return !std::ferror(file.get());
}

void ByteBuffer::Grow(size_t count) {
    // An empty buffer gets what is asked for; a filling one doubles, so that appending stays
    // linear.
    const size_t capacity = size_ == 0 ? count : std::max(capacity_ * 2, size_ + count);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ != 0) {
        std::memcpy(grown.get(), bytes_.get(), size_);
    }
    bytes_ = std::move(grown);
    capacity_ = capacity;
}
