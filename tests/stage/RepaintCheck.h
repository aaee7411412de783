// Draws the director's frame twice after every step of a test: once by a
// renderer that repaints only what changed, and once by one that repaints
// everything, and holds the two pictures to each other pixel for pixel. On
// the first difference both pictures go to the build's test-output
// directory, with the frame and the first differing pixel named.
#pragma once

#include "PictureTest.h"

#include "stage/Image.h"
#include "stage/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

class RepaintCheck {
public:
    explicit RepaintCheck(int width = 1920, int height = 1080) : m_changes(width, height), m_everything(width, height)
    {
        m_everything.setRepaint(stage::Renderer::Repaint::Everything);
    }

    // Renders both and compares; `what` names the step in a failure.
    ::testing::AssertionResult sameAsFullRedraw(const std::string& what)
    {
        ++m_frames;
        const stage::Image& changes = m_changes.renderFrame();
        const stage::Image& everything = m_everything.renderFrame();
        m_paintedTotal += m_changes.getLastPaintedShare();
        if (m_failed)
            return ::testing::AssertionSuccess();  // reported once
        const int width = changes.getWidth(), height = changes.getHeight();
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(changes.getNativeData() + size_t(y) * changes.getStride());
            const auto* b =
                reinterpret_cast<const uint32_t*>(everything.getNativeData() + size_t(y) * everything.getStride());
            if (std::memcmp(a, b, size_t(width) * 4) == 0)
                continue;
            for (int x = 0; x < width; ++x)
                // The frame is opaque; the top byte is not a colour.
                if ((a[x] & 0xffffff) != (b[x] & 0xffffff)) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
        }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        m_failed = true;
        std::string where = writePictures(changes, everything);
        return ::testing::AssertionFailure()
               << what << " (frame " << m_frames << "): " << differing << " pixels differ from a full redraw, the first at ("
               << firstX << ", " << firstY << ") from the top left" << where;
    }

    // Mean share of the picture repainted per frame so far.
    double meanPaintedShare() const { return m_frames ? m_paintedTotal / m_frames : 0; }
    stage::Renderer& changes() { return m_changes; }

private:
    std::string writePictures(const stage::Image& changes, const stage::Image& everything) const
    {
        const std::string base = picturetest::failurePicturePath("repaint", "-frame" + std::to_string(m_frames));
        if (!changes.savePng(base + "-changes.png") || !everything.savePng(base + "-everything.png"))
            return "";
        return "; pictures in " + base + "-changes.png and -everything.png";
    }

    stage::Renderer m_changes;
    stage::Renderer m_everything;
    int m_frames = 0;
    double m_paintedTotal = 0;
    bool m_failed = false;
};
