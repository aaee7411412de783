// Picture tests: render a node tree headless, read pixels back at chosen
// design points (origin bottom left, y up), and when a test fails write every
// picture it rendered as PNG under the build's test-output directory, saying
// where.
#pragma once

#include "ScratchDirectory.h"

#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/RenderContext.h"
#include "stage/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace picturetest {

inline int channelDistance(stage::Color4B a, stage::Color4B b)
{
    int d = std::abs(a.r - b.r);
    d = std::max(d, std::abs(a.g - b.g));
    d = std::max(d, std::abs(a.b - b.b));
    return std::max(d, std::abs(a.a - b.a));
}

inline std::string describe(stage::Color4B c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A picture of solid colours given as rows of letters, top row first
// ('R' red, 'G' green, 'B' blue, 'W' white, 'K' black, 'Y' yellow, '.' clear).
inline stage::Image pictureFromRows(const std::vector<std::string>& rows, int cell = 1)
{
    auto colour = [](char c) {
        switch (c) {
        case 'R': return stage::Color4B(255, 0, 0, 255);
        case 'G': return stage::Color4B(0, 255, 0, 255);
        case 'B': return stage::Color4B(0, 0, 255, 255);
        case 'W': return stage::Color4B(255, 255, 255, 255);
        case 'K': return stage::Color4B(0, 0, 0, 255);
        case 'Y': return stage::Color4B(255, 255, 0, 255);
        case 'M': return stage::Color4B(128, 128, 128, 255);
        default: return stage::Color4B(0, 0, 0, 0);
        }
    };
    int height = int(rows.size()) * cell;
    int width = int(rows.empty() ? 0 : rows[0].size()) * cell;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            stage::Color4B c = colour(rows[size_t(y / cell)][size_t(x / cell)]);
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    stage::Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image;
}

// A focus frame's picture as rows of pictureFromRows: 64 pixels square,
// clear for its outer 12, a red rim of 10, clear inside.
inline std::vector<std::string> rimRows()
{
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 12; y < 52; ++y)
        for (int x = 12; x < 52; ++x)
            if (x < 22 || x >= 42 || y < 22 || y >= 42)
                rows[size_t(y)][size_t(x)] = 'R';
    return rows;
}

inline void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
}

// A PNG file's bytes: one colour all over.
inline std::string pngOf(stage::Color4B colour, int width = 8, int height = 8)
{
    stage::Image image;
    image.initWithColor(width, height, colour);
    return image.encodePng();
}

// The centre pixel of a texture as it paints: what a cache really serves.
inline stage::Color4B centreOf(const stage::Texture* texture)
{
    stage::Image canvas;
    canvas.initWithColor(texture->getPixelsWide(), texture->getPixelsHigh(), stage::Color4B(0, 0, 0, 0));
    {
        stage::RenderContext context(canvas);
        stage::Rect whole(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        context.drawTexture(stage::AffineTransform::identity(), *texture, whole, whole, stage::TextureStyle());
    }
    return canvas.getPixel(texture->getPixelsWide() / 2, texture->getPixelsHigh() / 2);
}

// Where a failing picture test writes what it drew: the build's
// test-output/<folder>/<suite>.<test><suffix>, made as needed.
inline std::string failurePicturePath(const std::string& folder, const std::string& suffix)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::string directory = std::string(NIMBARRA_BINARY_DIR) + "/test-output";
    ::mkdir(directory.c_str(), 0755);
    directory += "/" + folder;
    ::mkdir(directory.c_str(), 0755);
    return directory + "/" + name + suffix;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedSearchPaths = stage::FileUtils::getInstance().getSearchPaths(); }

    void TearDown() override
    {
        stage::FileUtils::getInstance().setSearchPaths(m_savedSearchPaths);
        if (!HasFailure())
            return;
        for (size_t i = 0; i < m_rendered.size(); ++i) {
            std::string path = failurePicturePath("stage", "-" + std::to_string(i) + ".png");
            if (m_rendered[i]->savePng(path))
                std::printf("[ picture  ] actual picture written to %s\n", path.c_str());
        }
    }

    // Renders `root` (drawn as the topmost node) into a new picture of the
    // given size over a background; the design area equals the pixel size
    // unless given.
    const stage::Image& render(stage::Node* root, int width, int height,
                               stage::Color4B background = stage::Color4B(0, 0, 0, 255),
                               stage::Size designSize = stage::Size())
    {
        auto image = std::make_unique<stage::Image>();
        image->initWithColor(width, height, background);
        {
            if (designSize.width <= 0)
                designSize = stage::Size(float(width), float(height));
            stage::RenderContext context(*image, designSize);
            if (root)
                root->visit(context, stage::AffineTransform::identity(), 255, stage::Color3B::white());
        }
        m_rendered.push_back(std::move(image));
        return *m_rendered.back();
    }

    void keep(stage::Image image) { m_rendered.push_back(std::make_unique<stage::Image>(std::move(image))); }
    void keepCopy(const stage::Image& image)
    {
        std::string png = image.encodePng();
        stage::Image copy;
        copy.initWithImageData(png.data(), png.size());
        keep(std::move(copy));
    }

    // The pixel whose centre is at design point (x + 0.5, y + 0.5) of a
    // picture whose design area equals its pixel size.
    static stage::Color4B at(const stage::Image& image, int x, int y)
    {
        return image.getPixel(x, image.getHeight() - 1 - y);
    }

    static ::testing::AssertionResult pixelIs(const stage::Image& image, int x, int y, stage::Color4B expected,
                                              int tolerance = 2)
    {
        stage::Color4B actual = at(image, x, y);
        if (channelDistance(actual, expected) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(actual)
                                             << ", expected " << describe(expected) << " within " << tolerance;
    }

    // Columns of the picture that hold any pixel differing from `background`.
    static std::pair<int, int> inkColumns(const stage::Image& image, stage::Color4B background, int threshold = 40)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (channelDistance(image.getPixel(x, y), background) > threshold) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    // Rows (design y, bottom = 0) that hold ink.
    static std::pair<int, int> inkRows(const stage::Image& image, stage::Color4B background, int threshold = 40)
    {
        int lowest = -1, highest = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (channelDistance(image.getPixel(x, image.getHeight() - 1 - y), background) > threshold) {
                    if (lowest < 0)
                        lowest = y;
                    highest = y;
                    break;
                }
        return {lowest, highest};
    }

    // Captures platform log lines for the test's duration.
    class LogCapture {
    public:
        LogCapture()
        {
            m_id = stage::addLogSink([this](const std::string& line) { m_lines.push_back(line); });
        }
        ~LogCapture() { stage::removeLogSink(m_id); }
        const std::vector<std::string>& lines() const { return m_lines; }
        size_t count(const std::string& fragment) const
        {
            size_t n = 0;
            for (const std::string& line : m_lines)
                if (line.find(fragment) != std::string::npos)
                    ++n;
            return n;
        }

    private:
        int m_id = 0;
        std::vector<std::string> m_lines;
    };

    ScratchDirectory scratch;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::vector<std::unique_ptr<stage::Image>> m_rendered;
};

}  // namespace picturetest
