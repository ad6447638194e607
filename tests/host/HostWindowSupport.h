#pragma once

// What the tests of the plug-in's window under JUCE's hosting share: the host's message loop
// run until the window shows what a check needs, and pictures of the screen written to
// <build>/tests/host/snapshots/ for people to look at. Message thread.

#include "XScreen.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace HostWindowSupport
{
    /** Runs the host's message loop, which also drives the plug-in's window, until the
        condition holds (a click takes a few of the host's idle calls to reach the plug-in, a
        busy machine paints late), for at most `limitMs`. False when it never held. */
    template <typename Condition>
    [[nodiscard]] bool runWindowsUntil (Condition&& condition, juce::uint32 limitMs = 30000)
    {
        const auto limit = juce::Time::getMillisecondCounter() + limitMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > limit)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        return true;
    }

    inline juce::File snapshotFolder()
    {
        const juce::File folder (TAVRO_HOST_SNAPSHOT_DIR);
        folder.createDirectory();
        return folder;
    }

    /** Writes pixels (0xRRGGBB, row by row) as a PNG; false when they do not fill the size or
        the file cannot be written. */
    inline bool savePicture (const std::vector<uint32_t>& pixels, int width, int height, const juce::File& file)
    {
        if ((int) pixels.size() != width * height)
            return false;

        juce::Image image (juce::Image::RGB, width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | pixels[(size_t) (y * width + x)])));

        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Writes what the screen shows in the area as a PNG. */
    inline bool saveSnapshot (const XScreen& screen, juce::Rectangle<int> area, const juce::File& file)
    {
        return savePicture (screen.capture (area.getX(), area.getY(), area.getWidth(), area.getHeight()), area.getWidth(),
                            area.getHeight(), file);
    }
}
