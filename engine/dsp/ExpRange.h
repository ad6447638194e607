#pragma once

namespace tavro
{
    /** The exponential value mapping shared by the frequency and release parameters, the
        per-step frequency modulation and the MIDI export.

        value = base ^ (ln min + x * (ln max - ln min)), all in 32-bit floats. For base e this
        is min * (max / min)^x; for any other base the exponent still uses natural logarithms,
        which is why the release range bottoms out at 1.7^(ln 0.0002) = 0.010895 s. Saved
        sounds depend on this exact arithmetic.

        A plain value type so the audio thread can use it without building a std::function. */
    struct ExpMapping
    {
        ExpMapping (float min, float max, float base) noexcept;

        /** Normalised (clamped to 0..1) to plain, clamped to start..end (upper bound first). */
        float fromNormalised (float start, float end, float x) const noexcept;

        /** Plain (clamped to start..end) to normalised; not clamped to 0..1 here. Of the
            normalised values next to the logarithmic estimate, the one that maps back closest
            to v, so that values survive any number of save and load trips unchanged. */
        float toNormalised (float start, float end, float v) const noexcept;

        float a, b, base;
    };
} // namespace tavro
