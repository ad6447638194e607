/*
 * Builds the processor with its default constructor and checks its parameter count and name.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorSmoke, ConstructsWithNinetySevenParameters)
{
    VEXDrumAudioProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 97);
    EXPECT_EQ (processor.getName(), "Tavro Lumeta");
}
