// Text labels: measured sizes, wrapping of Chinese text at the box width,
// alignment, line height, bold, letter spacing, colours, font files found
// through the search paths or replaced by the fallback, and invalid UTF-8.
#include "PictureTest.h"

#include "stage/FontRegistry.h"
#include "stage/Label.h"
#include "stage/TextLayout.h"

#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace stage;
using picturetest::PictureTest;

namespace {

// Checks text first by its measured size and line count, then by the pixels it leaves on a black
// picture. Most tests build a Label, change one property and read the size straight away; those
// about placement and colour render it under a root node and look for ink. The later ones drive
// TextLayout directly, also on other threads. Expected numbers follow from the font size and box
// or from a second label used as reference. The two font files named here must exist on the
// machine that runs the tests.
const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kLatinFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// The background colour: inkColumns and inkRows take it to tell text from empty picture, and the
// TextLayout tests fill their pictures with it.
const Color4B kBlack(0, 0, 0, 255);

// Han characters only, so that no punctuation rule moves a line break.
std::string hanCharacters(int count)
{
    // Strings, not chars, because each of these characters takes three bytes in UTF-8. The count
    // is in characters: hanCharacters(12) goes once through the ten and adds the first two again,
    // 36 bytes in all.
    static const char* pool[] = {"中", "文", "测", "试", "标", "签", "换", "行", "游", "戏"};
    std::string text;
    for (int i = 0; i < count; ++i)
        text += pool[i % 10];
    return text;
}

// The default Size() means no box. With the anchor at 0,0 the lower left corner of the label sits
// on its parent's origin, so a picture as large as the box shows exactly the box.
RefPtr<Label> label(const std::string& text, const char* font, float size, Size box = Size(),
                    TextHAlignment h = TextHAlignment::Left, TextVAlignment v = TextVAlignment::Top)
{
    RefPtr<Label> l = Label::createWithTTF(text, font, size, box, h, v);
    l->setAnchorPoint(Vec2(0, 0));
    return l;
}

}  // namespace

// The bounds are wide on purpose of the check: 60 to 140 for the width and 40 to 64 for the
// height, so small differences in hinting or font metrics do not matter.
TEST_F(PictureTest, LabelWithoutABoxMeasuresItsText)
{
    RefPtr<Label> l = label("Hello", kLatinFont, 40);
    Size text = l->getTextSize();
    EXPECT_EQ(l->getContentSize(), text);
    EXPECT_GT(text.width, 40 * 1.5f);
    EXPECT_LT(text.width, 40 * 3.5f);
    // One line: the font's height, a little more than the size.
    EXPECT_GT(text.height, 40.0f);
    EXPECT_LT(text.height, 40 * 1.6f);
    EXPECT_EQ(l->getStringNumLines(), 1);
}

TEST_F(PictureTest, LabelBoxIsItsContentSizeAndAZeroSideTakesTheText)
{
    RefPtr<Label> l = label("Hello", kLatinFont, 40, Size(300, 80));
    EXPECT_EQ(l->getContentSize(), Size(300, 80));
    EXPECT_LT(l->getTextSize().width, 300.0f);
    l->setDimensions(300, 0);
    // A zero side is open: the width stays at the 300 asked for and the height comes from the
    // text.
    EXPECT_EQ(l->getContentSize(), Size(300, l->getTextSize().height));
    l->setDimensions(0, 0);
    EXPECT_EQ(l->getContentSize(), l->getTextSize());
}

// No frame is rendered between setString and reading the size, so the label has to lay out its
// text when asked. An empty string counts as zero lines and has no height, not the height of one
// blank line.
TEST_F(PictureTest, LabelSizeFollowsItsStringAtOnce)
{
    RefPtr<Label> l = label("", kLatinFont, 30);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getStringNumLines(), 0);
    l->setString("Wide text here");
    float wide = l->getContentSize().width;
    EXPECT_GT(wide, 0);
    l->setString("W");
    EXPECT_LT(l->getContentSize().width, wide / 4);
}

// Noto Sans CJK sets every Han character one em wide, so the number of lines
// follows from the box width alone.
struct WrapCase {
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    int characters;
    float size;
    float width;
    float lineHeight;
};

// PictureTest is already a googletest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base class.
class ChineseWrapping : public PictureTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ChineseWrapping, BreaksLinesAtTheBoxWidth)
{
    const WrapCase& c = GetParam();
    RefPtr<Label> l = label(hanCharacters(c.characters), kCjkFont, c.size, Size(c.width, 0));
    l->setLineHeight(c.lineHeight);
    // Whole characters that fit on a line. The NarrowBox case has floor(100 / 24) = 4 of them, and
    // 25 characters then need (25 + 3) / 4 = 7 lines, the last holding one.
    int perLine = int(std::floor(c.width / c.size));
    int lines = (c.characters + perLine - 1) / perLine;
    EXPECT_EQ(l->getStringNumLines(), lines);
    EXPECT_NEAR(l->getTextSize().height, lines * c.lineHeight, 1.0);
    // The content keeps the full box width even where the lines are shorter: four characters of 24
    // fill 96 of the 100.
    EXPECT_EQ(l->getContentSize(), Size(c.width, l->getTextSize().height));
    EXPECT_LE(l->getTextSize().width, c.width);
    EXPECT_EQ(l->getUnknownGlyphCount(), 0);
}

// ThreeLines fills its lines exactly, 30 characters at 10 a line, and so catches an extra empty
// line at the end. OneCharacterPerLine has room for 1.25 characters, the smallest count a line can
// hold.
INSTANTIATE_TEST_SUITE_P(Label, ChineseWrapping,
                         ::testing::Values(WrapCase{"ThreeLines", 30, 20, 210, 30},
                                           WrapCase{"FitsOnOne", 10, 30, 1000, 40},
                                           WrapCase{"NarrowBox", 25, 24, 100, 30},
                                           WrapCase{"OneCharacterPerLine", 4, 40, 50, 45}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// A maximum line width wraps like a box but does not become the content size: 130 / 20 leaves room
// for six characters, so the label is about 6 * 20 = 120 wide, not 130.
TEST_F(PictureTest, LabelMaxLineWidthWrapsButKeepsTheTextSize)
{
    RefPtr<Label> l = label(hanCharacters(12), kCjkFont, 20);
    l->setMaxLineWidth(130);  // six characters a line
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_EQ(l->getContentSize(), l->getTextSize());
    EXPECT_NEAR(l->getTextSize().width, 120, 1.5);
}

TEST_F(PictureTest, LabelHorizontalAlignmentPlacesTextInTheBox)
{
    struct Case {
        TextHAlignment alignment;
        const char* name;
    } cases[] = {{TextHAlignment::Left, "left"}, {TextHAlignment::Center, "centre"}, {TextHAlignment::Right, "right"}};
    for (const Case& c : cases) {
        RefPtr<Label> l = label("ABC", kLatinFont, 30, Size(300, 60), c.alignment, TextVAlignment::Center);
        RefPtr<Node> root = Node::create();
        root->addChild(l);
        const Image& image = render(root, 300, 60);
        // The first and last columns holding ink; a negative first means that the picture is
        // empty, which has to be ruled out before the positions are compared.
        auto [first, last] = inkColumns(image, kBlack);
        ASSERT_GE(first, 0) << c.name << ": nothing drawn";
        if (c.alignment == TextHAlignment::Left) {
            EXPECT_LT(first, 6) << c.name;
        }
        if (c.alignment == TextHAlignment::Right) {
            // The last column of the picture is 299, so at most five columns may stay empty at the
            // right, as many as the left case allows at its side.
            EXPECT_GT(last, 293) << c.name;
        }
        if (c.alignment == TextHAlignment::Center) {
            EXPECT_NEAR((first + last) / 2.0, 150.0, 3.0) << c.name;
        }
    }
}

// Rows count upwards from the bottom edge, so text at the top has its ink in high rows: above 185
// of 200 for Top, below 15 for Bottom.
TEST_F(PictureTest, LabelVerticalAlignmentPlacesTextInTheBox)
{
    struct Case {
        TextVAlignment alignment;
        const char* name;
    } cases[] = {{TextVAlignment::Top, "top"}, {TextVAlignment::Center, "centre"}, {TextVAlignment::Bottom, "bottom"}};
    for (const Case& c : cases) {
        RefPtr<Label> l = label("ABC", kLatinFont, 30, Size(200, 200), TextHAlignment::Left, c.alignment);
        RefPtr<Node> root = Node::create();
        root->addChild(l);
        const Image& image = render(root, 200, 200);
        auto [lowest, highest] = inkRows(image, kBlack);
        ASSERT_GE(lowest, 0) << c.name << ": nothing drawn";
        if (c.alignment == TextVAlignment::Top) {
            EXPECT_GT(highest, 185) << c.name;
        }
        if (c.alignment == TextVAlignment::Bottom) {
            EXPECT_LT(lowest, 15) << c.name;
        }
        if (c.alignment == TextVAlignment::Center) {
            // The tolerance is wider than for columns because the line is centred, not its ink:
            // capitals leave the space for descenders empty and so do not lie in the middle of
            // their line.
            EXPECT_NEAR((lowest + highest) / 2.0, 100.0, 6.0) << c.name;
        }
    }
}

// The height is the number of lines times the line height, the last line included: 3 * 40 = 120,
// then 3 * 25 = 75. The second change shows that a layout already measured is done again.
TEST_F(PictureTest, LabelLineHeightSetsTheDistanceOfLines)
{
    RefPtr<Label> l = label("one\ntwo\nthree", kLatinFont, 20);
    EXPECT_EQ(l->getStringNumLines(), 3);
    l->setLineHeight(40);
    EXPECT_NEAR(l->getTextSize().height, 120, 1.0);
    l->setLineHeight(25);
    EXPECT_NEAR(l->getTextSize().height, 75, 1.0);
}

TEST_F(PictureTest, BoldTextIsWider)
{
    RefPtr<Label> regular = label("Hello World", kLatinFont, 40);
    RefPtr<Label> bold = label("Hello World", kLatinFont, 40);
    bold->setBold(true);
    EXPECT_GT(bold->getTextSize().width, regular->getTextSize().width * 1.03f);
    bold->setBold(false);
    // Switching bold off must bring back the regular width, so neither change may leave an old
    // measurement behind.
    EXPECT_FLOAT_EQ(bold->getTextSize().width, regular->getTextSize().width);
}

TEST_F(PictureTest, AdditionalKerningSpacesCharactersApart)
{
    RefPtr<Label> plain = label("ABCDE", kLatinFont, 30);
    RefPtr<Label> spaced = label("ABCDE", kLatinFont, 30);
    spaced->setAdditionalKerning(10);
    float extra = spaced->getTextSize().width - plain->getTextSize().width;
    // Between four and five gaps of 10, depending on the last character.
    EXPECT_GE(extra, 39.0f);
    // The limits 39 and 51 are 4 * 10 and 5 * 10 with one unit of slack for rounding.
    EXPECT_LE(extra, 51.0f);
}

TEST_F(PictureTest, ChineseInALatinFontStillShows)
{
    // The Latin font has no Han glyphs; the CJK font must step in.
    RefPtr<Label> l = label("Game 中文", kLatinFont, 40);
    EXPECT_EQ(l->getUnknownGlyphCount(), 0);
    RefPtr<Label> han = label("中文", kLatinFont, 40);
    // Two Han characters of one em each: 2 * 40 = 80.
    EXPECT_NEAR(han->getTextSize().width, 80, 2.0);
    RefPtr<Node> root = Node::create();
    root->addChild(han);
    const Image& image = render(root, 100, 70);
    auto [first, last] = inkColumns(image, kBlack);
    EXPECT_GE(first, 0);
    // More than 60 columns of ink cannot come from one character 40 wide, so both were drawn.
    EXPECT_GT(last - first, 60);
}

// The two colours multiply channel by channel: 255 * 255 / 255 = 255 for red, 255 * 128 / 255 =
// 128 for green, and 0 for blue.
TEST_F(PictureTest, TextColourAndNodeColourMultiply)
{
    RefPtr<Label> l = label("MMMM", kLatinFont, 40);
    l->setTextColor(Color4B(255, 255, 0, 255));
    l->setColor(Color3B(255, 128, 255));
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    const Image& image = render(root, 160, 60);
    // The strongest pixel of the strokes is the full colour.
    Color4B strongest(0, 0, 0, 255);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            Color4B c = image.getPixel(x, y);
            // Red is full in the expected colour, and edge pixels are mixed with the black
            // background, so the pixel with the most red is the one least mixed.
            if (c.r > strongest.r)
                strongest = c;
        }
    EXPECT_TRUE(picturetest::channelDistance(strongest, Color4B(255, 128, 0, 255)) <= 3)
        << picturetest::describe(strongest);
}

TEST_F(PictureTest, ChangingTheTextColourRedrawsTheText)
{
    RefPtr<Label> l = label("MMMM", kLatinFont, 40);
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    // Paints the text once in its old colour, so that the second render would show it if the
    // painted text were reused after the change.
    render(root, 160, 60);
    l->setTextColor(Color4B(0, 0, 255, 255));
    const Image& image = render(root, 160, 60);
    int red = 0, blue = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            red = std::max<int>(red, image.getPixel(x, y).r);
            blue = std::max<int>(blue, image.getPixel(x, y).b);
        }
    // Holds for the whole picture: no pixel may keep a trace of red, while at least one must be
    // nearly full blue.
    EXPECT_LT(red, 10);
    EXPECT_GT(blue, 240);
}

// The link gives the Latin font a relative name that exists below the scratch directory alone, so
// byName can find it just through the search path set here. Both system calls are asserted because
// the labels depend on them.
TEST_F(PictureTest, FontFileIsFoundThroughTheSearchPaths)
{
    ASSERT_EQ(::mkdir(scratch.file("fonts").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(kLatinFont, scratch.file("fonts/arial.ttf").c_str()), 0);
    FileUtils::getInstance().setSearchPaths({scratch.path()});
    RefPtr<Label> byName = label("Hello", "fonts/arial.ttf", 40);
    RefPtr<Label> byPath = label("Hello", kLatinFont, 40);
    RefPtr<Label> cjk = label("Hello", kCjkFont, 40);
    EXPECT_FLOAT_EQ(byName->getTextSize().width, byPath->getTextSize().width);
    // Rules out that byName and byPath agree merely because both ended up in the fallback font.
    EXPECT_NE(byName->getTextSize().width, cjk->getTextSize().width);
    EXPECT_EQ(FontRegistry::getInstance().familyOfFile(kLatinFont), "Liberation Sans");
    // A .ttc file is a collection of several fonts; the family expected for it is the simplified
    // Chinese one.
    EXPECT_EQ(FontRegistry::getInstance().familyOfFile(kCjkFont), "Noto Sans CJK SC");
}

TEST_F(PictureTest, AFileThatIsNotAFontHasNoFamily)
{
    std::string path = scratch.file("broken.ttf");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not a font", file);
    std::fclose(file);
    // Has to exist before the path is first used, since the file is reported at that first use.
    LogCapture capture;
    EXPECT_EQ(FontRegistry::getInstance().familyOfFile(path), "");
    // A label in it still shows its text in the fallback font.
    RefPtr<Label> l = label("Hello 中文", path.c_str(), 30);
    EXPECT_GT(l->getTextSize().width, 0);
    EXPECT_EQ(l->getUnknownGlyphCount(), 0);
    // The path is used twice, by familyOfFile and by the label, but reported once.
    EXPECT_EQ(capture.count("broken.ttf"), 1u);
}

// Both labels ask for the same missing file and together cause one log line. The name must stay
// unique to this test: had another test asked for it earlier, the line could already have been
// written and the count here would be 0.
TEST_F(PictureTest, MissingFontFallsBackToTheCjkFontWithOneLogLine)
{
    LogCapture capture;
    RefPtr<Label> first = label("Hello 中文", "fonts/no-such-font-for-this-test.ttf", 40);
    RefPtr<Label> second = label("Hello 中文", "fonts/no-such-font-for-this-test.ttf", 40);
    EXPECT_EQ(capture.count("no-such-font-for-this-test.ttf"), 1u);
    RefPtr<Label> cjk = label("Hello 中文", kCjkFont, 40);
    // Equal widths show that the replacement is the CJK font itself, for the Latin letters as well
    // as the Han characters.
    EXPECT_FLOAT_EQ(first->getTextSize().width, cjk->getTextSize().width);
    EXPECT_EQ(first->getUnknownGlyphCount(), 0);
}

struct Utf8Case {
    const char* name;
    // A std::string rather than a char pointer, so that an input can hold a NUL byte.
    std::string input;
    std::string expected;
};

class Utf8Sanitizing : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Sanitizing, ReplacesOrDropsWhatIsNotUtf8)
{
    EXPECT_EQ(Label::sanitizeUtf8(GetParam().input), GetParam().expected);
}

// U+FFFD, the replacement character, in UTF-8. Being a std::string, it can be joined to literals
// with +.
const std::string kReplacement = "\xEF\xBF\xBD";

// Each byte that cannot be decoded becomes one replacement: two for the overlong C0 AF, three for
// the surrogate, four for a value beyond U+10FFFF. A sequence cut short by another character gives
// one and keeps that character, while one cut by the end of the text is dropped without a mark.
// The literal "a\xE4" "b" is split because b would otherwise be read as a hex digit, and the NUL
// case passes its length because the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Label, Utf8Sanitizing,
    ::testing::Values(Utf8Case{"AsciiUnchanged", "Game 42", "Game 42"},
                      Utf8Case{"ChineseUnchanged", "游戏中心", "游戏中心"},
                      Utf8Case{"FourByteUnchanged", "\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE"},
                      Utf8Case{"StrayContinuation", "a\x80z", "a" + kReplacement + "z"},
                      Utf8Case{"InvalidLead", "a\xFFz", "a" + kReplacement + "z"},
                      Utf8Case{"Overlong", "\xC0\xAF", kReplacement + kReplacement},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80",
                               kReplacement + kReplacement + kReplacement + kReplacement},
                      Utf8Case{"CutInTheMiddle", "a\xE4" "b", "a" + kReplacement + "b"},
                      Utf8Case{"CutAtTheEnd", "ab\xE4\xB8", "ab"},
                      Utf8Case{"NulDropped", std::string("a\0b", 3), "ab"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST_F(PictureTest, LabelWithInvalidUtf8MeasuresAndDraws)
{
    RefPtr<Label> l = label("bad \xFF\xFE text \xC3", kLatinFont, 30);
    // The string is stored with its invalid bytes; they are replaced for measuring and drawing,
    // not in what getString returns.
    EXPECT_EQ(l->getString(), "bad \xFF\xFE text \xC3");  // kept as given
    EXPECT_GT(l->getTextSize().width, 0);
    RefPtr<Node> root = Node::create();
    root->addChild(l);
    const Image& image = render(root, 400, 60);
    EXPECT_GE(inkColumns(image, kBlack).first, 0);
}

// The limit counts characters of the result, not bytes of the input: two of the four Han
// characters are six bytes. The NUL case reaches its limit of 2 with "ab" and still has a NUL
// left, which must not count as cut text.
TEST(TextLayoutLimit, SanitizingStopsAtTheCharacterLimit)
{
    struct Case {
        const char* name;
        std::string input;
        size_t limit;
        std::string expected;
        bool cut;
    } cases[] = {
        {"under", "abc", 4, "abc", false},
        {"at", "abcd", 4, "abcd", false},
        {"past", "abcde", 4, "abcd", true},
        {"whole characters", "游戏中心", 2, "游戏", true},
        {"a replacement counts once", "ab\xFF" "cd", 3, "ab" + kReplacement, true},
        {"dropped NULs do not count", std::string("a\0b\0", 4), 2, "ab", false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check.
        bool cut = !c.cut;
        EXPECT_EQ(TextLayout::sanitizeUtf8(c.input, c.limit, cut), c.expected) << c.name;
        EXPECT_EQ(cut, c.cut) << c.name;
    }
}

// The introduction box of the game details: 390 x 350 at size 26, lines 35 apart.
RefPtr<Label> introduction(const std::string& text)
{
    RefPtr<Label> l = label(text, kLatinFont, 26, Size(390, 350));
    l->setLineHeight(35);
    return l;
}

TEST_F(PictureTest, ALabelShapesNoMoreOfALongTextThanItCanShow)
{
    const size_t limit = TextLayout::kMaxCharacters;
    // Without a box: one line of at most the limit, then an ellipsis.
    RefPtr<Label> line = label(std::string(100000, 'a'), kLatinFont, 20);
    // The three bytes at the end are an ellipsis, U+2026, so this label spells out what the cut
    // one should show and serves as its measure.
    RefPtr<Label> longest = label(std::string(limit, 'a') + "\xE2\x80\xA6", kLatinFont, 20);
    EXPECT_EQ(line->getString().size(), 100000u);  // kept as given
    EXPECT_FLOAT_EQ(line->getTextSize().width, longest->getTextSize().width);

    // A box without a height wraps as many lines as the limit fills.
    RefPtr<Label> column = label(std::string(100000, 'a'), kLatinFont, 20, Size(300, 0));
    RefPtr<Label> fullColumn = label(std::string(limit, 'a') + "\xE2\x80\xA6", kLatinFont, 20, Size(300, 0));
    EXPECT_EQ(column->getStringNumLines(), fullColumn->getStringNumLines());

    // A box of both sides: the characters that would fill it if each were as
    // narrow as the narrowest, for a text of words and for one unbroken run
    // of a million letters. Letters are wider than that, so those lines
    // wrap into a few times as many, not into the thousands of the whole.
    std::string words;
    for (int i = 0; i < 4000; ++i)
        words += "word ";
    // The ten lines that fit, 350 / 35, and two more: 12.
    const int boxLines = 350 / 35 + 2;
    for (const std::string& text : {words, std::string(1000000, 'a')}) {
        RefPtr<Label> box = introduction(text);
        EXPECT_GE(box->getStringNumLines(), boxLines);
        // The lower bound makes sure that the cut leaves enough text to fill the box, the upper
        // one that the rest was never laid out.
        EXPECT_LE(box->getStringNumLines(), int(boxLines / TextLayout::kNarrowestAdvance));
    }
}

TEST_F(PictureTest, ALongTextCutToWhatItsBoxCanShowLooksTheSameInTheBox)
{
    // The digit makes neighbouring words differ, so text moved by a word would change the pixels.
    // Each word takes six characters with its space.
    std::string words;
    for (int i = 0; i < 4000; ++i)
        words += "word" + std::to_string(i % 10) + " ";
    // Longer than ten lines need, shorter than the shaping limit of the box.
    const std::string beginning = words.substr(0, 600);
    RefPtr<Label> cut = introduction(words);
    RefPtr<Label> whole = introduction(beginning);
    RefPtr<Node> first = Node::create();
    first->addChild(cut);
    RefPtr<Node> second = Node::create();
    second->addChild(whole);
    const Image& shown = render(first, 390, 350);
    // Two pictures are held by reference at the same time, so the comparison relies on the first
    // staying unchanged during the second render.
    const Image& expected = render(second, 390, 350);
    EXPECT_TRUE(shown.getRgbaData() == expected.getRgbaData());
    // Two empty pictures would be equal as well, so ink has to be present.
    EXPECT_GE(inkRows(shown, kBlack).first, 0);
}

// Read as markup, the string would be a single bold x; as plain text it has eight characters, well
// over four times the width of one.
TEST_F(PictureTest, LabelTextIsNotMarkup)
{
    RefPtr<Label> markup = label("<b>x</b>", kLatinFont, 30);
    RefPtr<Label> plain = label("x", kLatinFont, 30);
    EXPECT_GT(markup->getTextSize().width, plain->getTextSize().width * 4);
}

TEST_F(PictureTest, TextLayoutPaintsOnAnotherThreadAsOnThisOne)
{
    // Generated pictures get their names written off the interface thread.
    TextStyle style;
    style.fontFile = kCjkFont;
    style.fontSize = 30;
    style.box = Size(200, 0);
    style.color = Color4B(255, 255, 255, 255);
    const std::string text = "星际远征 Galaxy Quest";
    TextLayout here;
    here.setText(text, style);

    Size thereSize;
    Image picture;
    picture.initWithColor(200, 100, kBlack);
    // The worker builds, uses and destroys its own layout and render context. It shares picture
    // and thereSize with this thread, which does not touch them until after the join.
    std::thread worker([&] {
        TextLayout there;
        there.setText(text, style);
        thereSize = there.getTextSize();
        RenderContext context(picture);
        there.draw(context, AffineTransform::identity());
    });
    worker.join();
    EXPECT_EQ(thereSize, here.getTextSize());
    // The four Han characters take 4 * 30 = 120 of the 200, which does not leave room for both
    // Latin words on the first line.
    EXPECT_EQ(here.getLineCount(), 2);
    auto [lowest, highest] = inkRows(picture, kBlack);
    EXPECT_GE(lowest, 0);
    // Rows count from the bottom, and drawing with the identity transform starts the text at the
    // picture's lower left corner, so ink above the text's height would lie outside its measured
    // size.
    EXPECT_LE(highest, int(here.getTextSize().height));
    keep(std::move(picture));
}

namespace {

struct TextCase {
    const char* name;
    std::string text;
    // A plain function pointer: lambdas without captures convert to it, and it can be compared
    // with keepStyle, which a std::function would not allow.
    void (*change)(TextStyle&);
};

// Lays the text out in a new TextLayout on every call, so whatever two calls share has to come
// from outside the layout object.
Image paintedText(const std::string& text, const TextStyle& style)
{
    Image picture;
    picture.initWithColor(320, 140, kBlack);
    TextLayout layout;
    layout.setText(text, style);
    RenderContext context(picture);
    layout.draw(context, AffineTransform::identity());
    return picture;
}

// Changes nothing; the test below also compares against its address to recognise cases that keep
// the base style.
void keepStyle(TextStyle&) {}

// Walks over the size of a and reads b at the same places, so b must be at least as large.
// Pictures from paintedText are all 320 x 140.
int differingPixels(const Image& a, const Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixel(x, y) == b.getPixel(x, y) ? 0 : 1;
    return count;
}

}  // namespace

TEST_F(PictureTest, TextDrawnAfterAnotherLooksAsWhenDrawnAlone)
{
    // Texts laid out alike share their picture; whatever differs in what
    // reaches the pixels must keep them apart.
    TextStyle base;
    base.fontFile = kCjkFont;
    base.fontSize = 30;
    base.box = Size(300, 0);
    const std::string baseText = "精选 Play 1677";
    // The cases vary the text or the style in one respect. Line height and character limit bring
    // their own text, since the first needs several lines to show and the second a text too long
    // for its box.
    const TextCase cases[] = {
        {"the same text", baseText, keepStyle},
        {"another text", "精选 Play 1678", keepStyle},
        {"colour", baseText, [](TextStyle& s) { s.color = Color4B(255, 200, 0, 255); }},
        {"size", baseText, [](TextStyle& s) { s.fontSize = 31; }},
        {"bold", baseText, [](TextStyle& s) { s.bold = true; }},
        {"kerning", baseText, [](TextStyle& s) { s.kerning = 2; }},
        {"line height", "精选\nPlay", [](TextStyle& s) { s.lineHeight = 50; }},
        {"wrap width", baseText, [](TextStyle& s) { s.box = Size(120, 0); }},
        {"alignment", baseText, [](TextStyle& s) { s.hAlignment = TextHAlignment::Right; }},
        {"font", baseText, [](TextStyle& s) { s.fontFile = kLatinFont; }},
        {"character limit", std::string(600, 'x'), [](TextStyle& s) { s.box = Size(300, 40); }},
    };
    // Painted before the loop, so the base text's picture already exists when the first case, the
    // same text, asks for it.
    const Image first = paintedText(baseText, base);
    for (const TextCase& c : cases) {
        // A new copy of the base for each case, so that changes do not add up from one case to the
        // next.
        TextStyle style = base;
        c.change(style);
        // After the base text (and every case before) on this thread...
        Image here = paintedText(c.text, style);
        // ...and on a thread that has drawn nothing yet.
        Image alone;
        // A new thread per case; it may capture by reference because it is joined before c, style
        // or alone are used again or go out of scope.
        std::thread worker([&] { alone = paintedText(c.text, style); });
        worker.join();
        EXPECT_EQ(differingPixels(here, alone), 0) << c.name;
        // Leaves out the one case that repeats both text and style and so must match the first
        // picture. The others must differ from it, which shows that the change reaches the pixels
        // at all; otherwise the comparison above would prove nothing.
        if (c.change != keepStyle || c.text != baseText) {
            EXPECT_GT(differingPixels(here, first), 0) << c.name;
        }
    }
    keep(paintedText(baseText, base));
}
