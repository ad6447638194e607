// Long randomised runs of the processor against a plain, written-out reference of the step
// clock's arithmetic (SequencerFixture.h): every hit must start on the same sample and every
// block must end on the same step. This guards any faster formulation of the clock.

#include "sequencer/SequencerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

using namespace tavro::SequencerTesting;

namespace
{
    using Opening = std::array<float, 3>;

    /** The first samples of a sequenced hit of the plain voices at this rate. Every such hit
        starts identically (operators and envelopes restart), so these samples mark a hit's
        start even while an earlier hit still sounds. */
    Opening hitOpening (double sampleRate)
    {
        auto rig = makeRig (sampleRate, 64);
        LaneSettings lane;
        lane.mask = 0x0001;
        storeLane (rig->processor, 0, 0, lane);
        rig->renderBlock (64);

        const auto& aux = rig->recording.channel (rig->auxChannel (1));
        return { aux[0], aux[1], aux[2] };
    }

    /** Hit starts on an aux output. A hit may restart within its own opening (two windows a
        sample apart at a fast tempo): a first sample there counts as a new start. */
    std::vector<int> hitStarts (const std::vector<float>& aux, const Opening& opening)
    {
        std::vector<int> starts;
        for (size_t j = 0; j + opening.size() <= aux.size(); ++j)
        {
            if (aux[j] != opening[0])
                continue;

            bool match = true;
            for (size_t k = 1; k < opening.size(); ++k)
            {
                if (aux[j + k] == opening[0])
                    break;
                if (aux[j + k] != opening[k])
                {
                    match = false;
                    break;
                }
            }

            if (match)
                starts.push_back ((int) j);
        }
        return starts;
    }

    std::string firstDifference (const std::vector<int>& found, const std::vector<int>& expected, const Recording& rec)
    {
        std::ostringstream out;
        out << found.size() << " hits found, " << expected.size() << " expected";
        for (size_t i = 0; i < std::max (found.size(), expected.size()); ++i)
        {
            const int f = i < found.size() ? found[i] : -1;
            const int e = i < expected.size() ? expected[i] : -1;
            if (f != e)
            {
                const int at = e >= 0 ? e : f;
                out.precision (17);
                out << "; first difference at hit " << i << ": found sample " << f << ", expected " << e << " (ppq "
                    << rec.ppq[(size_t) at] << ")";
                break;
            }
        }
        return out.str();
    }

    class RandomRun
    {
    public:
        explicit RandomRun (unsigned seed) : rng (seed) {}

        int integer (int low, int high) { return std::uniform_int_distribution<int> (low, high) (rng); }
        double real (double low, double high) { return std::uniform_real_distribution<double> (low, high) (rng); }
        bool chance (double p) { return real (0.0, 1.0) < p; }

        LaneSettings lane()
        {
            LaneSettings s;
            s.speed = integer (1, 10);
            s.length = integer (1, 16);
            s.mask = integer (0, 0xffff);

            for (size_t step = 0; step < (size_t) numSteps; ++step)
            {
                const double pick = real (0.0, 1.0);
                s.time[step] = pick < 0.35 ? 0.0f : pick < 0.45 ? 1.0f : (float) integer (1, 99) / 100.0f;
                s.skip[step] = chance (0.15) ? 1.0f : 0.0f;
            }

            return s;
        }

        std::mt19937 rng;
    };
}

TEST (StepClockReference, RandomisedRunsFireOnTheSamplesThePlainArithmeticGives)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 32768.0 };
    std::map<double, Opening> openings;
    for (auto r : rates)
        openings[r] = hitOpening (r);

    constexpr int numRuns = 24;
    int totalHits = 0;

    for (unsigned run = 0; run < (unsigned) numRuns; ++run)
    {
        RandomRun random (1000u + run);
        const double sampleRate = rates[random.integer (0, 3)];
        const int prepared = random.integer (16, 1024);

        std::ostringstream plan;
        plan << "run " << run << ": " << sampleRate << " Hz, prepared " << prepared;
        SCOPED_TRACE (plan.str());

        auto rig = makeRig (sampleRate, prepared);
        auto& proc = rig->processor;
        for (int t = 0; t < numLanes; ++t)
            storeLane (proc, 0, t, random.lane());

        ReferenceClock reference[numLanes];
        std::vector<int> expected[numLanes];

        for (int segment = 0; segment < 30; ++segment)
        {
            if (segment > 0)
            {
                for (int t = 0; t < numLanes; ++t)
                {
                    if (! random.chance (0.3))
                        continue;

                    const auto lane = random.lane();
                    storeLane (proc, 0, t, lane);  // Time and Skip reach the clock at once
                    setLiveLane (proc, t, lane.mask, lane.speed, lane.length);
                }
            }

            auto& head = rig->playHead;
            head.givesTempo = true;
            head.bpm = random.chance (0.05) ? random.real (600.0, 2000.0) : random.real (40.0, 300.0);
            head.playing = random.chance (0.85);

            const double where = random.real (0.0, 1.0);
            bool aimed = false;
            if (where < 0.25 || ! std::isfinite (head.ppq))
            {
                head.ppq = random.real (0.0, 40.0);
            }
            else if (where < 0.35)
            {
                head.ppq = random.real (-1.0, 0.0);
            }
            else if (where < 0.4)
            {
                head.givesTempo = false;
            }
            else if (where < 0.45)
            {
                head.ppq = std::numeric_limits<double>::quiet_NaN();
            }
            else if (where < 0.9)
            {
                // Start exactly on (or one ulp beside) a step boundary or the opening or
                // closing edge of some lane's window, where any change in the arithmetic shows.
                const auto lane = playingLane (proc, random.integer (0, numLanes - 1));
                const float stepLen = ReferenceClock::stepLength (lane.speed);
                const int n = random.chance (0.3) ? random.integer (0, 3) : random.integer (0, 400);
                const float opening = ReferenceClock::threshold (stepLen, lane.time[(size_t) (n % lane.length)]);
                const double edge = where < 0.6 ? 0.0 : where < 0.75 ? (double) opening : (double) opening + 0.001;

                head.ppq = (double) n * (double) stepLen + edge;
                aimed = true;
                if (const int side = random.integer (-1, 1); side != 0)
                    head.ppq = std::nextafter (head.ppq, side * std::numeric_limits<double>::infinity());
            }
            // else: carry on from where the last segment ended

            const int segmentLength = random.integer (500, 20000);
            for (int done = 0; done < segmentLength;)
            {
                // A one-sample block right on an edge publishes the step the clock took there.
                const int size = done == 0 && aimed && random.chance (0.5) ? 1
                               : random.chance (0.1) ? random.integer (prepared + 1, 3 * prepared)
                                                     : random.integer (1, prepared);
                const int from = rig->recording.size();
                rig->renderBlock (size);
                done += size;

                const auto& rec = rig->recording;
                for (int t = 0; t < numLanes; ++t)
                {
                    const auto settings = playingLane (proc, t);
                    for (int i = from; i < rec.size(); ++i)
                        if (reference[t].tick (rec.ppq[(size_t) i], rec.clocked[(size_t) i], rec.running[(size_t) i], settings))
                            expected[t].push_back (i);

                    ASSERT_EQ (proc.trackActiveStep[t].load(), reference[t].currentStep)
                        << "lane " << t + 1 << " after the block ending at sample " << rec.size() << " (ppq " << rec.ppq.back() << ")";
                }
            }
        }

        const auto& rec = rig->recording;
        const auto& opening = openings[sampleRate];

        // A hit in the last samples shows too little of its opening to be recognised.
        const int lastCheckable = rec.size() - (int) opening.size();

        for (int t = 0; t < numLanes; ++t)
        {
            auto wanted = expected[t];
            wanted.erase (std::remove_if (wanted.begin(), wanted.end(), [&] (int i) { return i > lastCheckable; }), wanted.end());

            const auto found = hitStarts (rec.channel (rig->auxChannel (t + 1)), opening);
            EXPECT_TRUE (found == wanted) << "lane " << t + 1 << ": " << firstDifference (found, wanted, rec);
            totalHits += (int) wanted.size();
        }
    }

    // The runs are long and busy enough to mean something.
    EXPECT_GT (totalHits, 2000);
}
