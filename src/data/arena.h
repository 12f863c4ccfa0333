// Memory for many small objects that all go at once: blocks of growing size,
// handed out front to back and freed together. Only objects whose destructor
// does nothing live here, so nothing is destroyed one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Room for `bytes` at an alignment that is a power of two; throws
    // std::bad_alloc when there is no memory for it.
    void* allocate(size_t bytes, size_t alignment) {
        size_t padding = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
        if (left_ < padding || left_ - padding < bytes) return allocateInNewBlock(bytes, alignment);
        std::byte* at = next_ + padding;
        next_ = at + bytes;
        left_ -= padding + bytes;
        return at;
    }

    template <class T, class... Arguments>
    T* make(Arguments&&... arguments) {
        static_assert(std::is_trivially_destructible_v<T>);
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Arguments>(arguments)...);
    }

    // Room for `count` objects, not initialised.
    template <class T>
    T* allocateArray(size_t count) {
        static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_default_constructible_v<T>);
        if (count > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocate(count * sizeof(T), alignof(T)));
    }

    // Frees every block; what was handed out is gone.
    void clear();

private:
    void* allocateInNewBlock(size_t bytes, size_t alignment);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t nextBlockSize_ = 0;
};
