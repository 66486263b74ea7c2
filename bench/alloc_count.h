#pragma once
// A counting allocator for the benchmark programs: every operator new of the program goes through
// here, so a benchmark can read how many allocations its measured loop made. Include this header
// in exactly one source file of a program (it replaces the global operators, which a program may
// do only once). A thread-local count keeps Google Benchmark's own threads out of the figure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace alloc_count {
inline thread_local int64_t news = 0;
inline int64_t count() {
    return news;
}
}  // namespace alloc_count

namespace alloc_count_detail {
inline void* take(std::size_t n) {
    ++alloc_count::news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* take_aligned(std::size_t n, std::align_val_t a) {
    ++alloc_count::news;
    const std::size_t al = static_cast<std::size_t>(a);
    const std::size_t size = (n + al - 1) / al * al;
    if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
    throw std::bad_alloc();
}
}  // namespace alloc_count_detail

void* operator new(std::size_t n) {
    return alloc_count_detail::take(n);
}
void* operator new[](std::size_t n) {
    return alloc_count_detail::take(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return alloc_count_detail::take_aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return alloc_count_detail::take_aligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
