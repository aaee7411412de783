// The edit box: what its text may hold (characters, not bytes; the input
// mode's characters), who hears about changes (the delegate, only when the
// keyboard says so), and what it draws (placeholder or text, inside the box).
#include "PictureTest.h"

#include "stage/EditBox.h"
#include "stage/FileUtils.h"
#include "stage/Label.h"
#include "stage/TextureCache.h"

#include <memory>
#include <string>
#include <vector>

using namespace stage;
using picturetest::PictureTest;

namespace {

using Mode = EditBox::InputMode;

// Code points of a UTF-8 text, counted independently of the box: every byte
// that does not continue a sequence starts a character.
size_t codePoints(const std::string& text)
{
    // The two top bits decide. For "a\xC3\xA9" the masked bytes are 0x40, 0xC0 and 0x80, so only
    // the first two count and three bytes make two characters.
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Writes down each callback as one string and remembers which box sent it. calls[i] and boxes[i]
// belong together. The box pointers are kept without a reference and serve only for comparison.
class RecordingDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override { record("begin", box); }
    // Reads the text from the box during the callback, while the changed entry uses the text
    // passed as an argument, so between them the two show that both sources agree.
    void editBoxEditingDidEnd(EditBox* box) override { record("end:" + box->getText(), box); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override { record("changed:" + text, box); }
    void editBoxReturn(EditBox* box) override { record("return", box); }

    std::vector<std::string> calls;
    std::vector<EditBox*> boxes;

private:
    // The one place that appends, so the two vectors keep the same length.
    void record(const std::string& call, EditBox* box)
    {
        calls.push_back(call);
        boxes.push_back(box);
    }
};

// For tests that look at text, settings and callbacks. None of its users draws the box, so the
// default size has no bearing on their results.
RefPtr<EditBox> plainBox(Size size = Size(300, 60)) { return EditBox::create(size, std::string()); }

}  // namespace

// Maximum length, in characters.
namespace {

// One limit and what is left of the text under it. A maxLength of 0 means no limit, as the NoLimit
// case shows with 300 characters that all stay.
struct TextLengthCase {
    const char* name;
    std::string text;
    int maxLength;
    std::string expected;
};

}  // namespace

class EditBoxMaxLength : public ::testing::TestWithParam<TextLengthCase> {};

// The limit is set before the text here, so setText has to do the cutting.
// ALowerLimitCutsTheTextAlready covers the opposite order.
TEST_P(EditBoxMaxLength, CountsCharactersNotBytes)
{
    const TextLengthCase& c = GetParam();
    RefPtr<EditBox> box = plainBox();
    box->setMaxLength(c.maxLength);
    box->setText(c.text);
    EXPECT_EQ(box->getText(), c.expected);
    // The box's own count is held against codePoints, which shares no code with it. For the eight
    // Chinese characters both must say 8, although the text takes 24 bytes.
    EXPECT_EQ(box->getTextLength(), codePoints(c.expected));
    // A cut in the middle of a sequence would leave an incomplete character at the end, so the
    // text would no longer equal its sanitized form.
    EXPECT_EQ(Label::sanitizeUtf8(box->getText()), box->getText()) << "never cut inside a character";
}

// MixedWidths holds characters of one, two, three and four bytes: the limit of 4 keeps 10 bytes
// and drops only the "z". In the last case the literal is split after \xFF because "b" and "c" are
// hex digits and would otherwise be read as part of the escape. The bad byte counts as one
// character, so a limit of 3 keeps "a", the replacement and "b".
INSTANTIATE_TEST_SUITE_P(
    Texts, EditBoxMaxLength,
    ::testing::Values(
        // 8 Chinese characters are 24 bytes.
        TextLengthCase{"EightChineseFitEight", "\xE6\x98\xB5\xE7\xA7\xB0\xE6\x9C\x80\xE9\x95\xBF\xE5\x85\xAB\xE4\xB8\xAA"
                                           "\xE5\xAD\x97\xE7\xAC\xA6",
                   8,
                   "\xE6\x98\xB5\xE7\xA7\xB0\xE6\x9C\x80\xE9\x95\xBF\xE5\x85\xAB\xE4\xB8\xAA\xE5\xAD\x97\xE7\xAC\xA6"},
        TextLengthCase{"NinthChineseIsCut",
                   "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83\xE5\x85\xAB"
                   "\xE4\xB9\x9D",
                   8, "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83\xE5\x85\xAB"},
        TextLengthCase{"TwelveDigitsIntoEleven", "138001380001", 11, "13800138000"},
        TextLengthCase{"ExactlyTheLimit", "123456", 6, "123456"},
        TextLengthCase{"MixedWidths", "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80z", 4, "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80"},
        TextLengthCase{"FourByteCharacterIsOne", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81", 1, "\xF0\x9F\x98\x80"},
        TextLengthCase{"NoLimit", std::string(300, 'x'), 0, std::string(300, 'x')},
        // An invalid byte becomes one replacement character (U+FFFD).
        TextLengthCase{"InvalidByteIsOneCharacter", "a\xFF" "bc", 3, "a\xEF\xBF\xBD" "b"}),
    [](const ::testing::TestParamInfo<TextLengthCase>& info) { return std::string(info.param.name); });

TEST(EditBox, ALowerLimitCutsTheTextAlready)
{
    RefPtr<EditBox> box = plainBox();
    box->setText("\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B");
    // Setting a limit works on the text already in the box, not only on the next setText. Raising
    // it afterwards cannot bring the lost characters back, because the box does not remember them.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "\xE4\xB8\x80\xE4\xBA\x8C");
    box->setMaxLength(10);
    EXPECT_EQ(box->getText(), "\xE4\xB8\x80\xE4\xBA\x8C") << "what was cut stays cut";
    // A negative limit is stored as 0, so getMaxLength reports no limit and never a negative
    // number.
    box->setMaxLength(-5);
    EXPECT_EQ(box->getMaxLength(), 0);
}

// Input modes.
namespace {

// A text and the part of it that a mode lets through. Characters that do not fit are dropped one
// by one; the rest of the text is kept in its order.
struct ModeCase {
    const char* name;
    Mode mode;
    std::string text;
    std::string expected;
};

}  // namespace

class EditBoxInputMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EditBoxInputMode, KeepsOnlyWhatTheModeAdmits)
{
    const ModeCase& c = GetParam();
    RefPtr<EditBox> box = plainBox();
    // The mode comes first, so it is setText that filters. ANewModeFiltersTheCurrentText checks
    // the other order.
    box->setInputMode(c.mode);
    EXPECT_EQ(box->getInputMode(), c.mode);
    box->setText(c.text);
    EXPECT_EQ(box->getText(), c.expected);
}

// Numeric admits ASCII digits only: the last character of its text is a full-width five, and it
// goes the way of the "a" and the blank. Decimal drops the second point but keeps the digits
// behind it, so "3.14.15x" becomes "3.1415". SingleLine removes both \r and \n and puts no blank
// in their place.
INSTANTIATE_TEST_SUITE_P(
    Modes, EditBoxInputMode,
    ::testing::Values(
        ModeCase{"AnyKeepsLineBreaks", Mode::Any, "two\nlines", "two\nlines"},
        ModeCase{"SingleLineDropsLineBreaks", Mode::SingleLine, "a\nb\r\nc", "abc"},
        ModeCase{"SingleLineKeepsChinese", Mode::SingleLine, "\xE6\x98\xB5 \xE7\xA7\xB0", "\xE6\x98\xB5 \xE7\xA7\xB0"},
        ModeCase{"NumericKeepsDigits", Mode::Numeric, "12a3 4\xEF\xBC\x95", "1234"},
        ModeCase{"PhoneNumberKeepsDialable", Mode::PhoneNumber, "+86 138-0013*#", "+861380013*#"},
        ModeCase{"DecimalKeepsOnePoint", Mode::Decimal, "3.14.15x", "3.1415"},
        ModeCase{"EmailDropsBlanks", Mode::EmailAddress, " a b@c.d\n", "ab@c.d"},
        ModeCase{"UrlDropsBlanks", Mode::Url, "http://x.test/a b", "http://x.test/ab"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(EditBox, TheModeFiltersBeforeTheLengthIsCounted)
{
    RefPtr<EditBox> box = plainBox();
    box->setInputMode(Mode::PhoneNumber);
    box->setMaxLength(11);
    // The text has 12 digits and 3 blanks. Filtering first gives 138001380009, which the limit
    // cuts to the expected 11 digits. Cutting first would keep "138 0013 80" and leave only 9
    // digits after the filter.
    box->setText("138 0013 8000 9");
    EXPECT_EQ(box->getText(), "13800138000");
}

TEST(EditBox, ANewModeFiltersTheCurrentText)
{
    RefPtr<EditBox> box = plainBox();
    box->setText("a1\nb2");
    // A change of mode runs the filter over the current text at once: the letters and the line
    // break go, the two digits stay.
    box->setInputMode(Mode::Numeric);
    EXPECT_EQ(box->getText(), "12");
}

// The delegate.
TEST(EditBox, SetTextNeverCallsTheDelegate)
{
    // Declared before the box, so at the end of the test the box's reference is dropped while the
    // delegate is still there.
    RecordingDelegate delegate;
    RefPtr<EditBox> box = plainBox();
    box->setDelegate(&delegate);
    box->setText("13800138000");
    box->setText("");
    box->setMaxLength(3);
    box->setInputMode(Mode::Numeric);
    EXPECT_TRUE(delegate.calls.empty());
}

TEST(EditBox, TheKeyboardsNotificationsReachTheDelegateWithTheBox)
{
    RecordingDelegate delegate;
    RefPtr<EditBox> box = plainBox();
    box->setDelegate(&delegate);
    EXPECT_EQ(box->getDelegate(), &delegate);

    // Stands in for the platform's keyboard, which reports through these notify calls. Begin and
    // end also switch isEditing.
    box->notifyEditingDidBegin();
    EXPECT_TRUE(box->isEditing());
    // setText stays silent even during editing. Only the notifyTextChanged that follows tells the
    // delegate, and it passes on the text the box holds at that moment.
    box->setText("abc");
    box->notifyTextChanged();
    box->notifyReturn();
    box->notifyEditingDidEnd();
    EXPECT_FALSE(box->isEditing());
    // The whole list is compared, so an extra call from setText would fail here just as a missing
    // or misplaced one would.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:abc", "return", "end:abc"}));
    for (EditBox* seen : delegate.boxes)
        EXPECT_EQ(seen, box.get());
}

TEST(EditBox, NotificationsWithoutADelegateDoNothing)
{
    // The delegate is optional. The notifications must still keep the editing state right, which
    // the last check reads back after a begin and an end.
    RefPtr<EditBox> box = plainBox();
    box->notifyEditingDidBegin();
    box->notifyTextChanged();
    box->notifyReturn();
    box->notifyEditingDidEnd();
    EXPECT_FALSE(box->isEditing());
}

TEST(EditBox, ADelegateThatGoesFirstDetachesItself)
{
    RefPtr<EditBox> first = plainBox();
    RefPtr<EditBox> second = plainBox();
    {
        // One delegate serves two boxes and ends with this inner scope while both still refer to
        // it. It has to detach from every box that uses it, not only from the last one it was
        // given to.
        RecordingDelegate delegate;
        first->setDelegate(&delegate);
        second->setDelegate(&delegate);
    }
    EXPECT_EQ(first->getDelegate(), nullptr);
    EXPECT_EQ(second->getDelegate(), nullptr);
    first->notifyEditingDidEnd();  // would reach freed memory otherwise
}

TEST(EditBox, ABoxThatGoesFirstLeavesTheDelegateIntact)
{
    // Held on the heap so that the test decides when it is destroyed: after one of its boxes, but
    // before the other.
    auto delegate = std::make_unique<RecordingDelegate>();
    RefPtr<EditBox> kept = plainBox();
    {
        // The only reference to this box, so the box is destroyed at the end of the scope and has
        // to take itself off the delegate's records.
        RefPtr<EditBox> gone = plainBox();
        gone->setDelegate(delegate.get());
        kept->setDelegate(delegate.get());
    }
    delegate.reset();  // must not touch the freed box
    // The box that is still alive must be detached as usual, even though another box left the
    // delegate before it.
    EXPECT_EQ(kept->getDelegate(), nullptr);
}

TEST(EditBox, ChangingTheDelegateMovesTheNotifications)
{
    RecordingDelegate oldDelegate, newDelegate;
    RefPtr<EditBox> box = plainBox();
    box->setDelegate(&oldDelegate);
    // A box has one delegate at a time. The second call replaces the first delegate, and a null
    // delegate ends the notifications altogether.
    box->setDelegate(&newDelegate);
    box->notifyReturn();
    EXPECT_TRUE(oldDelegate.calls.empty());
    EXPECT_EQ(newDelegate.calls.size(), 1u);
    box->setDelegate(nullptr);
    box->notifyReturn();
    EXPECT_EQ(newDelegate.calls.size(), 1u);
}

TEST(EditBox, ADelegateMayDropTheLastReferenceToTheBox)
{
    // Holds the only reference to the box and lets go of it inside the callback, so the box can be
    // destroyed while its own notifyEditingDidEnd is still running.
    struct Dropping : EditBoxDelegate {
        RefPtr<EditBox> box;
        void editBoxEditingDidEnd(EditBox*) override { box = nullptr; }
    } delegate;
    delegate.box = plainBox();
    delegate.box->setDelegate(&delegate);
    // The call goes through a plain pointer because delegate.box turns null in the middle of it.
    // After the call the pointer may dangle, so only the delegate's own reference is checked.
    EditBox* raw = delegate.box.get();
    raw->notifyEditingDidEnd();
    EXPECT_FALSE(delegate.box);
}

// What the box shows.
TEST(EditBox, ThePlaceholderShowsOnlyWhileTheTextIsEmpty)
{
    RefPtr<EditBox> box = plainBox();
    // The literal is split before the "8", which would otherwise be taken as a further digit of
    // the \xBF escape.
    box->setPlaceholder("\xE6\x98\xB5\xE7\xA7\xB0\xE6\x9C\x80\xE9\x95\xBF" "8\xE4\xBD\x8D");
    EXPECT_TRUE(box->isPlaceholderShown());
    // The displayed text switches between placeholder and content, and emptying the box again
    // brings the placeholder back.
    EXPECT_EQ(box->getDisplayedText(), box->getPlaceholder());
    box->setText("Tom");
    EXPECT_FALSE(box->isPlaceholderShown());
    EXPECT_EQ(box->getDisplayedText(), "Tom");
    box->setText("");
    EXPECT_TRUE(box->isPlaceholderShown());
}

TEST(EditBox, APasswordShowsOneDotPerCharacter)
{
    RefPtr<EditBox> box = plainBox();
    box->setInputFlag(EditBox::InputFlag::Password);
    // Three characters in five bytes. A count of bytes would show five dots instead of three.
    // getText still returns the real text, so the dots exist only in what is displayed.
    box->setText("ab\xE4\xB8\x80");
    EXPECT_EQ(box->getText(), "ab\xE4\xB8\x80");
    EXPECT_EQ(box->getDisplayedText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    box->setInputFlag(EditBox::InputFlag::InitialCapsWord);
    EXPECT_EQ(box->getDisplayedText(), "ab\xE4\xB8\x80") << "other flags leave the text as it is";
}

TEST(EditBox, KeepsTheOtherSettingsItIsGiven)
{
    RefPtr<EditBox> box = plainBox();
    box->setReturnType(EditBox::ReturnType::Done);
    // The font and the placeholder font are set to different names and sizes, so a setter that
    // wrote to the wrong one of the two would show up below.
    box->setFont("fonts/arial.ttf", 40);
    box->setFontSize(-3);  // ignored
    box->setPlaceholderFont("fonts/SourceHanSansCN-Regular.ttf", 28);
    box->setPlaceholderFontColor(Color3B(1, 2, 3));
    EXPECT_EQ(box->getReturnType(), EditBox::ReturnType::Done);
    EXPECT_EQ(box->getFontName(), "fonts/arial.ttf");
    EXPECT_EQ(box->getFontSize(), 40);
    EXPECT_EQ(box->getPlaceholderFontName(), "fonts/SourceHanSansCN-Regular.ttf");
    EXPECT_EQ(box->getPlaceholderFontSize(), 28);
    // The colour was given without alpha and comes back fully opaque.
    EXPECT_EQ(box->getPlaceholderFontColor(), Color4B(1, 2, 3, 255));
    // The box is anchored at its middle without being told to. The picture tests rely on this when
    // they work out its rectangle from the position.
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

namespace {

// Black is neither reddish nor greenish, so the backdrop itself is never counted as ink, and
// coloured text blended into it only gets darker without changing its hue.
const Color4B kBackdrop(0, 0, 0, 255);

// The limit of 120 lets in edge pixels about half covered by ink: pure red at half strength over
// black is still about 127.
bool isReddish(Color4B c) { return c.r > 120 && c.g < 60 && c.b < 60; }
bool isGreenish(Color4B c) { return c.g > 120 && c.r < 60 && c.b < 60; }

// Adds a small blue picture that boxes can load by its bare name as their background.
class EditBoxPicture : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        Image panel;
        panel.initWithColor(30, 30, Color4B(0, 0, 255, 255));
        ASSERT_TRUE(panel.savePng(scratch.file("field.png")));
        // Put in front of the other search paths, so "field.png" resolves to the picture just
        // written and not to one of the same name elsewhere.
        FileUtils::getInstance().addSearchPath(scratch.path(), true);
    }
    void TearDown() override
    {
        // Textures loaded from this test's directory must not stay in the shared cache for the
        // tests that follow.
        TextureCache::getInstance().removeAllTextures();
        PictureTest::TearDown();
    }

    // Pixels of the picture matching `wanted`, inside and outside a rectangle.
    template <typename Wanted>
    static std::pair<int, int> count(const Image& picture, const Rect& inside, Wanted wanted)
    {
        // Pixels are tested at their centres, so a rectangle with whole-number edges splits them
        // cleanly. For a left edge at 140, pixel 139 has its centre at 139.5 and is outside, while
        // pixel 140 is inside.
        int in = 0, out = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x) {
                if (!wanted(at(picture, x, y)))
                    continue;
                (inside.containsPoint(Vec2(x + 0.5f, y + 0.5f)) ? in : out) += 1;
            }
        return {in, out};
    }
};

}  // namespace

TEST_F(EditBoxPicture, DrawsThePlaceholderOrTheTextInTheirColours)
{
    // The placeholder is red and the text green, so the colour of the ink alone tells which of the
    // two was drawn.
    RefPtr<EditBox> box = EditBox::create(Size(300, 60), std::string());
    box->setPosition(Vec2(200, 50));
    box->setPlaceholder("Placeholder");
    box->setPlaceholderFontColor(Color3B(255, 0, 0));
    box->setFontColor(Color3B(0, 255, 0));
    // The box is centred on (200, 50): 200 - 150 = 50 and 50 - 30 = 20. It lies in the middle of a
    // picture 100 high, so the rectangle is the same whether y counts up or down.
    Rect area(50, 20, 300, 60);

    // Both counts are taken before the next render, so they do not depend on this picture
    // outliving it.
    const Image& empty = render(box, 400, 100, kBackdrop);
    EXPECT_GT(count(empty, area, isReddish).first, 40);
    EXPECT_EQ(count(empty, area, isGreenish).first, 0);

    box->setText("Typed text");
    const Image& typed = render(box, 400, 100, kBackdrop);
    EXPECT_EQ(count(typed, area, isReddish).first, 0);
    EXPECT_GT(count(typed, area, isGreenish).first, 40);
    // Left-aligned: the ink starts just after the padding.
    auto [first, last] = inkColumns(typed, kBackdrop);
    // A few pixels of play on either side allow for the space a font leaves before its first
    // letter and for soft edges.
    EXPECT_GE(first, 50 + int(EditBox::kTextPadding) - 2);
    EXPECT_LE(first, 50 + int(EditBox::kTextPadding) + 6);
    // The box reaches to 350, so ink that ends before 250 also rules out text that is centred or
    // stretched over the width.
    EXPECT_LT(last, 250);
}

TEST_F(EditBoxPicture, TextLongerThanTheBoxIsClippedToIt)
{
    RefPtr<EditBox> box = EditBox::create(Size(120, 40), std::string());
    box->setPosition(Vec2(200, 50));
    box->setFontColor(Color3B(0, 255, 0));
    // Sixty wide letters in a box 120 wide would have only 2 units each, so the line is bound to
    // run over the edge.
    box->setText(std::string(60, 'W'));
    const Image& picture = render(box, 400, 100, kBackdrop);
    // The box covers 200 - 60 = 140 to 260 across and 30 to 70 down. Ink inside shows that the
    // text is drawn at all; without that check an empty picture would pass.
    auto [inside, outside] = count(picture, Rect(140, 30, 120, 40), isGreenish);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(EditBoxPicture, TheBackgroundCoversTheBox)
{
    RefPtr<EditBox> box = EditBox::create(Size(300, 60), "field.png");
    ASSERT_TRUE(box);
    box->setPosition(Vec2(200, 50));
    const Image& picture = render(box, 400, 100, kBackdrop);
    const Color4B blue(0, 0, 255, 255);
    // Four points two or three pixels inside the corners of the area 50 to 350 by 20 to 80, and
    // the middle. The source picture is only 30 by 30, so it has to be spread over the whole box
    // to reach them.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{52, 22}, {347, 22}, {52, 77}, {347, 77}, {200, 50}})
        EXPECT_TRUE(pixelIs(picture, x, y, blue));
    // Two pixels beyond the left and right edges the backdrop must show again, so the background
    // does not spill over.
    EXPECT_TRUE(pixelIs(picture, 48, 50, kBackdrop));
    EXPECT_TRUE(pixelIs(picture, 352, 50, kBackdrop));
}

TEST_F(EditBoxPicture, AMissingBackgroundMakesNoBox)
{
    // Creation fails as a whole instead of giving a box without its picture, and the log says why.
    LogCapture log;
    EXPECT_FALSE(EditBox::create(Size(300, 60), "no-such-field.png"));
    EXPECT_GE(log.count("EditBox: cannot load"), 1u);
}
