#pragma once

#include <vector>

/** The current block's quarter-note timeline, written by the audio callback and read by
    the step clocks. */
struct BlockTimeline
{
    /** 1 / sample rate in seconds; 0 until the first prepareToPlay. */
    double samplePeriod = 0.0;

    /** Host position in quarter notes at each sample of the block; as many entries as the
        largest block size of the last prepareToPlay. */
    std::vector<double> ppqAtSample;
};
