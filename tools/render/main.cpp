// render: plays the instrument offline and writes its outputs to WAV files.

#include "tools/render/OfflineRenderer.h"
#include "tools/render/RenderCommandLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

using namespace tavro;

int main (int argc, char* argv[])
{
    // The parameter state and its timers need the message manager, as inside a host.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Made first: the command line checks a program number against its programs.
    auto processor = std::make_unique<VEXDrumAudioProcessor>();
    const int numPrograms = processor->getNumPrograms();

    RenderSettings settings;
    bool helpRequested = false;
    const auto parsed = RenderCommandLine::parse (args, settings, helpRequested, numPrograms);

    if (helpRequested)
    {
        std::cout << RenderCommandLine::usage (numPrograms);
        return 0;
    }

    if (parsed.failed())
    {
        std::cerr << "render: " << parsed.getErrorMessage() << "\nTry 'render --help'.\n";
        return 2;
    }

    OfflineRenderer renderer (settings, std::move (processor));

    if (const auto loaded = renderer.load(); loaded.failed())
    {
        std::cerr << "render: " << loaded.getErrorMessage() << "\n";
        return 1;
    }

    RenderReport report;

    if (const auto rendered = renderer.render (report); rendered.failed())
    {
        std::cerr << "render: " << rendered.getErrorMessage() << "\n";
        return 1;
    }

    std::cout << report.toText();
    return 0;
}
