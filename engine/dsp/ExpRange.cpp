#include "engine/dsp/ExpRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tavro
{
    namespace
    {
        uint32_t bitsOf (float f) noexcept
        {
            uint32_t u;
            std::memcpy (&u, &f, sizeof u);
            return u;
        }

        float floatOf (uint32_t u) noexcept
        {
            float f;
            std::memcpy (&f, &u, sizeof f);
            return f;
        }
    }

    ExpMapping::ExpMapping (float min, float max, float baseIn) noexcept
        : a (std::log (min)), b (std::log (max) - std::log (min)), base (baseIn)
    {
    }

    float ExpMapping::fromNormalised (float start, float end, float x) const noexcept
    {
        x = std::clamp (x, 0.0f, 1.0f);
        const float v = std::pow (base, a + x * b);
        return std::max (std::min (v, end), start);
    }

    float ExpMapping::toNormalised (float start, float end, float v) const noexcept
    {
        v = std::max (std::min (v, end), start);
        const float estimate = (std::log (v) / std::log (base) - a) / b;

        // In 32-bit floats the logarithm above and the power in fromNormalised are not exact
        // inverses: a value saved, loaded and saved again would creep by a few steps on every
        // trip. Inside the range, take instead the normalised value that maps back closest to
        // v (a value that came out of fromNormalised then converts back to itself). Outside it
        // the estimate stands unless it points inside (the framework clamps it to 0..1).
        if (v <= fromNormalised (start, end, 0.0f))
            return std::min (estimate, 0.0f);

        if (v >= fromNormalised (start, end, 1.0f))
            return std::max (estimate, 1.0f);

        // fromNormalised rises with x; positive floats order like their bit patterns.
        uint32_t low = 0, high = bitsOf (1.0f);

        while (high - low > 1)
        {
            const uint32_t mid = low + (high - low) / 2;
            if (fromNormalised (start, end, floatOf (mid)) < v)
                low = mid;
            else
                high = mid;
        }

        const float below = floatOf (low), above = floatOf (high);
        const float errorBelow = v - fromNormalised (start, end, below);
        const float errorAbove = fromNormalised (start, end, above) - v;
        return errorBelow < errorAbove ? below : above;
    }
} // namespace tavro
