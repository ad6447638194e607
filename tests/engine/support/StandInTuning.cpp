// A tuning library for the tests: the four entry points the processor's client looks up,
// with answers the tests can predict, and counters the tests read back through dlsym.
//
//   note 60            filtered
//   note 61            NaN
//   note 62            +infinity
//   note 63            1e300 (finite but far beyond any audible pitch)
//   note 64            -5 Hz
//   note 65            0 Hz
//   any other note     100 + 10 * note + channel Hz (so the channel index shows)

#include <atomic>
#include <limits>

namespace
{
    int clientToken = 0;
    std::atomic<int> registrations { 0 };
    std::atomic<int> deregistrations { 0 };
    std::atomic<int> foreignClientQueries { 0 };

    void checkClient (void* client)
    {
        if (client != &clientToken)
            ++foreignClientQueries;
    }
}

extern "C"
{
    __attribute__ ((visibility ("default"))) void* MTS_RegisterClient()
    {
        ++registrations;
        return &clientToken;
    }

    __attribute__ ((visibility ("default"))) void MTS_DeregisterClient (void* client)
    {
        checkClient (client);
        ++deregistrations;
    }

    __attribute__ ((visibility ("default"))) bool MTS_ShouldFilterNote (void* client, char note, char)
    {
        checkClient (client);
        return note == 60;
    }

    __attribute__ ((visibility ("default"))) double MTS_NoteToFrequency (void* client, char note, char channel)
    {
        checkClient (client);

        switch (note)
        {
            case 61: return std::numeric_limits<double>::quiet_NaN();
            case 62: return std::numeric_limits<double>::infinity();
            case 63: return 1.0e300;
            case 64: return -5.0;
            case 65: return 0.0;
            default: return 100.0 + 10.0 * note + channel;
        }
    }

    __attribute__ ((visibility ("default"))) int StandIn_RegisterCount() { return registrations.load(); }
    __attribute__ ((visibility ("default"))) int StandIn_DeregisterCount() { return deregistrations.load(); }
    __attribute__ ((visibility ("default"))) int StandIn_ForeignClientQueries() { return foreignClientQueries.load(); }
}
