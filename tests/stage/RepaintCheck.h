// Draws the director's frame twice after every step of a test: once by a
// renderer that repaints only what changed, and once by one that repaints
// everything, and holds the two pictures to each other pixel for pixel. On
// the first difference both pictures go to the build's test-output
// directory, with the frame and the first differing pixel named.
#pragma once

#include "PictureTest.h"

#include "stage/Director.h"
#include "stage/Image.h"
#include "stage/RenderContext.h"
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

    // Renders both and compares; `what` names the step in a failure. The
    // full redraw is held in turn to a drawing that leaves nothing out for
    // the opaque pictures above it.
    ::testing::AssertionResult sameAsFullRedraw(const std::string& what)
    {
        ++m_frames;
        const stage::Image& changes = m_changes.renderFrame();
        const stage::Image& everything = m_everything.renderFrame();
        m_paintedTotal += m_changes.getLastPaintedShare();
        if (m_failed)
            return ::testing::AssertionSuccess();  // reported once
        ::testing::AssertionResult same = compare(changes, everything, what, "a full redraw", "changes");
        if (same) {
            drawPlainly();
            same = compare(everything, m_plain, what, "a drawing of everything in full", "occluded");
        }
        return same;
    }

    // Mean share of the picture repainted per frame so far.
    double meanPaintedShare() const { return m_frames ? m_paintedTotal / m_frames : 0; }
    stage::Renderer& changes() { return m_changes; }

private:
    ::testing::AssertionResult compare(const stage::Image& a, const stage::Image& b, const std::string& what,
                                       const char* against, const char* name)
    {
        const int width = a.getWidth(), height = a.getHeight();
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            const auto* rowA = reinterpret_cast<const uint32_t*>(a.getNativeData() + size_t(y) * a.getStride());
            const auto* rowB = reinterpret_cast<const uint32_t*>(b.getNativeData() + size_t(y) * b.getStride());
            if (std::memcmp(rowA, rowB, size_t(width) * 4) == 0)
                continue;
            for (int x = 0; x < width; ++x)
                // The frame is opaque; the top byte is not a colour.
                if ((rowA[x] & 0xffffff) != (rowB[x] & 0xffffff)) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
        }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        m_failed = true;
        std::string where = writePictures(a, b, name);
        return ::testing::AssertionFailure() << what << " (frame " << m_frames << "): " << differing
                                             << " pixels differ from " << against << ", the first at (" << firstX
                                             << ", " << firstY << ") from the top left" << where;
    }

    // The scene drawn whole by one pass with no parts left out.
    void drawPlainly()
    {
        if (m_plain.getWidth() != m_everything.getImage().getWidth() ||
            m_plain.getHeight() != m_everything.getImage().getHeight())
            m_plain.initWithColor(m_everything.getImage().getWidth(), m_everything.getImage().getHeight(),
                                  stage::Color4B(0, 0, 0, 255));
        stage::RenderContext context(m_plain, stage::Director::getInstance().getDesignResolutionSize());
        context.clear(stage::Color4B(0, 0, 0, 255));
        stage::Director::getInstance().drawScene(context);
    }

    std::string writePictures(const stage::Image& a, const stage::Image& b, const char* name) const
    {
        const std::string base = picturetest::failurePicturePath("repaint", "-frame" + std::to_string(m_frames));
        if (!a.savePng(base + "-" + name + ".png") || !b.savePng(base + "-reference.png"))
            return "";
        return "; pictures in " + base + "-" + name + ".png and -reference.png";
    }

    stage::Renderer m_changes;
    stage::Renderer m_everything;
    stage::Image m_plain;
    int m_frames = 0;
    double m_paintedTotal = 0;
    bool m_failed = false;
};
