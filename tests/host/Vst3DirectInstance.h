#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The SDK's own host application and attribute list, compiled into JUCE's hosting; before
// JUCE's header, which undefines the SDK's macros that this one needs.
#include <public.sdk/source/vst/hosting/hostclasses.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <functional>
#include <optional>
#include <string>

/** The built VST3's objects as a host gets them from the module's C entry point, with no JUCE
    hosting in between: each call reaches the wrapper as a host makes it. The module must be
    loaded already (Vst3HostedState::makeInstance loads it). Message thread. */
namespace Vst3Direct
{
    /** The plug-in's module path, for PluginAllocationFaults. */
    extern const juce::String pluginModule;

    /** The plug-in's factory from GetPluginFactory; the caller releases it. */
    Steinberg::IPluginFactory* pluginFactory();

    /** The class id of the plug-in's audio component, or empty. */
    std::string componentClassId (Steinberg::IPluginFactory& factory);

    /** The plug-in's component and controller made through its factory, initialised and
        connected as a host does it. */
    class DirectInstance
    {
    public:
        DirectInstance();
        ~DirectInstance();

        bool ready() const;

        /** The controller's description of the parameter with this title, or this id. */
        std::optional<Steinberg::Vst::ParameterInfo> parameterTitled (const juce::String& title) const;
        std::optional<Steinberg::Vst::ParameterInfo> parameterWithId (Steinberg::Vst::ParamID id) const;

        static juce::String text (const Steinberg::Vst::TChar* chars);
        static void copy (const juce::String& source, Steinberg::Vst::String128 dest);

        Steinberg::Vst::HostApplication host;  // outlives the plug-in's objects, which keep it
        Steinberg::IPluginFactory* factory = nullptr;
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
        Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> controllerUnits, componentUnits;
        Steinberg::FUnknownPtr<Steinberg::Vst::ChannelContext::IInfoListener> trackInfo;
        Steinberg::Vst::ParamID level = Steinberg::Vst::kNoParamId, program = Steinberg::Vst::kNoParamId;
        Steinberg::Vst::ProgramListID programList = Steinberg::Vst::kNoProgramListId;
        juce::String programName;

    private:
        std::optional<Steinberg::Vst::ParameterInfo> parameterWhere (const std::function<bool (const Steinberg::Vst::ParameterInfo&)>& matches) const;
    };
}
