// Clear and paste of patterns and tracks (store objects only, notified as the editor's
// bindings need) and clear, copy and paste of a voice (host parameters, the host told of
// every change in clipboard order).

#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace tavro::StateTest;
namespace Ids = tavro::ParameterIds;

namespace
{
    // Number of values each step carries; every per-step loop below runs over 0 to numValues - 1,
    // and stepNode indexes ParameterSet::parameterStrs over the same range.
    constexpr int numValues = ParameterSet::numStepValues;

    /** Every store object of one pattern and track, in the order a track node holds them. */
    std::vector<juce::RangedAudioParameter*> sliceObjects (VEXDrumAudioProcessor& p, int pattern, int track)
    {
        const auto& store = p.patternStore;
        std::vector<juce::RangedAudioParameter*> objects { &store.mask (pattern, track), &store.speed (pattern, track),
                                                           &store.length (pattern, track) };

        // Each track holds 16 steps; this count is repeated in every clipboard builder and test
        // loop in this file.
        for (int s = 0; s < 16; ++s)
        {
            for (int i = 0; i < numValues; ++i)
                objects.push_back (&store.stepValue (pattern, track, s, i));
            objects.push_back (&store.time (pattern, track, s));
            objects.push_back (&store.skip (pattern, track, s));
        }

        return objects;
    }

    // Values come in sliceObjects order, so two slices of different patterns or tracks compare
    // element by element with EXPECT_EQ.
    std::vector<float> sliceValues (VEXDrumAudioProcessor& p, int pattern, int track)
    {
        std::vector<float> values;
        for (auto* o : sliceObjects (p, pattern, track))
            values.push_back (o->getValue());
        return values;
    }

    /** A step node as the editor's copy writes it: eleven step values, then Time and Skip. */
    juce::ValueTree stepNode (VEXDrumAudioProcessor& p, int pattern, int track, int step)
    {
        const auto& store = p.patternStore;
        // Step nodes are named with a 1-based number: step 0 becomes "step1" and step 15 becomes
        // "step16".
        juce::ValueTree node ("step" + juce::String (step + 1));

        for (int i = 0; i < numValues; ++i)
            node.setProperty (ParameterSet::parameterStrs[i], (double) store.stepValue (pattern, track, step, i).getValue(), nullptr);

        node.setProperty ("Time", (double) store.time (pattern, track, step).getValue(), nullptr);
        node.setProperty ("Skip", (double) store.skip (pattern, track, step).getValue(), nullptr);
        return node;
    }

    /** The mask, "trackspeed" and "tracklength" of a track node, as the editor's copy writes them. */
    void setTrackProperties (juce::ValueTree& node, const juce::String& maskName, VEXDrumAudioProcessor& p, int pattern, int track)
    {
        const auto& store = p.patternStore;
        node.setProperty (maskName, (double) store.mask (pattern, track).getValue(), nullptr);
        node.setProperty ("trackspeed", (double) store.speed (pattern, track).getValue(), nullptr);
        node.setProperty ("tracklength", (double) store.length (pattern, track).getValue(), nullptr);
    }

    /** The pattern clipboard of the editor's pattern copy. */
    juce::ValueTree patternClipboard (VEXDrumAudioProcessor& p, int pattern)
    {
        // Root "clipboard" with six children "track1" to "track6"; each carries its track
        // properties and its 16 step nodes in step order.
        juce::ValueTree clip ("clipboard");

        for (int t = 0; t < 6; ++t)
        {
            juce::ValueTree track ("track" + juce::String (t + 1));
            setTrackProperties (track, "mask" + juce::String (t + 1), p, pattern, t);

            for (int s = 0; s < 16; ++s)
                track.appendChild (stepNode (p, pattern, t, s), nullptr);

            clip.appendChild (track, nullptr);
        }

        return clip;
    }

    /** The track clipboard of the editor's track copy. */
    juce::ValueTree trackClipboard (VEXDrumAudioProcessor& p, int pattern, int track)
    {
        // A track clipboard has no track child: the mask, speed and length properties and the step
        // nodes sit directly on the root.
        juce::ValueTree clip ("clipboard");
        setTrackProperties (clip, "mask", p, pattern, track);

        for (int s = 0; s < 16; ++s)
            clip.appendChild (stepNode (p, pattern, track, s), nullptr);

        return clip;
    }

    // The order here is the clipboard order the voice tests check. Each entry starts with a blank
    // that Ids::voice appends after the lane, and VoiceCopiedFromLane2AndPastedIntoLane5 drops
    // that blank to get the clipboard property name.
    const char* const voiceSuffixes[] = { " LEVEL", " PAN", " FREQUENCY START", " FREQUENCY END", " RATIO", " WAVE",
                                          " FEEDBACK", " RELEASE1", " RELEASE2", " SPEED", " ALGO" };

    /** Host parameter indices of a lane's voice in clipboard order. */
    std::vector<int> voiceIndices (VEXDrumAudioProcessor& p, int lane)
    {
        std::vector<int> indices;
        for (auto* suffix : voiceSuffixes)
            indices.push_back (hostParameter (p, Ids::voice (lane, suffix)).getParameterIndex());
        return indices;
    }

    class PatternOperations : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fixed seed makes every run see the same randomised state. Setting each store
            // object that landed on exactly 0 to 0.5 lets a clear, which writes 0, be told apart
            // from a value that was left alone.
            juce::Random random (77);
            randomise (*proc, random);

            // Away from every value a clear or a paste from nothing would give.
            for (auto* o : storeObjects (*proc))
                if (o->getValue() == 0.0f)
                    o->setValue (0.5f);
        }

        // gtest builds a new fixture for each test, so every test starts from its own processor.
        std::unique_ptr<VEXDrumAudioProcessor> proc = makeProcessor();
    };
}

// Pattern index 9 is the store's tenth pattern; its parameter IDs start with "P10T", as the loop
// at the end relies on.
TEST_F (PatternOperations, InitPatternClearsAllButTimeAndSkip)
{
    constexpr int pattern = 9;
    const auto& store = proc->patternStore;
    const auto storeBefore = storeValues (*proc);

    std::vector<std::unique_ptr<NotificationCounter>> masks, speeds, lengths, steps;
    for (int t = 0; t < 6; ++t)
    {
        masks.push_back (std::make_unique<NotificationCounter> (store.mask (pattern, t)));
        speeds.push_back (std::make_unique<NotificationCounter> (store.speed (pattern, t)));
        lengths.push_back (std::make_unique<NotificationCounter> (store.length (pattern, t)));
        // One step value and one Time object are watched for each track. Their counts must stay 0,
        // because the clear writes step values without notifying anyone and leaves Time alone.
        steps.push_back (std::make_unique<NotificationCounter> (store.stepValue (pattern, t, 0, 3)));
        steps.push_back (std::make_unique<NotificationCounter> (store.time (pattern, t, 3)));
    }

    proc->initPattern (pattern);

    for (int t = 0; t < 6; ++t)
    {
        EXPECT_EQ (intValue (store.mask (pattern, t)), 0);
        EXPECT_EQ (intValue (store.speed (pattern, t)), 7);
        EXPECT_EQ (intValue (store.length (pattern, t)), 8);

        // Counters record normalised values, so intValue 0, 7 and 8 show up here as 0.0, 0.7 and
        // 0.5. Each one is notified exactly once per track.
        EXPECT_EQ (masks[(size_t) t]->values, std::vector<float> { 0.0f });
        EXPECT_EQ (speeds[(size_t) t]->values, std::vector<float> { 0.7f });
        EXPECT_EQ (lengths[(size_t) t]->values, std::vector<float> { 0.5f });
    }

    // Covers both kinds of watched step object, cleared step values and kept Time, for all six
    // tracks.
    for (auto& c : steps)
        EXPECT_EQ (c->count, 0);

    // Step values of the pattern become 0; Time, Skip and every other pattern keep theirs.
    const auto objects = storeObjects (*proc);

    for (size_t i = 0; i < objects.size(); ++i)
    {
        const auto* o = objects[i];
        // Matches by address against every step value of the pattern, 6 × 16 × numValues objects,
        // so no parameter ID parsing is needed.
        const bool inPatternSteps = [&]
        {
            for (int t = 0; t < 6; ++t)
                for (int s = 0; s < 16; ++s)
                    for (int v = 0; v < numValues; ++v)
                        if (&store.stepValue (pattern, t, s, v) == o)
                            return true;
            return false;
        }();

        // Mask, speed and length of this pattern were checked above with their new values, so they
        // are skipped here rather than compared with storeBefore.
        if (inPatternSteps)
            ASSERT_EQ (o->getValue(), 0.0f) << o->paramID;
        else if (o->paramID.startsWith ("P10T") && (o->paramID.endsWith ("mask") || o->paramID.endsWith ("speed") || o->paramID.endsWith ("length")))
            continue;
        else
            ASSERT_EQ (o->getValue(), storeBefore[i]) << o->paramID;
    }
}

TEST_F (PatternOperations, PatternClipboardPastedIntoAnotherPatternReproducesIt)
{
    // Target pattern index 11 has IDs starting with "P12T"; the check at the end leaves those out.
    constexpr int from = 2, to = 11;
    auto clip = patternClipboard (*proc, from);

    std::vector<float> source;
    for (int t = 0; t < 6; ++t)
        for (auto v : sliceValues (*proc, from, t))
            source.push_back (v);

    std::vector<std::unique_ptr<NotificationCounter>> counters;
    for (int t = 0; t < 6; ++t)
        for (auto* o : sliceObjects (*proc, to, t))
            counters.push_back (std::make_unique<NotificationCounter> (*o));

    const auto storeBefore = storeValues (*proc);
    proc->loadPattern (to, clip);

    std::vector<float> pasted;
    for (int t = 0; t < 6; ++t)
        for (auto v : sliceValues (*proc, to, t))
            pasted.push_back (v);

    EXPECT_EQ (pasted, source);

    // The paste writes the target pattern's store objects without notifying anyone, unlike
    // initPattern, which notifies mask, speed and length.
    for (auto& c : counters)
        ASSERT_EQ (c->count, 0) << "a paste notifies nobody";

    // Nothing outside the target pattern moved.
    const auto objects = storeObjects (*proc);
    for (size_t i = 0; i < objects.size(); ++i)
        if (! objects[i]->paramID.startsWith ("P12T"))
        {
            ASSERT_EQ (objects[i]->getValue(), storeBefore[i]) << objects[i]->paramID;
        }
}

TEST_F (PatternOperations, TheStoreWritesTheClipboardsAsTheEditorCopiesThem)
{
    // The editor's pattern and track copies write through the store: the same bytes as the
    // formats written out by hand above.
    juce::ValueTree pattern ("clipboard");
    // writePattern and writeTrack must produce trees that serialise to exactly the bytes of the
    // hand-built clipboards, down to the property order and the double type.
    proc->patternStore.writePattern (3, pattern);
    EXPECT_TRUE (sameBytes (toBlob (pattern), toBlob (patternClipboard (*proc, 3))));

    juce::ValueTree track ("clipboard");
    proc->patternStore.writeTrack (3, 2, track, "mask");
    EXPECT_TRUE (sameBytes (toBlob (track), toBlob (trackClipboard (*proc, 3, 2))));

    // And what it writes, it reads back into another place unchanged.
    proc->patternStore.readTrack (10, 4, track, "mask");
    EXPECT_EQ (sliceValues (*proc, 10, 4), sliceValues (*proc, 3, 2));
}

TEST_F (PatternOperations, MaskNamesOfPatternAndTrackClipboards)
{
    // A pattern clipboard's track n carries "mask" + n; a bare "mask" there is not read.
    auto clip = patternClipboard (*proc, 0);
    // Track 3 loses "mask3" and gets only a bare "mask". It must read as if absent, giving 0, the
    // lowest value that PasteFromAnInvalidTreeSetsEverythingToItsLowest shows for a missing mask.
    auto track3 = clip.getChildWithName ("track3");
    track3.removeProperty ("mask3", nullptr);
    track3.setProperty ("mask", 1.0, nullptr);
    // Track 1's "mask1" of 0.25 must win over its bare "mask" of 1.0; 0.25 gives intValue 16384,
    // and 0.5 below gives 32768.
    clip.getChildWithName ("track1").setProperty ("mask1", 0.25, nullptr);
    clip.getChildWithName ("track1").setProperty ("mask", 1.0, nullptr);

    const auto& store = proc->patternStore;
    proc->loadPattern (5, clip);
    EXPECT_EQ (intValue (store.mask (5, 2)), 0);
    EXPECT_EQ (intValue (store.mask (5, 0)), 16384);

    // A track clipboard carries a bare "mask" on its root; "mask" + n there is not read.
    selectActivePattern (*proc, 6);
    auto trackClip = trackClipboard (*proc, 0, 0);
    trackClip.setProperty ("mask", 0.5, nullptr);
    trackClip.setProperty ("mask2", 1.0, nullptr);
    proc->loadTrack (1, trackClip);
    EXPECT_EQ (intValue (store.mask (6, 1)), 32768);

    // Without the bare "mask", the remaining "mask2" is ignored and the mask falls to 0.
    trackClip.removeProperty ("mask", nullptr);
    proc->loadTrack (1, trackClip);
    EXPECT_EQ (intValue (store.mask (6, 1)), 0);
}

TEST_F (PatternOperations, TrackClipboardPastesIntoTheActivePatternOnly)
{
    // The source is pattern 13, track 5 and the target is the active pattern 4, track 2, whose IDs
    // start with "P5T3", the only prefix allowed to change.
    selectActivePattern (*proc, 4);
    auto clip = trackClipboard (*proc, 13, 5);
    const auto source = sliceValues (*proc, 13, 5);
    const auto storeBefore = storeValues (*proc);

    proc->loadTrack (2, clip);

    EXPECT_EQ (sliceValues (*proc, 4, 2), source);

    const auto objects = storeObjects (*proc);
    for (size_t i = 0; i < objects.size(); ++i)
        if (! objects[i]->paramID.startsWith ("P5T3"))
        {
            ASSERT_EQ (objects[i]->getValue(), storeBefore[i]) << objects[i]->paramID;
        }
}

TEST_F (PatternOperations, InitTrackClearsOneTrackOfTheActivePattern)
{
    selectActivePattern (*proc, 8);
    const auto& store = proc->patternStore;
    const auto timeBefore = store.time (8, 3, 7).getValue();
    // Only speed is watched: a track clear must notify it once with 0.7, the same as initPattern
    // does.
    NotificationCounter speed (store.speed (8, 3));

    proc->initTrack (3);

    EXPECT_EQ (intValue (store.mask (8, 3)), 0);
    EXPECT_EQ (intValue (store.speed (8, 3)), 7);
    EXPECT_EQ (intValue (store.length (8, 3)), 8);
    EXPECT_EQ (store.stepValue (8, 3, 15, 10).getValue(), 0.0f);
    EXPECT_EQ (store.time (8, 3, 7).getValue(), timeBefore);
    EXPECT_EQ (speed.values, std::vector<float> { 0.7f });
    // This holds because SetUp moved every zero store value to 0.5.
    EXPECT_NE (store.stepValue (8, 2, 0, 0).getValue(), 0.0f) << "the track beside it keeps its values";
}

TEST_F (PatternOperations, TrackOperationsWithNoActivePatternChangeNothing)
{
    proc->activePattern.store (-1);  // as a program change leaves it until its state is loaded
    const auto storeBefore = storeValues (*proc);
    auto clip = trackClipboard (*proc, 1, 1);
    // A default-constructed ValueTree is invalid; with no active pattern, even this paste, which
    // elsewhere resets a track to its lowest values, must change nothing.
    juce::ValueTree invalid;

    std::vector<std::unique_ptr<NotificationCounter>> counters;
    // Only mask, speed and length are watched, because those are the objects that init operations
    // notify.
    for (auto* o : storeObjects (*proc))
        if (o->paramID.endsWith ("mask") || o->paramID.endsWith ("speed") || o->paramID.endsWith ("length"))
            counters.push_back (std::make_unique<NotificationCounter> (*o));

    for (int t = 0; t < 6; ++t)
    {
        proc->initTrack (t);
        proc->loadTrack (t, clip);
        proc->loadTrack (t, invalid);
    }

    EXPECT_EQ (storeValues (*proc), storeBefore);
    for (auto& c : counters)
        ASSERT_EQ (c->count, 0);
}

TEST_F (PatternOperations, PasteFromAnInvalidTreeSetsEverythingToItsLowest)
{
    juce::ValueTree invalid;
    // An invalid tree pastes every object of the pattern at its lowest value, including Time and
    // Skip, whose values the slice includes.
    proc->loadPattern (5, invalid);

    selectActivePattern (*proc, 0);
    juce::ValueTree empty ("clipboard");
    proc->loadTrack (4, empty);

    // Three tracks of the pattern pasted from the invalid tree, and the track pasted from the
    // empty clipboard into active pattern 0.
    for (auto [pattern, track] : { std::pair { 5, 0 }, { 5, 3 }, { 5, 5 }, { 0, 4 } })
    {
        EXPECT_EQ (intValue (proc->patternStore.mask (pattern, track)), 0);
        EXPECT_EQ (intValue (proc->patternStore.speed (pattern, track)), 1);
        EXPECT_EQ (intValue (proc->patternStore.length (pattern, track)), 1);

        for (auto v : sliceValues (*proc, pattern, track))
            ASSERT_EQ (v, 0.0f) << "pattern " << pattern << " track " << track;
    }

    const auto lane3 = voiceIndices (*proc, 3);
    // Voice 2 is Ids lane 3; all eleven clipboard parameters must go to normalised 0.
    proc->loadVoice (2, invalid);
    for (auto index : lane3)
        EXPECT_EQ (proc->getParameters()[index]->getValue(), 0.0f) << proc->getParameters()[index]->getName (100);
}

TEST_F (PatternOperations, VoiceCopiedFromLane2AndPastedIntoLane5)
{
    auto& toggle5 = hostParameter (*proc, Ids::voice (5, " TOGGLE"));
    auto& solo5 = hostParameter (*proc, Ids::voice (5, " SOLO"));
    // Toggle and Solo are set away from whatever a paste could carry, so the checks at the end
    // show that the paste leaves them alone.
    toggle5.setValueNotifyingHost (0.0f);
    solo5.setValueNotifyingHost (1.0f);

    juce::ValueTree clip ("clipboard");
    // Copies Ids lane 2.
    proc->saveVoice (1, clip);

    // The clipboard holds exactly the eleven voiceSuffixes parameters as double properties and has
    // no children; Toggle and Solo are not included.
    ASSERT_EQ (clip.getNumProperties(), 11);
    EXPECT_EQ (clip.getNumChildren(), 0);
    for (int i = 0; i < 11; ++i)
    {
        // Dropping the leading blank turns " LEVEL" into "LEVEL", the property name.
        const auto name = juce::String (voiceSuffixes[i]).substring (1);
        EXPECT_EQ (clip.getPropertyName (i).toString(), name) << "clipboard order";
        EXPECT_TRUE (clip[name].isDouble()) << name;
        EXPECT_EQ ((double) clip[name], (double) hostParameter (*proc, Ids::voice (2, voiceSuffixes[i])).getValue()) << name;
    }

    HostRecorder host (*proc);
    // Pastes into Ids lane 5; the recorder captures the host parameter index of each change in the
    // order it happens.
    proc->loadVoice (4, clip);

    EXPECT_EQ (host.indices, voiceIndices (*proc, 5)) << "eleven changes, LEVEL first and ALGO last";
    for (auto* suffix : voiceSuffixes)
        EXPECT_EQ (hostParameter (*proc, Ids::voice (5, suffix)).getValue(),
                   hostParameter (*proc, Ids::voice (2, suffix)).getValue()) << suffix;

    // Toggle and Solo keep the values set above because the clipboard never carries them.
    EXPECT_EQ (toggle5.getValue(), 0.0f);
    EXPECT_EQ (solo5.getValue(), 1.0f);
}

TEST_F (PatternOperations, InitVoiceSetsDefaultsAndLeavesToggleAndSolo)
{
    auto& toggle = hostParameter (*proc, Ids::voice (4, " TOGGLE"));
    auto& solo = hostParameter (*proc, Ids::voice (4, " SOLO"));
    toggle.setValueNotifyingHost (0.0f);
    solo.setValueNotifyingHost (1.0f);

    HostRecorder host (*proc);
    // initVoice (3) resets Ids lane 4, notifying the host in clipboard order like a paste does.
    proc->initVoice (3);

    EXPECT_EQ (host.indices, voiceIndices (*proc, 4));
    for (auto* suffix : voiceSuffixes)
    {
        auto& param = hostParameter (*proc, Ids::voice (4, suffix));
        // EXPECT_FLOAT_EQ allows a few units in the last place between the reset value and
        // getDefaultValue.
        EXPECT_FLOAT_EQ (param.getValue(), param.getDefaultValue()) << suffix;
    }

    EXPECT_EQ (toggle.getValue(), 0.0f);
    EXPECT_EQ (solo.getValue(), 1.0f);
}
