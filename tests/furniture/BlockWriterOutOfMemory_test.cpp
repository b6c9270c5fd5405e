// A block writer whose output cannot grow must let the failure travel as std::bad_alloc, which the run
// reports as "Out of memory": never throw from its destructor, which would end the program. Every
// allocation of this test program goes through the operator new below, which fails once armed.
#include "quorvel/furniture/SvgText.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Allocations still allowed before every further one fails; negative: no limit.
std::atomic<long> allocationsLeft{-1};

void* allocate(std::size_t size) noexcept {
    long left = allocationsLeft.load();
    while (left > 0 && !allocationsLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

// Every further allocation fails while one of these is alive.
struct NoMoreMemory {
    NoMoreMemory() { allocationsLeft = 0; }
    ~NoMoreMemory() { allocationsLeft = -1; }
    NoMoreMemory(const NoMoreMemory&) = delete;
    NoMoreMemory& operator=(const NoMoreMemory&) = delete;
};
} // namespace

// g++ takes the free() below for a mismatch with operator new once it inlines both; they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace quorvel::furniture::SvgText {
namespace {

// More than a short string holds in place, less than the writer's block: writing it allocates nothing.
const std::string text(200, 'x');

TEST(BlockWriterOutOfMemory, AnOutputThatCannotGrowFailsTheFlushAndTheUnwindingWriterStaysQuiet) {
    std::string out;
    EXPECT_THROW(
        {
            NoMoreMemory none;
            BlockWriter writer(out);  // its block is its own: making it and filling it allocate nothing
            writer << text;
            writer.flush();
        },
        std::bad_alloc);
    EXPECT_TRUE(out.empty());
}

TEST(BlockWriterOutOfMemory, ADestructorThatCannotGrowTheOutputDoesNotEndTheProgram) {
    std::string out;
    {
        NoMoreMemory none;
        BlockWriter writer(out);
        writer << text;
    }  // the writer goes first, with its text unflushed and no memory to put it in
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace quorvel::furniture::SvgText
