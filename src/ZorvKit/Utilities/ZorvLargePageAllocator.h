#pragma once

// An allocator for large private copies of files (an index read whole, a catalog read whole):
// blocks of a few megabytes and more are asked for in huge pages where the system grants them,
// so filling them costs a few hundred page faults instead of one for every 4 KB. Smaller blocks
// come from the usual heap. Elements are default-initialised: a copy about to be read into is
// not zeroed first.

#include <cstddef>
#include <new>
#include <sys/mman.h>
#include <utility>

template <typename T> class ZorvLargePageAllocator
{
public:
    using value_type = T;
    static constexpr std::size_t largeBytes = std::size_t(4) << 20;

    ZorvLargePageAllocator() = default;
    template <typename U> ZorvLargePageAllocator(const ZorvLargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeBytes) {
            return static_cast<T*>(::operator new(bytes));
        }
        void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // Only advice: where huge pages are off, the block is used as it is.
        ::madvise(block, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < largeBytes) {
            ::operator delete(block);
            return;
        }
        ::munmap(block, bytes);
    }

    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const ZorvLargePageAllocator<U>&) const noexcept { return true; }
};
