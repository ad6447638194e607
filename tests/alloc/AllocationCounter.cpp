// Replacement allocation functions that count, per thread, while counting is switched on.
// Storage comes from glibc's own allocator entry points so malloc and free stay one heap.

#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's own allocator entry points; the replacements below call these so that counting never
// recurses into malloc or operator new.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
    void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
    // Plain thread-locals of the executable: no allocation of their own on first use.
    thread_local bool counting = false;
    // Calls to any operator new overload: plain, array, aligned or nothrow.
    thread_local long long newCount = 0;
    // Calls to malloc, calloc and realloc; free is never counted.
    thread_local long long mallocCount = 0;

    // Counts before allocating, so a request that then throws still counts. A zero-byte request
    // takes one byte, so operator new (0) still returns a distinct non-null pointer.
    void* allocate (std::size_t size)
    {
        if (counting)
            ++newCount;

        if (void* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++newCount;

        // memalign gets at least pointer-size alignment: on a 64-bit build a request for 4 becomes
        // 8, while 64 stays 64.
        auto align = (std::size_t) alignment;
        if (align < sizeof (void*))
            align = sizeof (void*);

        if (void* p = __libc_memalign (align, size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }
}

namespace tavro::AllocationCounter
{
    // Zeroes both counters before switching on, so the counts cover only this scope. Scopes do not
    // nest: a second one on the same thread zeroes the counts, and its destructor stops counting
    // for both.
    Scope::Scope()
    {
        newCount = 0;
        mallocCount = 0;
        counting = true;
    }

    Scope::~Scope() { counting = false; }

    // Reads the calling thread's counters, so only allocations made on the scope's own thread
    // appear.
    Counts Scope::counts() const { return { newCount, mallocCount }; }
}

extern "C"
{
    void* malloc (std::size_t size) noexcept
    {
        if (counting)
            ++mallocCount;
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size) noexcept
    {
        if (counting)
            ++mallocCount;
        return __libc_calloc (n, size);
    }

    // Each realloc call counts once, whether it grows, shrinks or starts from null.
    void* realloc (void* p, std::size_t size) noexcept
    {
        if (counting)
            ++mallocCount;
        return __libc_realloc (p, size);
    }

    void free (void* p) noexcept { __libc_free (p); }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// The nothrow forms count like the throwing ones and turn bad_alloc into nullptr.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

// Every delete form frees straight to glibc and ignores the size and alignment hints; glibc's free
// also accepts blocks from memalign.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
