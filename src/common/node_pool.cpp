#include "common/node_pool.h"

#include <algorithm>

namespace {

// Small containers stay small. Blocks stay below the size from which the C library gives an
// allocation its own mapping (128 KB by default): such memory is faulted in page by page at
// every fill of a new container, and unmapping it shifts the library's thresholds.
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 64 * 1024;

}  // namespace

std::byte* NodePool::AllocateFromNextBlock(size_t size) {
    // Blocks kept by Reset are reused in order before a new one is made. Blocks start at the
    // alignment of operator new, so offset 0 suits every allowed alignment.
    while (current_ + 1 < blocks_.size()) {
        ++current_;
        used_ = 0;
        if (size <= blocks_[current_].size) {
            used_ = size;
            return blocks_[current_].memory.get();
        }
    }
    const size_t grown =
        blocks_.empty() ? kFirstBlock : std::min(blocks_.back().size * 2, kLargestBlock);
    const size_t blockSize = std::max(size, grown);
    blocks_.push_back({std::unique_ptr<std::byte[]>(new std::byte[blockSize]), blockSize});
    current_ = blocks_.size() - 1;
    used_ = size;
    return blocks_[current_].memory.get();
}
