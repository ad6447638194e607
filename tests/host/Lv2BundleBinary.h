#pragma once

// The built LV2 bundle's binary, loaded with dlopen into a (child) process of a bare host
// test, and the plug-in and UI it describes.

#include "lv2/core/lv2.h"
#include "lv2/ui/ui.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Lv2BundleBinary
{
    /** Ends the child: the parent's death test sees the exit code and this on stderr. */
    [[noreturn]] inline void failChild (const std::string& message)
    {
        std::fprintf (stderr, "FAILED: %s\n", message.c_str());
        std::fflush (stderr);
        std::_Exit (1);
    }

    /** The binary, kept loaded for the rest of the process. */
    struct Loaded
    {
        std::string bundlePath;
        void* library = nullptr;
        const LV2_Descriptor* (*pluginEntry) (uint32_t) = nullptr;
        const LV2UI_Descriptor* (*uiEntry) (uint32_t) = nullptr;
        const LV2_Descriptor* plugin = nullptr;
        const LV2UI_Descriptor* ui = nullptr;
    };

    /** Loads TAVRO_LV2_BUNDLE's binary; ends the child when it has no plug-in or no UI. */
    inline Loaded load()
    {
        Loaded loaded;
        loaded.bundlePath = std::string (TAVRO_LV2_BUNDLE) + "/";

        std::string binary;
        for (const auto& entry : std::filesystem::directory_iterator (TAVRO_LV2_BUNDLE))
            if (entry.path().extension() == ".so")
                binary = entry.path().string();

        loaded.library = dlopen (binary.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (loaded.library == nullptr)
            failChild ("cannot load the bundle's binary " + binary + ": " + dlerror());

        loaded.pluginEntry = (const LV2_Descriptor* (*) (uint32_t)) dlsym (loaded.library, "lv2_descriptor");
        loaded.uiEntry = (const LV2UI_Descriptor* (*) (uint32_t)) dlsym (loaded.library, "lv2ui_descriptor");
        if (loaded.pluginEntry == nullptr || loaded.uiEntry == nullptr)
            failChild ("the bundle's binary has no lv2_descriptor or lv2ui_descriptor");

        loaded.plugin = loaded.pluginEntry (0);
        loaded.ui = loaded.uiEntry (0);
        if (loaded.plugin == nullptr || loaded.ui == nullptr)
            failChild ("the bundle's binary describes no plug-in or no UI");

        return loaded;
    }
} // namespace Lv2BundleBinary
