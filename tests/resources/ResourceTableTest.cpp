// The generated resource table: the factory programs first, in the order of their file
// names, then every resource the program draws, each found by its identifier.

#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace
{
    constexpr int numPrograms = 27;

    bool isProgram (const std::string& id)
    {
        return id.size() > 10 && id.compare (0, 6, "preset") == 0 && id.compare (id.size() - 4, 4, "_bin") == 0;
    }

    /** "preset" + stem + "_bin" back to its file name "preset" + stem + ".bin". */
    std::string fileNameOf (const std::string& programId)
    {
        return programId.substr (0, programId.size() - 4) + ".bin";
    }
}

TEST (ResourceTable, ProgramsComeFirstInByteOrderOfTheirFileNames)
{
    ASSERT_GE (BinaryData::namedResourceListSize, numPrograms);

    for (int k = 0; k < BinaryData::namedResourceListSize; ++k)
        EXPECT_EQ (isProgram (BinaryData::namedResourceList[k]), k < numPrograms) << BinaryData::namedResourceList[k];

    for (int k = 1; k < numPrograms; ++k)
        EXPECT_LT (fileNameOf (BinaryData::namedResourceList[k - 1]), fileNameOf (BinaryData::namedResourceList[k]))
            << "position " << k;

    // A new instance loads the fourteenth program: it is meant to be the showcase.
    EXPECT_STREQ (BinaryData::namedResourceList[13], "presetGroove_Machine_bin");
}

TEST (ResourceTable, EveryEntryAndEveryDrawnResourceHasData)
{
    for (int k = 0; k < BinaryData::namedResourceListSize; ++k)
    {
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (BinaryData::namedResourceList[k], size), nullptr) << BinaryData::namedResourceList[k];
        EXPECT_GT (size, 0) << BinaryData::namedResourceList[k];
    }

    // The identifiers the looks and the editor ask for by name.
    for (const char* id : { "arrowDown_svg", "arrowUp_svg", "checkMark_svg", "cross_svg", "minus_svg", "pencil_svg",
                            "plus_svg", "vex_oval_svg", "texture_png", "RaisonneDemibold_otf" })
    {
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (id, size), nullptr) << id;
        EXPECT_GT (size, 0) << id;
    }

    EXPECT_EQ (BinaryData::namedResourceListSize, numPrograms + 10) << "a resource nothing draws has crept in";

    int size = 7;
    EXPECT_EQ (BinaryData::getNamedResource ("presetNo_Such_Program_bin", size), nullptr);
    EXPECT_EQ (size, 0);
}
