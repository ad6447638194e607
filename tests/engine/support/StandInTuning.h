#pragma once

// The test side of the stand-in tuning libraries (StandInTuning.cpp): their paths, and their
// controls reached through dlsym on the very copy the client loads (same path, same copy).

#include <dlfcn.h>
#include <string>

namespace StandInTuning
{
    /** Every entry point of the service. */
    inline const std::string fullPath = TAVRO_STANDIN_TUNING_FULL_PATH;
    /** No per-channel entry points, no scale name. */
    inline const std::string withoutOptionalPath = TAVRO_STANDIN_TUNING_WITHOUT_OPTIONAL_PATH;
    inline const std::string withoutTablePath = TAVRO_STANDIN_TUNING_WITHOUT_TABLE_PATH;
    inline const std::string withoutRegisterPath = TAVRO_STANDIN_TUNING_WITHOUT_REGISTER_PATH;
    inline const std::string withoutHasMasterPath = TAVRO_STANDIN_TUNING_WITHOUT_HAS_MASTER_PATH;

    /** One stand-in's controls; opening it resets its tables and switches. */
    class Controls
    {
    public:
        explicit Controls (const std::string& path) : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
        {
            find ("StandIn_Reset", reset);
            find ("StandIn_Table", table);
            find ("StandIn_ChannelTable", channelTable);
            find ("StandIn_SetHasMaster", setHasMaster);
            find ("StandIn_UseChannelTable", useChannelTable);
            find ("StandIn_SetFiltered", setFiltered);
            find ("StandIn_Registrations", registrations);
            find ("StandIn_Deregistrations", deregistrations);

            if (isOpen())
                reset();
        }

        ~Controls()
        {
            if (handle != nullptr)
                dlclose (handle);
        }

        Controls (const Controls&) = delete;
        Controls& operator= (const Controls&) = delete;

        /** Whether the library loaded and exports every control. */
        bool isOpen() const
        {
            return handle != nullptr && reset != nullptr && table != nullptr && channelTable != nullptr
                   && setHasMaster != nullptr && useChannelTable != nullptr && setFiltered != nullptr
                   && registrations != nullptr && deregistrations != nullptr;
        }

        void (*reset)() = nullptr;
        /** The tables the library hands out, written in place. */
        double* (*table)() = nullptr;
        double* (*channelTable) (int channel) = nullptr;
        void (*setHasMaster) (bool connected) = nullptr;
        void (*useChannelTable) (int channel, bool use, bool tableExists) = nullptr;
        void (*setFiltered) (int note, int channel, bool perChannelFilter, bool filter) = nullptr;
        int (*registrations)() = nullptr;
        int (*deregistrations)() = nullptr;

    private:
        template <typename Function>
        void find (const char* name, Function& function)
        {
            function = handle != nullptr ? reinterpret_cast<Function> (dlsym (handle, name)) : nullptr;
        }

        void* handle = nullptr;
    };
}
