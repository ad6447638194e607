// The plug-in window at its first size, 1069 x 802: opening it (construction to the first
// full picture) and one full repaint, with the window's own painting and its children apart;
// one 40 ms timer tick while all six tracks move on a step, alone and with the painting of
// what it marked; the rebuild of the step grid's value views.

#include "bench/BenchSupport.h"
#include "editor/PluginEditor.h"
#include "support/RepaintRecorder.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Construction, then everything painted once, as a host shows a new window. The texture
        is decoded by the first window only (the image cache keeps it), so `cold` drops the
        cache before each opening. */
    void openWindow (benchmark::State& state, bool cold)
    {
        VEXDrumAudioProcessor processor;

        for (auto _ : state)
        {
            if (cold)
            {
                state.PauseTiming();
                juce::ImageCache::releaseUnusedImages();
                state.ResumeTiming();
            }

            auto editor = std::make_unique<VEXDrumAudioProcessorEditor> (processor);
            auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            benchmark::DoNotOptimize (image);

            state.PauseTiming();
            editor.reset();
            image = {};
            state.ResumeTiming();
        }
    }

    void editorOpening (benchmark::State& state)
    {
        openWindow (state, false);
    }
    void editorOpeningCold (benchmark::State& state)
    {
        openWindow (state, true);
    }

    /** One repaint of the whole window into an image of its size: `withChildren` false paints
        the window's own drawing (panels, numbers, separators, captions) alone. */
    void repaint (benchmark::State& state, bool withChildren)
    {
        VEXDrumAudioProcessor processor;
        VEXDrumAudioProcessorEditor editor (processor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the first view selection

        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            if (withChildren)
                editor.paintEntireComponent (g, true);
            else
                editor.paint (g);
            benchmark::ClobberMemory();
        }
    }

    void editorFullRepaint (benchmark::State& state)
    {
        repaint (state, true);
    }
    void editorOwnPainting (benchmark::State& state)
    {
        repaint (state, false);
    }

    /** A window whose first view has been built and whose first flags are consumed. */
    struct SettledWindow
    {
        SettledWindow()
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            editor.timerCallback();
        }

        VEXDrumAudioProcessor processor;
        VEXDrumAudioProcessorEditor editor { processor };
    };

    /** One tick after each track's published step moved on, as while all six tracks play.
        `paint` adds the painting of what the tick marked, clipped as a host's window
        repaints it. */
    void timerTick (benchmark::State& state, bool paint)
    {
        SettledWindow window;
        auto& editor = window.editor;
        auto* recorder = new tavro::RepaintRecorder (editor);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        int step = 0;

        for (auto _ : state)
        {
            step = (step + 1) % VEXDrumAudioProcessor::numSteps;
            for (auto& published : window.processor.trackActiveStep)
                published.store (step);

            recorder->clear();
            editor.timerCallback();

            if (paint)
            {
                juce::Graphics g (image);
                g.reduceClipRegion (recorder->areas);
                editor.paintEntireComponent (g, true);
            }
            benchmark::ClobberMemory();
        }

        state.counters["areas"] = (double) recorder->areas.getNumRectangles();
        recorder->detach();
    }

    void editorTimerTick (benchmark::State& state)
    {
        timerTick (state, false);
    }
    void editorTimerTickWithPainting (benchmark::State& state)
    {
        timerTick (state, true);
    }

    /** The rebuild of all six tracks' value views: 96 bars, dice and clear bindings made
        anew (288). Alternates between two value views, or between "Gates" and "Delay". */
    void viewRebuild (benchmark::State& state, int firstId, int secondId)
    {
        SettledWindow window;
        auto& editor = window.editor;
        bool first = true;

        for (auto _ : state)
        {
            editor.modulationViewBox.setSelectedId (first ? firstId : secondId, juce::dontSendNotification);
            editor.changeModulationView();
            first = ! first;
            benchmark::ClobberMemory();
        }
    }

    void editorValueViewRebuild (benchmark::State& state)
    {
        viewRebuild (state, 4, 5);  // "Level", "Pan"
    }
    void editorGatesDelaySwitch (benchmark::State& state)
    {
        viewRebuild (state, 1, 2);
    }
} // namespace

BENCHMARK (editorOpening)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorOpeningCold)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorFullRepaint)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorOwnPainting)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorTimerTick)->Unit (benchmark::kMicrosecond)->UseRealTime();
BENCHMARK (editorTimerTickWithPainting)->Unit (benchmark::kMicrosecond)->UseRealTime();
BENCHMARK (editorValueViewRebuild)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorGatesDelaySwitch)->Unit (benchmark::kMillisecond)->UseRealTime();
