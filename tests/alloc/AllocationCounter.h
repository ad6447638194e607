#pragma once

/** Counts heap allocations made on the calling thread while a Scope is alive. This
    executable replaces the global operator new and delete (every usual overload) and the C
    allocator's malloc, calloc and realloc, which JUCE's containers use. */
namespace tavro::AllocationCounter
{
    struct Counts
    {
        long long viaNew = 0;
        long long viaMalloc = 0;

        long long total() const { return viaNew + viaMalloc; }
    };

    class Scope
    {
    public:
        Scope();
        ~Scope();

        Counts counts() const;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };
}
