#include "editor/EditorFactory.h"
#include "engine/PluginProcessor.h"

// The plug-in target's only glue between the engine and the window: the engine itself never
// includes the editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    VEXDrumAudioProcessor::editorFactory = tavro::createEditorWindow;
    return new VEXDrumAudioProcessor();
}
