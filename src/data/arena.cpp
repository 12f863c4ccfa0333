#include "arena.h"

#include <algorithm>

namespace {

constexpr size_t firstBlockSize = 4096;
constexpr size_t largestBlockSize = 1 << 20;

std::byte* aligned(std::byte* at, size_t alignment) {
    return at + ((0 - reinterpret_cast<std::uintptr_t>(at)) & (alignment - 1));
}

}  // namespace

void* Arena::allocateInNewBlock(size_t bytes, size_t alignment) {
    if (bytes > size_t(-1) - alignment) throw std::bad_alloc();
    blocks_.reserve(blocks_.size() + 1);
    if (bytes > largestBlockSize / 4) {
        // A large piece gets a block of its own; the current block goes on.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(bytes + alignment));
        return aligned(blocks_.back().get(), alignment);
    }
    nextBlockSize_ = std::clamp(2 * nextBlockSize_, firstBlockSize, largestBlockSize);
    size_t size = std::max(nextBlockSize_, bytes + alignment);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    std::byte* at = aligned(blocks_.back().get(), alignment);
    next_ = at + bytes;
    left_ = size - size_t(next_ - blocks_.back().get());
    return at;
}

void Arena::clear() {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
    nextBlockSize_ = 0;
}
