// A library that has three of the four tuning entry points: the client must not use it.

extern "C"
{
    __attribute__ ((visibility ("default"))) void* MTS_RegisterClient() { return nullptr; }
    __attribute__ ((visibility ("default"))) void MTS_DeregisterClient (void*) {}
    __attribute__ ((visibility ("default"))) bool MTS_ShouldFilterNote (void*, char, char) { return true; }
}
