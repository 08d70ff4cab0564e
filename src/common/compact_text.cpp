#include "common/compact_text.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace {

// A block outside: the size, then the bytes and a NUL.
struct Block {
    uint32_t size;
    char bytes[1];
};

Block* BlockAt(uint64_t bits) {
    return reinterpret_cast<Block*>(static_cast<uintptr_t>(bits));
}

}  // namespace

const char* CompactText::c_str() const noexcept {
    if (bits_ == 0) {
        return "";
    }
    if (IsInline()) {
        return reinterpret_cast<const char*>(&bits_);
    }
    return BlockAt(bits_)->bytes;
}

size_t CompactText::size() const noexcept {
    if (bits_ == 0) {
        return 0;
    }
    if (IsInline()) {
        return static_cast<size_t>((bits_ >> 56) & ~kInlineTag);
    }
    return BlockAt(bits_)->size;
}

void CompactText::Assign(std::string_view text) {
    uint64_t bits = 0;
    if (text.empty()) {
        // stays 0
    } else if (text.size() <= kInlineCapacity) {
        std::memcpy(&bits, text.data(), text.size());  // the bytes after it stay 0: the NUL
        bits |= (kInlineTag | text.size()) << 56;
    } else {
        // Texts longer than 4 GiB never reach a record: the files and feeds are far smaller.
        const auto size = static_cast<uint32_t>(text.size());
        void* memory = std::malloc(offsetof(Block, bytes) + size + 1);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        auto* block = static_cast<Block*>(memory);
        block->size = size;
        std::memcpy(block->bytes, text.data(), size);
        block->bytes[size] = '\0';
        bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block));
        if ((bits >> 56) != 0) {
            // An address the tag cannot tell from a text inside; no supported system gives one.
            std::abort();
        }
    }
    Free();  // after the copy: `text` may point into this very text
    bits_ = bits;
}

void CompactText::Free() noexcept {
    if (bits_ != 0 && !IsInline()) {
        std::free(BlockAt(bits_));
    }
    bits_ = 0;
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.view();
}
