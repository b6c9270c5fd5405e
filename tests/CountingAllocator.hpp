#pragma once
// Counts the heap of a whole program: include this in exactly one source file of a test or benchmark
// program, and every allocation goes through the counters below (the bytes held, their peak since it
// was last set, and every byte asked for).
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorvel::counting {
inline std::atomic<std::size_t> held{0};
inline std::atomic<std::size_t> peak{0};
inline std::atomic<std::size_t> asked{0};

// g++ takes the free() below for a mismatch with operator new once it inlines both; they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
inline void* allocate(std::size_t size) noexcept {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) return nullptr;
    const std::size_t now = held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    asked.fetch_add(size, std::memory_order_relaxed);
    for (std::size_t top = peak.load(std::memory_order_relaxed); now > top;)
        if (peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) break;
    return p;
}
inline void release(void* p) noexcept {
    if (p == nullptr) return;
    held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace quorvel::counting

// Every form but the aligned ones (which keep their own pair), so that nothing allocated here is
// released elsewhere or the other way round.
void* operator new(std::size_t size) {
    if (void* p = quorvel::counting::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = quorvel::counting::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return quorvel::counting::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return quorvel::counting::allocate(size); }
void operator delete(void* p) noexcept { quorvel::counting::release(p); }
void operator delete[](void* p) noexcept { quorvel::counting::release(p); }
void operator delete(void* p, std::size_t) noexcept { quorvel::counting::release(p); }
void operator delete[](void* p, std::size_t) noexcept { quorvel::counting::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { quorvel::counting::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { quorvel::counting::release(p); }
#pragma GCC diagnostic pop
