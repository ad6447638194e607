// program_builder: builds the factory program blobs from their text definitions, or checks
// that the committed blobs are exactly what the definitions build.

#include "tools/programs/ProgramBuilder.h"
#include "tools/programs/ProgramParser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>

using namespace tavro;

namespace
{
    // The exit statuses listed here are the ones that run and main return.
    const char* const usage =
        "usage: program_builder --write DEFINITIONS_DIR PROGRAMS_DIR\n"
        "       program_builder --check DEFINITIONS_DIR PROGRAMS_DIR\n"
        "Builds preset<stem>.bin in PROGRAMS_DIR from every <stem>.txt in DEFINITIONS_DIR\n"
        "(--write), or compares the existing blobs with freshly built ones byte for byte (--check).\n"
        "Exit status: 0 done / all match, 1 a blob differs or is missing, 2 bad command line or definition.\n";

    /** Definition files in ascending byte order of their names, the order of the programs. */
    std::vector<juce::File> findDefinitions (const juce::File& folder)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*.txt");
        std::vector<juce::File> sorted (files.begin(), files.end());
        // Names are compared as std::string, so the order is by raw UTF-8 bytes and not by case or
        // locale; for example "B.txt" (0x42) sorts before "a.txt" (0x61).
        std::sort (sorted.begin(), sorted.end(), [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().toStdString() < b.getFileName().toStdString(); });
        return sorted;
    }

    juce::File blobFileFor (const juce::File& programsFolder, const juce::String& stem)
    {
        // For example, stem "kick" gives "presetkick.bin".
        return programsFolder.getChildFile ("preset" + stem + ".bin");
    }

    /** Reads and builds one definition; the stem becomes the resource identifier, so it may
        hold only what survives as a C++ identifier unchanged. */
    juce::Result build (const juce::File& definitionFile, juce::MemoryBlock& blob)
    {
        const auto stem = definitionFile.getFileNameWithoutExtension();

        // A name such as "my-kit" is rejected because of the '-'. An empty stem is rejected as
        // well.
        if (stem.isEmpty() || ! stem.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"))
            return juce::Result::fail (definitionFile.getFileName() + ": a program's file name may hold only letters, digits and '_'");

        ProgramDefinition definition;

        // Parser errors are prefixed with the file name, so the message says which definition
        // failed.
        if (const auto parsed = ProgramParser::parse (definitionFile.loadFileAsString(), definition); parsed.failed())
            return juce::Result::fail (definitionFile.getFileName() + ", " + parsed.getErrorMessage());

        // `blob` is written only on success, and callers must not read it after a failure.
        blob = ProgramBuilder::buildBlob (definition);
        return juce::Result::ok();
    }

    int run (const juce::String& mode, const juce::File& definitionsFolder, const juce::File& programsFolder)
    {
        const auto definitions = findDefinitions (definitionsFolder);

        // A folder with no definitions returns 2, the same status as a bad command line.
        if (definitions.empty())
        {
            std::cerr << "program_builder: no *.txt definitions in " << definitionsFolder.getFullPathName() << "\n";
            return 2;
        }

        // main accepts only --write or --check, so any mode that is not --check writes.
        const bool check = mode == "--check";
        int problems = 0;
        juce::StringArray stems;

        for (const auto& file : definitions)
        {
            const auto stem = file.getFileNameWithoutExtension();
            // Stems are collected so that the orphan scan below can match blob names against them.
            stems.add (stem);

            juce::MemoryBlock blob;
            if (const auto built = build (file, blob); built.failed())
            {
                std::cerr << "program_builder: " << built.getErrorMessage() << "\n";
                // The first bad definition ends the run. In write mode, blobs already written for
                // earlier definitions stay on disk.
                return 2;
            }

            const auto target = blobFileFor (programsFolder, stem);

            if (! check)
            {
                // replaceWithData overwrites any existing blob. A failed write returns 1 at once,
                // so later blobs are not touched.
                if (! target.replaceWithData (blob.getData(), blob.getSize()))
                {
                    std::cerr << "program_builder: cannot write " << target.getFullPathName() << "\n";
                    return 1;
                }

                std::cout << "wrote " << target.getFileName() << " (" << blob.getSize() << " bytes)\n";
                continue;
            }

            juce::MemoryBlock committed;
            // Any failed load, whether the file is absent or unreadable, is reported as MISSING.
            if (! target.loadFileAsData (committed))
            {
                std::cout << "MISSING  " << target.getFileName() << "\n";
                ++problems;
            }
            else if (committed != blob)
            {
                std::cout << "DIFFERS  " << target.getFileName() << " (" << committed.getSize() << " bytes, built "
                          << blob.getSize() << ")\n";
                ++problems;
            }
            else
            {
                std::cout << "ok       " << target.getFileName() << "\n";
            }
        }

        if (check)
        {
            // A blob without a definition would be embedded with nothing to review it by.
            for (const auto& blobFile : programsFolder.findChildFiles (juce::File::findFiles, false, "preset*.bin"))
            {
                // The text after the first "preset": "presetkick.bin" gives "presetkick" without
                // its extension, and then "kick".
                const auto stem = blobFile.getFileNameWithoutExtension().fromFirstOccurrenceOf ("preset", false, false);

                // StringArray::contains compares case-sensitively by default, so "presetKick.bin"
                // does not match stem "kick".
                if (! stems.contains (stem))
                {
                    std::cout << "ORPHAN   " << blobFile.getFileName() << " has no definition\n";
                    ++problems;
                }
            }

            // Printed only in check mode, because write mode never increments `problems`.
            if (problems > 0)
                std::cout << problems << " program blob(s) do not match their definitions; run tools/programs/regenerate.sh\n";
        }

        // Write mode reaches here only if every write succeeded, so it always returns 0.
        return problems == 0 ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    // The parameter state and its timers need the message manager, as inside a host.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Exactly three arguments are required: the mode and two folders.
    if (argc != 4 || (juce::String (argv[1]) != "--write" && juce::String (argv[1]) != "--check"))
    {
        std::cerr << usage;
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // getChildFile resolves a relative argument against the working directory and keeps an
    // absolute one as it is.
    return run (argv[1], cwd.getChildFile (juce::String::fromUTF8 (argv[2])), cwd.getChildFile (juce::String::fromUTF8 (argv[3])));
}
