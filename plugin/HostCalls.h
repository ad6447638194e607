#pragma once

#include <cmath>

// What the plug-in's LV2 and VST3 clients (the patched JUCE clients, cmake/juce-patches) take
// from a host's calls, and how a call that throws ends: one answer for both formats. Header
// only and without JUCE, like the other headers the clients include.
namespace tavro::HostCalls
{
    /** The largest window side, in pixels, either client takes from a host. JUCE's picture of a
        window past about 23,170 pixels square overflows its byte count, and the next paint
        crashes; at 16384 a side the picture stays within 2^30 bytes. */
    inline constexpr int largestWindowSide = 16384;

    /** The longest block, in samples, either client prepares for. The client allocates its
        buffers for the block length before the plug-in sees it: 2^20 is 22 s at 48 kHz, while
        a host's INT32_MAX asked for hundreds of gigabytes. */
    inline constexpr int largestBlock = 1 << 20;

    /** A scale factor the editor can be drawn at. The window is the editor's size times the
        scale, so a host's 30 asked for a window of 32070 x 24060, and NaN or a negative one for
        none at all. */
    inline bool isUsableScaleFactor (double scale) noexcept
    {
        return std::isfinite (scale) && scale >= 0.5 && scale <= 4.0;
    }

    /** The host calls the plug-in through C and cannot catch a C++ exception (an allocation
        that fails, say): one that left a call would end the host. Every entry point runs its
        body through this, which answers `failed` when the body throws. */
    template <typename Result, typename Body>
    Result withoutExceptions (Result failed, Body&& body) noexcept
    {
        try
        {
            return body();
        }
        catch (...)
        {
            return failed;
        }
    }

    /** The same, for a body with no result. */
    template <typename Body>
    void withoutExceptions (Body&& body) noexcept
    {
        try
        {
            body();
        }
        catch (...)
        {
        }
    }
}
