// Long texts cut into entries a list can show whole: nothing lost, nothing
// empty, each piece within its lines, ends at a word or a punctuation mark.
#include "screens/content/TextPieces.h"

#include "PicturePackPaths.h"

#include "app/Globe.h"

#include "stage/FileUtils.h"
#include "stage/Label.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// The tests hand split a box and a line count, then linesOf lays the resulting pieces out in a
// label with the same font, size, width and line height.
class TextPiecesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The search paths belong to a process-wide object, so they are saved before the picture
        // pack paths are added, and TearDown can put back the earlier state.
        searchPaths = stage::FileUtils::getInstance().getSearchPaths();
        picturepack::addPicturePackSearchPaths();
    }
    void TearDown() override { stage::FileUtils::getInstance().setSearchPaths(searchPaths); }

    static int linesOf(const std::string& text)
    {
        stage::RefPtr<stage::Label> label =
            stage::Label::createWithTTF(text, box.font, box.fontSize, stage::Size(box.width, 0));
        label->setLineHeight(box.lineHeight);
        return label->getStringNumLines();
    }

    static inline const TextPieces::Box box{Globe::FONTNAME, 30, 600, 36};
    std::vector<std::string> searchPaths;
};

std::string repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

}  // namespace

TEST_F(TextPiecesTest, AShortTextIsOnePieceAndABlankOneNone)
{
    EXPECT_EQ(TextPieces::split("  你好，世界  ", box, 3), std::vector<std::string>{"你好，世界"});
    EXPECT_TRUE(TextPieces::split("", box, 3).empty());
    EXPECT_TRUE(TextPieces::split(" \t\r\n\xE3\x80\x80 ", box, 3).empty());
}

TEST_F(TextPiecesTest, ALongTextIsCutIntoPiecesOfAtMostTheLinesWithNothingLost)
{
    // A cut between words drops the space there, so the check puts " " back; Chinese text is cut
    // between characters and needs nothing.
    const struct {
        const char* name;
        std::string text;
        std::string joint;  // what lies between two pieces in the text
    } cases[] = {
        {"Chinese with punctuation", repeated("云端游戏服务说明的一部分，内容较长。", 40), ""},
        {"Chinese without any", repeated("云", 700), ""},
        {"words", repeated("cloud gaming on the big screen ", 60), " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> pieces = TextPieces::split(c.text, box, 4);
        ASSERT_GE(pieces.size(), 3u);
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LE(linesOf(pieces[i]), 4) << i;
            EXPECT_FALSE(pieces[i].empty());
            joined += (i > 0 ? c.joint : "") + pieces[i];
        }
        // The English row ends in a space that split trims away: 60 times 31 characters give 1860,
        // of which 1859 remain to compare.
        EXPECT_EQ(joined, TextPieces::trim(c.text));
    }
}

TEST_F(TextPiecesTest, PiecesEndAtAWordOrAPunctuationMark)
{
    const std::set<std::string> words = {"cloud", "gaming", "on", "the", "big", "screen"};
    for (const std::string& piece : TextPieces::split(repeated("cloud gaming on the big screen ", 60), box, 2)) {
        std::istringstream in(piece);
        // A word cut in two would show up as a fragment such as "gam", which is not in the set.
        for (std::string word; in >> word;)
            EXPECT_EQ(words.count(word), 1u) << "no word is cut: " << word;
    }
    const std::vector<std::string> pieces = TextPieces::split(repeated("云端游戏服务说明，", 60), box, 2);
    // Only the ends made by a cut are checked, so the last piece is left out. The comma takes
    // three bytes in UTF-8, hence the substr.
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_EQ(pieces[i].substr(pieces[i].size() - 3), "，") << i;
}

TEST_F(TextPiecesTest, ATextPastTheBoundIsCutFirst)
{
    const std::vector<std::string> pieces = TextPieces::split(repeated("云", 100000), box, 40);
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    // 4095 + 3 = 4098, so the bound is 4096: the text keeps one character less than that before
    // the three dots are added.
    EXPECT_EQ(Globe::getUtf32StringLength(joined), TextPieces::kMaxCharacters + 2) << "4095 characters and \"...\"";
}

TEST_F(TextPiecesTest, LinesAreTrimmedAndBlankOnesLeftOut)
{
    // The ideographic space counts as blank too, so its line vanishes like the empty ones, and the
    // "\r" before a "\n" is trimmed off.
    EXPECT_EQ(TextPieces::lines("一\r\n\r\n  二  \n\n\xE3\x80\x80\n三"), (std::vector<std::string>{"一", "二", "三"}));
    EXPECT_TRUE(TextPieces::lines("").empty());
    EXPECT_TRUE(TextPieces::lines("\n\n").empty());
    EXPECT_FALSE(TextPieces::isBlank("。"));
    EXPECT_TRUE(TextPieces::isBlank("\xE3\x80\x80 \t"));
}
