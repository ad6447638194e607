// host_jack_clock: the JACK transport's timebase master for the jalv check, at a fixed tempo
// in 4/4, with a click on every sixteenth note of the transport on its audio port "click".
//
// Its bar, beat and tick come from the transport frame in every cycle, with one tick per
// frame, so that a host that passes them on gives the exact position; jack_transport's own
// master adds up rounded ticks and drifts. A click sits on the frame at which the transport
// reaches a sixteenth note, in the same cycle the plug-in renders that frame: recorded beside
// the plug-in, the clicks mark where its sequenced hits must start, even across xruns.
//
// usage: host_jack_clock CLIENT_NAME BPM    (runs until SIGTERM or SIGINT)

#include "JackTool.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr int beatsPerBar = 4;
    constexpr float clickLevel = 0.5f;

    struct Clock
    {
        jack_client_t* client = nullptr;
        jack_port_t* click = nullptr;
        double bpm = 120.0;
        double framesPerBeat = 24000.0;
    };

    void timebase (jack_transport_state_t, jack_nframes_t, jack_position_t* pos, int, void* arg)
    {
        const auto& clock = *static_cast<const Clock*> (arg);
        const double beats = pos->frame / clock.framesPerBeat;
        const auto wholeBeats = (long long) std::floor (beats);

        pos->valid = JackPositionBBT;
        pos->beats_per_bar = beatsPerBar;
        pos->beat_type = 4;
        pos->ticks_per_beat = clock.framesPerBeat;
        pos->beats_per_minute = clock.bpm;
        pos->bar = (int32_t) (wholeBeats / beatsPerBar + 1);
        pos->beat = (int32_t) (wholeBeats % beatsPerBar + 1);
        pos->tick = (int32_t) std::llround ((beats - (double) wholeBeats) * clock.framesPerBeat);
        pos->bar_start_tick = (double) (pos->bar - 1) * beatsPerBar * clock.framesPerBeat;
    }

    int process (jack_nframes_t numFrames, void* arg)
    {
        const auto& clock = *static_cast<const Clock*> (arg);
        auto* out = static_cast<float*> (jack_port_get_buffer (clock.click, numFrames));

        jack_position_t pos;
        const bool rolling = jack_transport_query (clock.client, &pos) == JackTransportRolling;
        const double framesPerSixteenth = clock.framesPerBeat / 4.0;

        // The click goes on the first frame at or after each sixteenth note.
        for (jack_nframes_t i = 0; i < numFrames; ++i)
        {
            const double frame = (double) pos.frame + i;
            const bool reached = frame == 0.0 || std::floor ((frame - 1.0) / framesPerSixteenth) < std::floor (frame / framesPerSixteenth);
            out[i] = rolling && reached ? clickLevel : 0.0f;
        }

        return 0;
    }
}

int main (int argc, char* argv[])
{
    const double bpm = argc == 3 ? std::atof (argv[2]) : 0.0;

    if (argc != 3 || ! (bpm > 0.0 && bpm <= 1000.0))
    {
        std::fprintf (stderr, "usage: host_jack_clock CLIENT_NAME BPM\n");
        return 2;
    }

    jack_client_t* client = JackTool::open (argv[1], "host_jack_clock");

    if (client == nullptr)
        return 1;

    Clock clock;
    clock.client = client;
    clock.bpm = bpm;
    clock.framesPerBeat = jack_get_sample_rate (client) * 60.0 / bpm;
    clock.click = jack_port_register (client, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);

    if (clock.click == nullptr || jack_set_process_callback (client, process, &clock) != 0
        || jack_set_timebase_callback (client, 0, timebase, &clock) != 0 || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "host_jack_clock: cannot start the client\n");
        jack_client_close (client);
        return 1;
    }

    JackTool::waitUntilStopped();

    jack_release_timebase (client);
    jack_client_close (client);
    return 0;
}
