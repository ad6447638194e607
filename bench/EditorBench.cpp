// The plug-in window at its first size, 1069 x 802: opening it (construction to the first
// full picture) and one full repaint, with the window's own painting and its children apart.

#include "bench/BenchSupport.h"
#include "editor/PluginEditor.h"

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
} // namespace

BENCHMARK (editorOpening)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorOpeningCold)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorFullRepaint)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (editorOwnPainting)->Unit (benchmark::kMillisecond)->UseRealTime();
