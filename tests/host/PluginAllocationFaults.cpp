/*
 * Replaces the global unaligned operator new so that, on a thread inside a Scope, each allocation
 * called from the plug-in module's executable segments is counted, and the one whose index matches
 * the scope's failing index throws std::bad_alloc. A Scope's constructor finds those segments with
 * dl_iterate_phdr, then resets the thread-local counters and turns watching on; its destructor
 * turns it off. Other allocations and the nothrow forms go straight to malloc, and every delete
 * form frees with free to match.
 */
#include "PluginAllocationFaults.h"

#include <link.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
    struct CodeRange
    {
        // Half-open: start is the first address in the segment, end the first address past it.
        uintptr_t start = 0, end = 0;
    };

    // Written only while no thread watches.
    constexpr int maxRanges = 8;
    CodeRange pluginCode[maxRanges];
    int numRanges = 0;

    // Plain thread-locals of the executable: no allocation of their own on first use.
    thread_local bool watching = false;
    thread_local long made = 0;
    // -1 never matches, since made starts at 0 and only grows.
    thread_local long failing = -1;
    thread_local bool hasFailed = false;

    bool isPluginCode (const void* address) noexcept
    {
        const auto a = reinterpret_cast<uintptr_t> (address);
        for (int i = 0; i < numRanges; ++i)
            if (a >= pluginCode[i].start && a < pluginCode[i].end)
                return true;
        return false;
    }

    void* allocate (std::size_t size, const void* caller)
    {
        // made grows only for watched plug-in calls; with failing 2 the third such call throws,
        // leaving made at 3 so allocations() counts it.
        if (watching && isPluginCode (caller) && made++ == failing)
        {
            hasFailed = true;
            throw std::bad_alloc();
        }

        // Size 0 asks for one byte so that a distinct pointer comes back.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateOrNull (std::size_t size) noexcept { return std::malloc (size == 0 ? 1 : size); }

    int findModule (dl_phdr_info* info, size_t, void* prefix)
    {
        const auto* wanted = static_cast<const char*> (prefix);
        // Prefix match on the loaded object's path; returning 0 lets dl_iterate_phdr go on to the
        // next object.
        if (info->dlpi_name == nullptr || std::strncmp (info->dlpi_name, wanted, std::strlen (wanted)) != 0)
            return 0;

        for (int i = 0; i < info->dlpi_phnum && numRanges < maxRanges; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
                pluginCode[numRanges++] = { info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz };
        }
        // A nonzero return stops the iteration at the first matching object.
        return 1;
    }
}

namespace PluginAllocationFaults
{
    Scope::Scope (const juce::String& modulePath, long failingIndex)
    {
        numRanges = 0;
        dl_iterate_phdr (findModule, const_cast<char*> (modulePath.toRawUTF8()));
        found = numRanges > 0;

        made = 0;
        failing = failingIndex;
        hasFailed = false;
        // Set last, so counting starts from the values just reset.
        watching = true;
    }

    Scope::~Scope() { watching = false; }

    long Scope::allocations() const noexcept { return made; }

    bool Scope::failed() const noexcept { return hasFailed; }
}

// The replaceable allocation functions without alignment; the aligned ones stay the library's
// and pair with each other.
void* operator new (std::size_t size) { return allocate (size, __builtin_return_address (0)); }
void* operator new[] (std::size_t size) { return allocate (size, __builtin_return_address (0)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
