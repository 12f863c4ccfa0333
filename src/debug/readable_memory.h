// How much of a stretch of this process's memory can be read.
#pragma once

#include <cstddef>

// The number of bytes from `address`, at most `wanted`, that lie in
// committed readable pages (no guard pages).
size_t readableBytes(const void* address, size_t wanted);
