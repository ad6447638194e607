#pragma once

#include <juce_core/juce_core.h>

/** Makes an allocation of a loaded plug-in's own code throw std::bad_alloc on purpose, to see
    what its entry points do when one fails. This executable replaces operator new; it counts
    and fails only calls made from the code of the plug-in module, on the thread that watches,
    so the host's own allocations and other threads go on as usual. */
namespace PluginAllocationFaults
{
    class Scope
    {
    public:
        /** Watches the module whose file path starts with `modulePath` (which must be loaded)
            until the scope ends; the allocation with index `failing` (0 for the first) throws,
            and none when it is -1. */
        Scope (const juce::String& modulePath, long failing);
        ~Scope();

        bool foundModule() const noexcept { return found; }

        /** The plug-in's allocations so far, the failing one included. */
        long allocations() const noexcept;

        /** True once the failing allocation has thrown. */
        bool failed() const noexcept;

    private:
        bool found = false;

        JUCE_DECLARE_NON_COPYABLE (Scope)
    };
}
