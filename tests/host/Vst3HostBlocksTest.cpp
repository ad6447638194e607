// Host values out of range for the VST3's buses, processing and view, made straight on the
// plug-in's objects (see Vst3HostValuesTest.cpp): directions that are neither input nor
// output, bus indices and counts past the ends or negative, arrays that are null, set-ups
// and blocks of no rate or of lengths past what was set up, events and parameter changes
// that are no values, and view sizes and scales past what a window can be.

#include "Vst3HostStandIns.h"

#include <climits>
#include <cstdint>

using namespace Vst3HostCalls;

namespace
{
    // Parameterised cases, each a lambda that the Vst3HostValues suite runs against a
    // DirectInstance, hand the component, the processor and the editor view values outside what
    // they accept. Each case expects kResultFalse or kInvalidArgument rather than success. Cases
    // that process blocks first call prepare, so the processor is set up for preparedBlock samples
    // at 48 kHz with its buses active. The Block, Events and Changes host objects supply the data,
    // and every processed block must also leave only finite samples. The two arrays are registered
    // at the end as the Component and View instantiations.
    const HostValueCase componentCases[] = {
        { "BusInAnotherDirection",
          [] (DirectInstance& d)
          {
              // Direction 2 is neither kInput nor kOutput, so every bus call must reject it. The
              // last check confirms that the rejected calls left the output bus count at
              // outputBuses.
              constexpr Vst::BusDirection sideways = 2;
              Vst::BusInfo info {};
              Vst::SpeakerArrangement arrangement = 0;
              EXPECT_EQ (d.component->getBusCount (Vst::kAudio, sideways), 0);
              EXPECT_EQ (d.component->getBusInfo (Vst::kAudio, sideways, 0, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (Vst::kAudio, sideways, 0, true), kResultFalse);
              EXPECT_EQ (processor (d)->getBusArrangement (sideways, 0, arrangement), kResultFalse);
              EXPECT_EQ (d.component->getBusCount (Vst::kAudio, Vst::kOutput), outputBuses);
          } },
        { "BusPastTheEnds",
          [] (DirectInstance& d)
          {
              Vst::BusInfo info {};
              Vst::SpeakerArrangement arrangement = 0;
              // outputBuses is one past the last valid output index. -1 and the two int32 extremes
              // probe how the index handles sign and overflow.
              for (const auto index : { outputBuses, -1, INT32_MAX, INT32_MIN })
              {
                  EXPECT_EQ (d.component->getBusInfo (Vst::kAudio, Vst::kOutput, index, info), kResultFalse) << index;
                  EXPECT_EQ (d.component->activateBus (Vst::kAudio, Vst::kOutput, index, true), kResultFalse) << index;
                  EXPECT_EQ (processor (d)->getBusArrangement (Vst::kOutput, index, arrangement), kResultFalse) << index;
              }
              // The component is expected to have no event input at index 1 and no bus of media
              // type 7.
              EXPECT_EQ (d.component->getBusInfo (Vst::kEvent, Vst::kInput, 1, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (Vst::kEvent, Vst::kInput, 1, true), kResultFalse);
              EXPECT_EQ (d.component->getBusInfo (7, Vst::kInput, 0, info), kResultFalse);
              EXPECT_EQ (d.component->activateBus (7, Vst::kInput, 0, true), kResultFalse);
          } },
        { "BusArrangementsThatAreNot",
          [] (DirectInstance& d)
          {
              // The vector holds one more stereo arrangement than there are output buses. Passing
              // outputBuses + 1 overstates the count, while passing outputBuses matches it.
              std::vector<Vst::SpeakerArrangement> stereo (outputBuses + 1, Vst::SpeakerArr::kStereo);
              Vst::SpeakerArrangement none = 0;
              // More buses than the plug-in has answered kResultOk.
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, stereo.data(), outputBuses + 1), kResultFalse);
              // One input with an arrangement of 0 is refused as unsupported (kResultFalse), not
              // as an invalid argument.
              EXPECT_EQ (processor (d)->setBusArrangements (&none, 1, stereo.data(), outputBuses), kResultFalse);
              // A null array with a nonzero count, or any negative count, is an argument error.
              // Only a null input array with count 0 plus exactly outputBuses stereo outputs is
              // accepted, as the last call checks.
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, nullptr, outputBuses), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 1, stereo.data(), outputBuses), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (&none, -1, stereo.data(), -1), kInvalidArgument);
              EXPECT_EQ (processor (d)->setBusArrangements (nullptr, 0, stereo.data(), outputBuses), kResultTrue);
          } },
        { "ControllerClassIdWithoutItsBuffer",
          [] (DirectInstance& d) { EXPECT_EQ (d.component->getControllerClassId (nullptr), kInvalidArgument); } },
        { "SetupThatIsNoSetup",
          [] (DirectInstance& d)
          {
              // Each setup is wrong in one field only: a sample rate that is NaN, zero, negative
              // or infinite, or a block size that is zero, negative or very large.
              const Vst::ProcessSetup setups[] = {
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, notANumber },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, 0.0 },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, -48000.0 },
                  { Vst::kRealtime, Vst::kSample32, preparedBlock, std::numeric_limits<double>::infinity() },
                  { Vst::kRealtime, Vst::kSample32, 0, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, -1, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, (1 << 20) + 1, 48000.0 },
                  { Vst::kRealtime, Vst::kSample32, INT32_MAX, 48000.0 },
              };
              // setupProcessing takes a non-const reference, so each const entry is copied into
              // setup. The streamed values identify the entry that failed.
              for (auto setup : setups)
                  EXPECT_EQ (processor (d)->setupProcessing (setup), kInvalidArgument)
                      << setup.maxSamplesPerBlock << " samples at " << setup.sampleRate;

              // A symbolicSampleSize of 7 matches neither kSample32 nor kSample64, and it is
              // expected to count as an unsupported choice rather than an invalid argument.
              Vst::ProcessSetup badSize { Vst::kRealtime, 7, preparedBlock, 48000.0 };
              EXPECT_EQ (processor (d)->setupProcessing (badSize), kResultFalse);
          } },
        { "BlockLongerThanSetUp",
          [] (DirectInstance& d)
          {
              // A failed ASSERT inside prepare only returns from prepare, so
              // ASSERT_NO_FATAL_FAILURE is what stops the case.
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              // The buffers really are eight times preparedBlock long, so only the check of
              // numSamples against the maxSamplesPerBlock given at setup can refuse this block.
              Block block (8 * preparedBlock);
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockOfNegativeLength",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              // The buffers are still preparedBlock long; only the declared count is negative.
              block.data.numSamples = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numSamples = INT32_MIN;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockWithoutItsBuses",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              // numOutputs still claims outputBuses while outputs is null. After outputs is
              // restored, numInputs claims an input bus that Block never supplies.
              block.data.outputs = nullptr;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.outputs = block.buses.data();
              block.data.numInputs = 1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "BlockWithNegativeCounts",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Block block (preparedBlock);
              // Each negative count is tried with the other fields back at valid values, so every
              // rejection comes from one field. Bus 3 is one of the seven outputs.
              block.data.numOutputs = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numOutputs = outputBuses;
              block.data.numInputs = -3;
              EXPECT_EQ (process (d, block), kInvalidArgument);
              block.data.numInputs = 0;
              block.buses[3].numChannels = -1;
              EXPECT_EQ (process (d, block), kInvalidArgument);
          } },
        { "SysExThatIsNotThere",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              const uint8 bytes[] = { 0x7e, 0x7f, 0x06, 0x01 };
              Events events;
              Vst::Event sysex {};
              sysex.type = Vst::Event::kDataEvent;
              sysex.data.type = Vst::DataEvent::kMidiSysEx;
              // The first event claims 100 bytes behind a null pointer.
              sysex.data.size = 100;
              sysex.data.bytes = nullptr;
              events.addEvent (sysex);
              // The second event claims UINT32_MAX bytes over a four-byte array.
              sysex.data.size = UINT32_MAX;
              sysex.data.bytes = bytes;
              events.addEvent (sysex);
              // The third event is well formed. Processing must still succeed and leave finite
              // output with all three in the list.
              sysex.data.size = sizeof (bytes);
              events.addEvent (sysex);

              Block block (preparedBlock);
              block.data.inputEvents = &events;
              EXPECT_EQ (process (d, block), kResultTrue);
              EXPECT_TRUE (block.finite());
          } },
        { "ParameterChangesOfNoValue",
          [] (DirectInstance& d)
          {
              // No points, values that are no values or past the ends, parameters and MIDI
              // controllers that are not there.
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              // FUnknownPtr is null if the controller lacks IMidiMapping. controller7 receives the
              // parameter mapped to bus 0, channel 0, controller 7.
              FUnknownPtr<Vst::IMidiMapping> mapping (d.controller);
              Vst::ParamID controller7 = Vst::kNoParamId;
              ASSERT_EQ (mapping->getMidiControllerAssignment (0, 0, 7, controller7), kResultTrue);

              Changes changes;
              // The queues are: level with no points; level and program with NaN; program below 0
              // and far above 1; the MIDI-mapped parameter with NaN and out-of-range values; an id
              // 100000 past it that is presumed absent; and kNoParamId.
              changes.queues = { { d.level, {} },
                                 { d.level, { notANumber } },
                                 { d.program, { notANumber } },
                                 { d.program, { -7.0, 1.0e300 } },
                                 { controller7, { notANumber, -1.0, 1.0e300 } },
                                 { controller7 + 100000, { 0.5 } },
                                 { Vst::kNoParamId, { 0.5 } } };
              Block block (preparedBlock);
              block.data.inputParameterChanges = &changes;
              EXPECT_EQ (process (d, block), kResultTrue);
              EXPECT_TRUE (block.finite());
              // The level's normalised value on the controller must also stay finite after these
              // queues.
              EXPECT_TRUE (std::isfinite (d.controller->getParamNormalized (d.level)));
          } },
        { "ProcessContextOfNoNumbers",
          [] (DirectInstance& d)
          {
              ASSERT_NO_FATAL_FAILURE (prepare (d));
              Vst::ProcessContext context {};
              // Every validity flag is set, so the plug-in is told to trust each field that the
              // rows fill with extremes.
              context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
                              | Vst::ProcessContext::kProjectTimeMusicValid | Vst::ProcessContext::kBarPositionValid
                              | Vst::ProcessContext::kCycleValid | Vst::ProcessContext::kSmpteValid;
              const struct
              {
                  double sampleRate, tempo, position;
                  int32 numerator, denominator;
              } contexts[] = { { 0.0, notANumber, notANumber, 0, 0 },
                               { -1.0, -120.0, -1.0e300, -4, -4 },
                               { 48000.0, 1.0e300, 1.0e300, INT32_MAX, INT32_MIN },
                               { 48000.0, 0.0, std::numeric_limits<double>::infinity(), 4, 4 } };
              // Each row replaces the rate, tempo, positions and time signature. The sample
              // position and the frame rate get their extremes in every row.
              for (const auto& c : contexts)
              {
                  context.sampleRate = c.sampleRate;
                  context.tempo = c.tempo;
                  context.projectTimeMusic = c.position;
                  context.barPositionMusic = c.position;
                  context.timeSigNumerator = c.numerator;
                  context.timeSigDenominator = c.denominator;
                  context.projectTimeSamples = INT64_MIN;
                  context.frameRate.framesPerSecond = UINT32_MAX;

                  // A fresh Block per row means finite() judges only this row's output, starting
                  // again from the 0.5 fill.
                  Block block (preparedBlock);
                  block.data.processContext = &context;
                  EXPECT_EQ (process (d, block), kResultTrue);
                  EXPECT_TRUE (block.finite()) << "tempo " << c.tempo << ", position " << c.position;
              }
          } },
    };

    const HostValueCase viewCases[] = {
        { "ViewWithoutItsPointers",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.view, nullptr);
              // Each null pointer argument must be refused with kResultFalse. attached is tried
              // with a null parent and then with a non-null parent and a null type, so the null
              // type alone is refused.
              EXPECT_EQ (view.view->getSize (nullptr), kResultFalse);
              EXPECT_EQ (view.view->onSize (nullptr), kResultFalse);
              EXPECT_EQ (view.view->checkSizeConstraint (nullptr), kResultFalse);
              EXPECT_EQ (view.view->isPlatformTypeSupported (nullptr), kResultFalse);
              EXPECT_EQ (view.view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
              EXPECT_EQ (view.view->attached ((void*) 1, nullptr), kResultFalse);
          } },
        { "ViewSizesPastWhatCanBePainted",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.view, nullptr);
              // before records the starting size so that each refusal can be checked to leave it
              // unchanged.
              const auto before = view.size();

              // The rectangles are: too large; one side too wide; zero area; the full int32 span,
              // whose width INT32_MAX - INT32_MIN = 2^32 - 1 does not fit in int32; and a right
              // edge left of the left edge.
              ViewRect sizes[] = { { 0, 0, 40000, 40000 }, { 0, 0, 16385, 100 }, { 100, 100, 0, 0 }, { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX },
                                   { INT32_MAX, 0, INT32_MIN, 10 } };
              for (auto& size : sizes)
              {
                  // onSize must refuse these sizes rather than clamp them, and sameSize confirms
                  // the size held.
                  EXPECT_EQ (view.view->onSize (&size), kInvalidArgument) << size.left << ", " << size.top << " to " << size.right << ", " << size.bottom;
                  EXPECT_TRUE (sameSize (before, view.size()));
              }

              ViewRect huge { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX };
              EXPECT_EQ (view.view->checkSizeConstraint (&huge), kInvalidArgument);
              ViewRect upsideDown { 0, 0, -10, -10 };
              EXPECT_EQ (view.view->checkSizeConstraint (&upsideDown), kInvalidArgument);

              // A size the editor cannot take comes back within its limits.
              ViewRect large { 0, 0, 30000, 30000 };
              EXPECT_EQ (view.view->checkSizeConstraint (&large), kResultTrue);
              EXPECT_LE (large.getWidth(), 16384);
              EXPECT_GT (large.getWidth(), before.getWidth());

              ViewRect usable { 0, 0, 1200, 900 };
              // 1200 x 900 must be accepted, showing that the refusals above came from the values
              // and not from the view.
              EXPECT_EQ (view.view->onSize (&usable), kResultTrue);
          } },
        { "ScaleFactorsThatAreNoScale",
          [] (DirectInstance& d)
          {
              View view (d);
              ASSERT_NE (view.scale, nullptr);
              const auto before = view.size();

              // Every one of these scales must be refused, and none of them may resize the view.
              for (const auto scale : { 30.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, -1.0f, 0.25f })
              {
                  EXPECT_EQ (view.scale->setContentScaleFactor (scale), kInvalidArgument) << scale;
                  EXPECT_TRUE (sameSize (before, view.size())) << "after a scale of " << scale;
              }

              // A scale of 2.0 is accepted and doubles the width to within 2 pixels; 1.0 must then
              // be accepted too.
              EXPECT_EQ (view.scale->setContentScaleFactor (2.0f), kResultTrue);
              EXPECT_NEAR (view.size().getWidth(), 2 * before.getWidth(), 2);
              EXPECT_EQ (view.scale->setContentScaleFactor (1.0f), kResultTrue);
          } },
    };
}

// caseName makes each case's name the gtest parameter name, so names within an instantiation must
// be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P (Component, Vst3HostValues, ::testing::ValuesIn (componentCases), caseName);
INSTANTIATE_TEST_SUITE_P (View, Vst3HostValues, ::testing::ValuesIn (viewCases), caseName);
