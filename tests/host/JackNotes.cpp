// host_jack_notes: a JACK client that plays one MIDI note on one channel over and over, a
// note-on every PERIOD frames and its note-off half a period later, from its port "out",
// until it is stopped. The jalv check plays a lane with it (jack_midiseq knows channel 1 only).

#include "JackTool.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    struct Player
    {
        jack_port_t* port = nullptr;
        unsigned char channel = 0;  // 0 to 15
        unsigned char note = 60;
        jack_nframes_t period = 24000;
        jack_nframes_t frameInPeriod = 0;
    };

    // Each cycle writes its notes at their frame offsets in the buffer, and `frameInPeriod`
    // carries the count over to the next cycle, so the spacing holds across cycle boundaries.
    int process (jack_nframes_t numFrames, void* arg)
    {
        auto& player = *static_cast<Player*> (arg);
        void* buffer = jack_port_get_buffer (player.port, numFrames);
        // The port's buffer must be emptied each cycle before events are written into it.
        jack_midi_clear_buffer (buffer);

        for (jack_nframes_t i = 0; i < numFrames; ++i)
        {
            // With period 24000: note-on at count 0, note-off at 12000. An odd period rounds down,
            // so with 5 the note-off falls at 2. A period of at least 2 keeps the two points
            // apart.
            if (player.frameInPeriod == 0 || player.frameInPeriod == player.period / 2)
            {
                const bool on = player.frameInPeriod == 0;
                // The status byte is note-on (0x90) or note-off (0x80) joined with the 0-based
                // channel. The velocity is 100 on and 0 off.
                const unsigned char message[3] = { (unsigned char) ((on ? 0x90 : 0x80) | player.channel), player.note,
                                                   (unsigned char) (on ? 100 : 0) };
                jack_midi_event_write (buffer, i, message, sizeof message);
            }

            player.frameInPeriod = (player.frameInPeriod + 1) % player.period;
        }

        return 0;
    }

    // Accepts only text that is entirely a decimal number within [low, high]. Empty text or
    // trailing characters fail.
    bool parse (const char* text, long low, long high, long& out)
    {
        char* end = nullptr;
        out = std::strtol (text, &end, 10);
        return end != text && *end == '\0' && out >= low && out <= high;
    }
}

int main (int argc, char* argv[])
{
    long channel = 0, note = 0, period = 0;

    if (argc != 5 || ! parse (argv[2], 1, 16, channel) || ! parse (argv[3], 0, 127, note) || ! parse (argv[4], 2, 1L << 30, period))
    {
        std::fprintf (stderr, "usage: host_jack_notes CLIENT_NAME CHANNEL(1-16) NOTE(0-127) PERIOD_FRAMES\n");
        return 2;
    }

    Player player;
    // The channel is given as 1-16 but stored as 0-15 for the status byte.
    player.channel = (unsigned char) (channel - 1);
    player.note = (unsigned char) note;
    player.period = (jack_nframes_t) period;

    jack_client_t* client = JackTool::open (argv[1], "host_jack_notes");

    if (client == nullptr)
        return 1;

    player.port = jack_port_register (client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);

    if (player.port == nullptr || jack_set_process_callback (client, process, &player) != 0 || jack_activate (client) != 0)
    {
        std::fprintf (stderr, "host_jack_notes: cannot start the client\n");
        jack_client_close (client);
        return 1;
    }

    // Blocks the main thread while JACK keeps calling `process`.
    JackTool::waitUntilStopped();

    jack_client_close (client);
    return 0;
}
