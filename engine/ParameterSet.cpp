#include "engine/ParameterSet.h"

const juce::String ParameterSet::parameterStrs[ParameterSet::numStepValues] = {
    "Level", "Pan", "Frequency Start", "Frequency End", "Ratio", "Speed",
    "Wave", "Feedback", "Release 1", "Release 2", "Algorithm"
};
