// Memory for the nodes of one container, carved from large blocks and given back all at once.
// For containers that are filled with tens of thousands of small nodes and emptied in one go:
// a malloc and a free per node cost more than filling the node. Single-threaded.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

class NodePool {
  public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // `alignment` is a power of two no larger than alignof(std::max_align_t).
    void* Allocate(size_t size, size_t alignment) {
        const size_t start = (used_ + alignment - 1) & ~(alignment - 1);
        std::byte* memory;
        if (current_ < blocks_.size() && start <= blocks_[current_].size &&
            size <= blocks_[current_].size - start) {
            used_ = start + size;
            memory = blocks_[current_].memory.get() + start;
        } else {
            memory = AllocateFromNextBlock(size);
        }
        MarkUsable(memory, size, true);
        return memory;
    }

    // Memory that no object uses any more. It becomes free only at Reset; until then, builds
    // with AddressSanitizer report any use of it.
    static void Release(void* memory, size_t size) { MarkUsable(memory, size, false); }

    // Makes all memory free again, keeping the blocks for the next fill. Only when no object
    // in the pool is alive any more.
    void Reset() {
        current_ = 0;
        used_ = 0;
    }

  private:
    std::byte* AllocateFromNextBlock(size_t size);

    static void MarkUsable([[maybe_unused]] void* memory, [[maybe_unused]] size_t size,
                           [[maybe_unused]] bool usable) {
#if defined(__SANITIZE_ADDRESS__)
        if (usable) {
            ASAN_UNPOISON_MEMORY_REGION(memory, size);
        } else {
            ASAN_POISON_MEMORY_REGION(memory, size);
        }
#endif
    }

    struct Block {
        std::unique_ptr<std::byte[]> memory;
        size_t size;
    };
    std::vector<Block> blocks_;
    size_t current_ = 0;  // the block allocations come from; blocks after it are unused
    size_t used_ = 0;     // bytes taken from the current block
};

// Allocates from a NodePool; deallocating only releases (NodePool::Reset takes everything
// back), which suits node containers whose elements are removed all together. Without a pool
// it allocates from the heap: so does a copy of a container, which then owns its memory.
template <typename T>
class PoolAllocator {
  public:
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t));

    PoolAllocator() noexcept = default;
    explicit PoolAllocator(NodePool& pool) noexcept : pool_(&pool) {}
    template <typename U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool_) {}

    T* allocate(size_t n) {
        if (pool_ == nullptr) {
            return std::allocator<T>().allocate(n);
        }
        if (n > static_cast<size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(pool_->Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* memory, size_t n) noexcept {
        if (pool_ == nullptr) {
            std::allocator<T>().deallocate(memory, n);
        } else {
            NodePool::Release(memory, n * sizeof(T));
        }
    }

    PoolAllocator select_on_container_copy_construction() const { return PoolAllocator(); }

    template <typename U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool_ == other.pool_;
    }

  private:
    template <typename U>
    friend class PoolAllocator;
    NodePool* pool_ = nullptr;
};
