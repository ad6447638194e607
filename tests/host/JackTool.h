#pragma once

// What the JACK tools of the jalv check share: a client of the running server, and a life
// that lasts until the script stops it.

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace JackTool
{
    /** A client named `name` of the running server (none is started), or null after saying why. */
    inline jack_client_t* open (const char* name, const char* tool)
    {
        jack_status_t status {};
        jack_client_t* client = jack_client_open (name, JackNoStartServer, &status);

        if (client == nullptr)
            std::fprintf (stderr, "%s: no JACK server (status 0x%x)\n", tool, (unsigned) status);

        return client;
    }

    /** Returns once SIGTERM or SIGINT arrives. */
    inline void waitUntilStopped()
    {
        static std::atomic<bool> stopRequested { false };
        std::signal (SIGTERM, [] (int) { stopRequested = true; });
        std::signal (SIGINT, [] (int) { stopRequested = true; });

        while (! stopRequested)
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}
