// The built picture pack against the code that names its pictures and against
// its own list: every picture name in the core's sources resolves, every
// listed picture exists at its listed size and format and nothing else does,
// nine-slice insets fit, focus frames are clear inside, captions sit in the
// middle of their buttons, highlights are brighter, and the font names lead to
// real fonts.
#include "PictureList.h"
#include "PicturePackPaths.h"
#include "PictureStyles.h"

#include "stage/FileUtils.h"
#include "stage/FontRegistry.h"
#include "stage/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using picturepack::PictureDescription;

namespace {

namespace fs = std::filesystem;

const std::string kScreens = picturepack::resourceRoot() + "/screens";

const std::vector<PictureDescription>& listedPictures()
{
    static const std::vector<PictureDescription> pictures = [] {
        std::vector<PictureDescription> list;
        std::string error;
        if (!picturepack::readPictureList(NIMBARRA_PICTURE_LIST, list, error))
            ADD_FAILURE() << error;
        return list;
    }();
    return pictures;
}

const PictureDescription* listed(const std::string& name)
{
    for (const PictureDescription& desc : listedPictures()) {
        if (desc.name == name)
            return &desc;
    }
    return nullptr;
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The string literals of a C++ source, escapes left as written; comments are
// skipped, so a picture named in a comment is not a use.
std::vector<std::string> stringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    for (size_t i = 0; i < source.size(); ++i) {
        char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else if (c == '\'') {
            // A character literal such as '"' must not open a string.
            for (++i; i < source.size() && source[i] != '\''; ++i)
                if (source[i] == '\\')
                    ++i;
        } else if (c == '"') {
            std::string literal;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size())
                    literal += source[i++];
                literal += source[i];
            }
            literals.push_back(literal);
        }
    }
    return literals;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct SourceFile {
    fs::path path;
    std::string text;
};

// The core's sources: the folders that name screen pictures.
const std::vector<SourceFile>& coreSources()
{
    static const std::vector<SourceFile> files = [] {
        std::vector<SourceFile> found;
        for (const char* folder : {"app", "net", "ui", "download", "screens", "utils"}) {
            fs::path root = fs::path(NIMBARRA_SOURCE_DIR) / "src" / folder;
            if (!fs::is_directory(root))
                continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
                std::string extension = entry.path().extension().string();
                if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                    found.push_back({entry.path(), readFile(entry.path())});
            }
        }
        return found;
    }();
    return files;
}

// Picture names the core uses whole: literals ending in .png or .jpg that name
// a file in a folder. Pieces of names built at run time (".png", "a053_"),
// paths below the writable directory ("/qrPop.png") and Windows-style paths
// are not pack names.
std::map<std::string, std::string> picturesNamedInCode()
{
    std::map<std::string, std::string> names;  // name -> first file naming it
    for (const SourceFile& file : coreSources()) {
        for (const std::string& literal : stringLiterals(file.text)) {
            if (!(endsWith(literal, ".png") || endsWith(literal, ".jpg")))
                continue;
            if (literal.empty() || literal[0] == '/' || literal[0] == '.' || literal.find('/') == std::string::npos ||
                literal.find('\\') != std::string::npos)
                continue;
            names.emplace(literal, file.path.filename().string());
        }
    }
    return names;
}

class PicturePack : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSearchPaths = stage::FileUtils::getInstance().getSearchPaths();
        // As a running program sets them up.
        stage::FileUtils::getInstance().setSearchPaths({});
        picturepack::addPicturePackSearchPaths();
    }
    void TearDown() override { stage::FileUtils::getInstance().setSearchPaths(m_savedSearchPaths); }

    static std::string resolve(const std::string& name) { return stage::FileUtils::getInstance().fullPathForFilename(name); }

private:
    std::vector<std::string> m_savedSearchPaths;
};

stage::Image load(const PictureDescription& desc)
{
    stage::Image image;
    image.initWithImageFile(kScreens + "/" + desc.name);
    return image;
}

double luminance(stage::Color4B c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// Mean luminance of a picture, each pixel weighted by its alpha.
double meanLuminance(const stage::Image& image)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            stage::Color4B c = image.getPixel(x, y);
            sum += luminance(c) * c.a;
            weight += c.a;
        }
    return weight > 0 ? sum / weight : 0;
}

}  // namespace

TEST_F(PicturePack, EveryPictureNamedInTheCodeResolves)
{
    std::map<std::string, std::string> names = picturesNamedInCode();
    if (names.empty())
        GTEST_SKIP() << "no core source names a picture yet";
    for (const auto& [name, file] : names)
        EXPECT_FALSE(resolve(name).empty()) << "\"" << name << "\" (named in " << file << ") is not in the pack";
}

TEST_F(PicturePack, ANameWithTheScreensPrefixFindsTheSameFile)
{
    for (const char* name : {"public/laoding.png", "public/a001_bg.jpg", "public/a028_agree.png"}) {
        std::string plain = resolve(name);
        std::string prefixed = resolve(std::string("screens/") + name);
        ASSERT_FALSE(plain.empty()) << name;
        EXPECT_TRUE(fs::equivalent(plain, prefixed)) << name;
    }
}

TEST_F(PicturePack, FocusFrameInsetsInTheCodeMatchTheList)
{
    // A picture name followed by its cap insets, as the code writes a
    // nine-slice picture: "name.png", stage::Rect(x, y, w, h).
    const std::regex withInsets(
        "\"([^\"]+\\.(?:png|jpg))\"\\s*,\\s*(?:stage::)?Rect\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)");
    int checked = 0;
    for (const SourceFile& file : coreSources()) {
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), withInsets); it != std::sregex_iterator();
             ++it) {
            const std::smatch& m = *it;
            std::string name = m[1];
            if (name.rfind("screens/", 0) == 0)
                name = name.substr(8);
            const PictureDescription* desc = listed(name);
            ASSERT_TRUE(desc) << name << " (" << file.path.filename() << ") is not listed";
            ASSERT_TRUE(desc->hasInsets) << name << " is drawn as nine slices but the list gives no insets";
            EXPECT_EQ(desc->insets.x, std::stoi(m[2])) << name;
            EXPECT_EQ(desc->insets.y, std::stoi(m[3])) << name;
            EXPECT_EQ(desc->insets.width, std::stoi(m[4])) << name;
            EXPECT_EQ(desc->insets.height, std::stoi(m[5])) << name;
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "no core source gives cap insets yet";
}

TEST_F(PicturePack, EveryListedPictureExistsAtItsSizeAndFormat)
{
    ASSERT_FALSE(listedPictures().empty());
    for (const PictureDescription& desc : listedPictures()) {
        stage::Image image = load(desc);
        ASSERT_FALSE(image.isEmpty()) << desc.name << " is missing or does not decode";
        EXPECT_EQ(image.getWidth(), desc.width) << desc.name;
        EXPECT_EQ(image.getHeight(), desc.height) << desc.name;
        EXPECT_EQ(image.getSourceFormat(),
                  picturepack::isJpegName(desc.name) ? stage::Image::Format::Jpeg : stage::Image::Format::Png)
            << desc.name;
    }
}

TEST_F(PicturePack, HoldsNoPictureThatIsNotListed)
{
    std::set<std::string> names;
    for (const PictureDescription& desc : listedPictures())
        names.insert(desc.name);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kScreens)) {
        std::string relative = entry.path().lexically_relative(kScreens).string();
        if (relative.rfind("fonts", 0) == 0 || !entry.is_regular_file())
            continue;
        EXPECT_TRUE(names.count(relative)) << relative << " is in the pack but not in the list";
    }
}

TEST_F(PicturePack, NineSliceInsetsLeaveAllNinePieces)
{
    for (const PictureDescription& desc : listedPictures()) {
        if (!desc.hasInsets)
            continue;
        const picturepack::Insets& in = desc.insets;
        EXPECT_GT(in.x, 0) << desc.name;
        EXPECT_GT(in.y, 0) << desc.name;
        EXPECT_GT(in.width, 0) << desc.name;
        EXPECT_GT(in.height, 0) << desc.name;
        EXPECT_LT(in.x + in.width, desc.width) << desc.name << ": no right column";
        EXPECT_LT(in.y + in.height, desc.height) << desc.name << ": no bottom row";
    }
}

TEST_F(PicturePack, FocusFramesAreClearInsideAndBrightOnlyInTheirCaps)
{
    int frames = 0;
    for (const PictureDescription& desc : listedPictures()) {
        if (desc.look != "frame" && desc.look != "ring")
            continue;
        ++frames;
        ASSERT_TRUE(desc.hasInsets) << desc.name;
        stage::Image image = load(desc);
        ASSERT_FALSE(image.isEmpty()) << desc.name;
        int midX = desc.width / 2, midY = desc.height / 2;
        EXPECT_EQ(image.getPixel(midX, midY).a, 0) << desc.name << ": the middle must show the item";
        // The item's edge lies 31 pixels in (the frame is the item's size + 62):
        // the rim lies just outside it, and nothing that shows (alpha 40 and
        // more) reaches further than 8 pixels from it, so a neighbour a little
        // further off is never under the frame.
        EXPECT_LT(image.getPixel(33, midY).a, 16) << desc.name << ": the border covers the item's edge";
        stage::Color4B border = image.getPixel(27, midY);
        EXPECT_GT(border.a, 200) << desc.name;
        EXPECT_GT(luminance(border), 200) << desc.name;
        for (int x = 0; x < 31 - 8; ++x)
            EXPECT_LT(image.getPixel(x, midY).a, 40) << desc.name << ": the glow reaches " << 31 - x << " pixels out";
        // Along the middle row and column, everything visible lies in the cap
        // pieces, so stretching the frame never thickens or blurs its border.
        for (int x = 0; x < desc.width; ++x)
            if (image.getPixel(x, midY).a > 8) {
                EXPECT_TRUE(x < desc.insets.x || x >= desc.insets.x + desc.insets.width) << desc.name << " x " << x;
            }
        for (int y = 0; y < desc.height; ++y)
            if (image.getPixel(midX, y).a > 8) {
                EXPECT_TRUE(y < desc.insets.y || y >= desc.insets.y + desc.insets.height) << desc.name << " y " << y;
            }
    }
    EXPECT_GT(frames, 0);
}

TEST_F(PicturePack, AFocusedFieldsRimLeavesItsTextInSight)
{
    // The input item is raised over its edit box while it has the focus; a
    // picture that covered its middle would hide what is typed.
    int outlines = 0;
    for (const PictureDescription& desc : listedPictures()) {
        if (desc.look != "outline")
            continue;
        ++outlines;
        stage::Image image = load(desc);
        ASSERT_FALSE(image.isEmpty()) << desc.name;
        for (int x = 12; x < desc.width - 12; x += 7)
            for (int y = 12; y < desc.height - 12; y += 5)
                ASSERT_EQ(image.getPixel(x, y).a, 0) << desc.name << " covers " << x << ", " << y;
        EXPECT_GT(image.getPixel(2, desc.height / 2).a, 200) << desc.name << ": no rim";
    }
    EXPECT_GT(outlines, 0);
}

TEST_F(PicturePack, TheHeaderIsOpaqueBehindTheTabRowWhereverTheTopBarIs)
{
    // Anchored by its top to the top of the screen, it moves up 120 with the
    // raised top bar; the tab labels (y 885 to 936 at rest) must then still
    // lie on opaque rows, and the fade below them must stay short so content
    // at rest (a focused poster's frame reaches y 862) is not dimmed.
    const PictureDescription* desc = listed("HomePageScreen/a002_topshadow.png");
    ASSERT_NE(desc, nullptr);
    stage::Image image = load(*desc);
    ASSERT_FALSE(image.isEmpty());
    const int raisedTabBottom = 1080 + 120 - 1006;
    for (int y = 0; y <= raisedTabBottom; ++y)
        EXPECT_EQ(image.getPixel(desc->width / 2, y).a, 255) << "row " << y;
    EXPECT_LE(1080 - desc->height, 868) << "reaches down to y " << 1080 - desc->height;
}

TEST_F(PicturePack, ButtonCaptionsSitInTheMiddle)
{
    for (const PictureDescription& desc : listedPictures()) {
        if (desc.look != "button" || desc.caption.empty())
            continue;
        stage::Image image = load(desc);
        ASSERT_FALSE(image.isEmpty()) << desc.name;
        // Caption ink: where the picture differs from the same button drawn
        // without its caption.
        PictureDescription bare = desc;
        bare.caption.clear();
        stage::Image plain = picturepack::drawPicture(bare);
        int minX = desc.width, maxX = -1, minY = desc.height, maxY = -1;
        for (int y = 0; y < desc.height; ++y)
            for (int x = 0; x < desc.width; ++x)
                if (std::abs(luminance(image.getPixel(x, y)) - luminance(plain.getPixel(x, y))) > 40) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0) << desc.name << ": no caption to see";
        double dx = (minX + maxX + 1) / 2.0 - desc.width / 2.0;
        double dy = (minY + maxY + 1) / 2.0 - desc.height / 2.0;
        EXPECT_LE(std::abs(dx), 3.0) << desc.name << " caption off centre by " << dx;
        // Text sits on its baseline: a descender (g, j, p, q, y) lowers the
        // ink of a well-centred line, so only captions without one are held
        // to the vertical middle.
        if (desc.caption.find_first_of("gjpqy") == std::string::npos) {
            EXPECT_LE(std::abs(dy), std::max(4.0, desc.height * 0.08)) << desc.name << " caption off centre by " << dy;
        }
        // Inside the border, which is three pixels wide.
        EXPECT_GE(minX, 3) << desc.name << ": caption reaches the edge";
        EXPECT_LE(maxX, desc.width - 4) << desc.name << ": caption reaches the edge";
        EXPECT_GE(minY, 3) << desc.name << ": caption reaches the edge";
        EXPECT_LE(maxY, desc.height - 4) << desc.name << ": caption reaches the edge";
    }
}

TEST_F(PicturePack, HighlightVariantsAreBrighterAndUnavailableOnesGrey)
{
    int pairs = 0;
    for (const PictureDescription& desc : listedPictures()) {
        std::string name = desc.name;
        size_t suffix = name.rfind("_r.");
        if (suffix == std::string::npos || suffix + 6 != name.size())
            continue;
        const PictureDescription* base = listed(name.substr(0, suffix) + name.substr(suffix + 2));
        if (!base)
            continue;
        ++pairs;
        EXPECT_GT(meanLuminance(load(desc)), meanLuminance(load(*base)) + 20) << desc.name << " vs " << base->name;
    }
    EXPECT_GT(pairs, 0);

    for (const PictureDescription& desc : listedPictures()) {
        if (desc.name.find("_disabled.") == std::string::npos && desc.name.find("_again.") == std::string::npos)
            continue;
        stage::Image image = load(desc);
        stage::Color4B c = image.getPixel(desc.width / 2, desc.height / 4);
        int chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        EXPECT_LT(chroma, 24) << desc.name << " should look unavailable (grey)";
    }
}

TEST_F(PicturePack, FontNamesLeadToTheSystemFonts)
{
    std::string cjk = resolve("fonts/SourceHanSansCN-Regular.ttf");
    std::string latin = resolve("fonts/arial.ttf");
    ASSERT_FALSE(cjk.empty());
    ASSERT_FALSE(latin.empty());
    EXPECT_EQ(stage::FontRegistry::getInstance().familyOfFile(cjk).rfind("Noto Sans CJK", 0), 0u) << stage::FontRegistry::getInstance().familyOfFile(cjk);
    EXPECT_EQ(stage::FontRegistry::getInstance().familyOfFile(latin), "Liberation Sans");
}
