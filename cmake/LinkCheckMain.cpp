// The executable of a layer's link check: the layer's objects are linked in whole beside this
// empty program, so each of their references must resolve in the layers below or in JUCE.
int main()
{
    return 0;
}
