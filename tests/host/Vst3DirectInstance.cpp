/*
 * Reaches the already-loaded VST3 binary through dlopen with RTLD_NOLOAD, takes its factory from
 * GetPluginFactory, and builds a component and controller the way a host does: create, initialise
 * with the shared HostApplication, then connect each to the other. The constructor stops at the
 * first step that fails, leaving later members at their defaults, so ready() is the check callers
 * use. The destructor undoes the steps: it disconnects, drops the queried interfaces, terminates
 * and releases the controller then the component, and releases the factory.
 */
#include "Vst3DirectInstance.h"

#include <dlfcn.h>

#include <cstring>

namespace Vst3Direct
{
    using namespace Steinberg;

    const juce::String pluginModule { TAVRO_VST3_BUNDLE };

    IPluginFactory* pluginFactory()
    {
        // Takes the first .so found anywhere under Contents, searched recursively.
        const auto binaries = juce::File (pluginModule).getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
        if (binaries.isEmpty())
            return nullptr;

        // RTLD_NOLOAD returns null unless the binary is already loaded, so this never loads it.
        void* module = dlopen (binaries.getFirst().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return nullptr;

        using GetFactory = IPluginFactory* (PLUGIN_API*)();
        const auto getFactory = reinterpret_cast<GetFactory> (dlsym (module, "GetPluginFactory"));
        dlclose (module);  // the module stays loaded for the instances that use it
        return getFactory != nullptr ? getFactory() : nullptr;
    }

    std::string componentClassId (IPluginFactory& factory)
    {
        // The first class in the audio-effect category is taken as the component.
        for (int32 i = 0; i < factory.countClasses(); ++i)
        {
            PClassInfo info;
            // cid is a fixed 16-byte array that may hold zero bytes, so its whole size is copied
            // rather than read up to a terminator.
            if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                return std::string (info.cid, sizeof (info.cid));
        }
        return {};
    }

    DirectInstance::DirectInstance()
    {
        factory = pluginFactory();
        if (factory == nullptr)
            return;

        const auto classId = componentClassId (*factory);
        // Short-circuits: createInstance is not tried on an empty id, nor initialize on a
        // component that was not made.
        if (classId.empty() || factory->createInstance (classId.data(), Vst::IComponent::iid, (void**) &component) != kResultOk
            || component->initialize (&host) != kResultOk)
            return;

        TUID controllerId;
        if (component->getControllerClassId (controllerId) != kResultOk
            || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
            || controller->initialize (&host) != kResultOk)
            return;

        // Each FUnknownPtr queries its object for the interface and stays null if it is not
        // offered.
        componentConnection = FUnknownPtr<Vst::IConnectionPoint> (component);
        controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controller);
        if (componentConnection == nullptr || controllerConnection == nullptr)
            return;

        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);

        controllerUnits = FUnknownPtr<Vst::IUnitInfo> (controller);
        componentUnits = FUnknownPtr<Vst::IUnitInfo> (component);
        trackInfo = FUnknownPtr<Vst::ChannelContext::IInfoListener> (controller);

        if (const auto info = parameterTitled ("Voice 1 Level"))
            level = info->id;
        // The first parameter flagged as a program change is taken as the program parameter.
        if (const auto info = parameterWhere ([] (const auto& i) { return (i.flags & Vst::ParameterInfo::kIsProgramChange) != 0; }))
            program = info->id;

        Vst::ProgramListInfo programs {};
        if (controllerUnits != nullptr && controllerUnits->getProgramListInfo (0, programs) == kResultOk)
            programList = programs.id;

        Vst::String128 name {};
        // Program 3 of the list at index 0; ready() needs its name to be nonempty.
        if (controllerUnits != nullptr && controllerUnits->getProgramName (programList, 3, name) == kResultOk)
            programName = text (name);
    }

    DirectInstance::~DirectInstance()
    {
        if (componentConnection != nullptr && controllerConnection != nullptr)
        {
            controllerConnection->disconnect (componentConnection);
            componentConnection->disconnect (controllerConnection);
        }

        // The queried interfaces let go of their references before the objects are terminated and
        // released.
        componentConnection = nullptr;
        controllerConnection = nullptr;
        controllerUnits = nullptr;
        componentUnits = nullptr;
        trackInfo = nullptr;

        for (auto* part : { (FUnknown*) controller, (FUnknown*) component })
        {
            // terminate runs only where the object offers IPluginBase; release still runs for any
            // non-null object.
            if (FUnknownPtr<IPluginBase> base (part); base != nullptr)
                base->terminate();
            if (part != nullptr)
                part->release();
        }

        if (factory != nullptr)
            factory->release();
    }

    bool DirectInstance::ready() const
    {
        return controllerUnits != nullptr && componentUnits != nullptr && trackInfo != nullptr && level != Vst::kNoParamId
            && program != Vst::kNoParamId && programName.isNotEmpty();
    }

    std::optional<Vst::ParameterInfo> DirectInstance::parameterTitled (const juce::String& title) const
    {
        return parameterWhere ([&] (const auto& info) { return text (info.title) == title; });
    }

    std::optional<Vst::ParameterInfo> DirectInstance::parameterWithId (Vst::ParamID id) const
    {
        return parameterWhere ([&] (const auto& info) { return info.id == id; });
    }

    std::optional<Vst::ParameterInfo> DirectInstance::parameterWhere (const std::function<bool (const Vst::ParameterInfo&)>& matches) const
    {
        // Only infos answered with kResultTrue are tested; a null controller gives nullopt.
        for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info {};
            if (controller->getParameterInfo (i, info) == kResultTrue && matches (info))
                return info;
        }

        return std::nullopt;
    }

    juce::String DirectInstance::text (const Vst::TChar* chars)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (chars)));
    }

    // The limit is in bytes: a String128 holds 128 UTF-16 units, terminator included.
    void DirectInstance::copy (const juce::String& source, Vst::String128 dest) { source.copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (dest), sizeof (Vst::String128)); }
}
