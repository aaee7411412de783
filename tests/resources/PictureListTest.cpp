// Reading the picture list: a good line becomes a picture, every kind of bad
// line refuses the whole list with the line's number.
#include "PictureList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using picturepack::PictureDescription;

TEST(PictureList, ReadsALine)
{
    std::vector<PictureDescription> pictures;
    std::string error;
    // Fields are separated by tabs, and "-" stands for no caption or no insets. The eighth field,
    // the art, may be left out. The caption's \\n is a backslash and an n in the list, which the
    // reader turns into a line break, and the second picture's line ends in \r\n to show that the
    // \r is not kept as part of a field.
    ASSERT_TRUE(picturepack::parsePictureList("# comment\n\n"
                                              "public/foucs.png\t422\t422\tframe\tbright\t-\t40,40,342,342\n"
                                              "public/a011_btn_2.png\t260\t80\tbutton\tblue\t确定\\n取消\t-\r\n"
                                              "a/tile.png\t316\t316\ttile\tblue\t商城\t-\tstore\n",
                                              pictures, error))
        << error;
    // Stops the test here if the count is wrong, as the checks below index the vector.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].name, "public/foucs.png");
    EXPECT_EQ(pictures[0].width, 422);
    EXPECT_EQ(pictures[0].look, "frame");
    EXPECT_EQ(pictures[0].caption, "");
    ASSERT_TRUE(pictures[0].hasInsets);
    EXPECT_EQ(pictures[0].insets.width, 342);
    EXPECT_EQ(pictures[0].line, 3);
    EXPECT_EQ(pictures[1].caption, "确定\n取消");
    EXPECT_FALSE(pictures[1].hasInsets);
    EXPECT_EQ(pictures[1].art, "");
    EXPECT_EQ(pictures[2].art, "store");
}

namespace {

// One faulty line and the complaint it must cause; name becomes part of the test's name.
struct BadLine {
    const char* name;
    const char* line;
    const char* reason;  // a fragment of the message
};

class PictureListRefuses : public ::testing::TestWithParam<BadLine> {};

}  // namespace

TEST_P(PictureListRefuses, ABadLine)
{
    const BadLine& c = GetParam();
    std::vector<PictureDescription> pictures;
    std::string error;
    std::string text = std::string("a/ok.png\t10\t10\tpanel\tblue\t-\t-\n") + c.line + "\n";
    EXPECT_FALSE(picturepack::parsePictureList(text, pictures, error));
    EXPECT_TRUE(pictures.empty());
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Each row breaks one rule in an otherwise acceptable line, so the reason can only come from that
// fault. TooFewFields, for example, stops after six fields, and ThreeInsets gives three numbers
// where four are needed.
INSTANTIATE_TEST_SUITE_P(
    Lines, PictureListRefuses,
    ::testing::Values(BadLine{"TooFewFields", "a/b.png\t10\t10\tpanel\tblue\t-", "7 or 8 tab-separated"},
                      BadLine{"UnknownArt", "a/b.png\t10\t10\ttile\tblue\t-\t-\tunicorn", "unknown art"},
                      BadLine{"Duplicate", "a/ok.png\t10\t10\tpanel\tblue\t-\t-", "twice"},
                      BadLine{"ParentFolder", "a/../b.png\t10\t10\tpanel\tblue\t-\t-", "unacceptable"},
                      BadLine{"Absolute", "/etc/b.png\t10\t10\tpanel\tblue\t-\t-", "unacceptable"},
                      BadLine{"NotAPicture", "a/b.txt\t10\t10\tpanel\tblue\t-\t-", "unacceptable"},
                      BadLine{"EmptySegment", "a//b.png\t10\t10\tpanel\tblue\t-\t-", "unacceptable"},
                      BadLine{"ZeroWidth", "a/b.png\t0\t10\tpanel\tblue\t-\t-", "bad size"},
                      BadLine{"NegativeHeight", "a/b.png\t10\t-5\tpanel\tblue\t-\t-", "bad size"},
                      BadLine{"HugeSide", "a/b.png\t100000\t10\tpanel\tblue\t-\t-", "bad size"},
                      BadLine{"UnknownLook", "a/b.png\t10\t10\tsparkle\tblue\t-\t-", "unknown look"},
                      BadLine{"UnknownTone", "a/b.png\t10\t10\tpanel\tpink\t-\t-", "unknown tone"},
                      BadLine{"ThreeInsets", "a/b.png\t10\t10\tframe\tblue\t-\t1,1,1", "bad insets"},
                      BadLine{"WordInsets", "a/b.png\t10\t10\tframe\tblue\t-\tx,1,1,1", "bad insets"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// A list of comments alone has no faulty line, yet it is refused with a message and not returned
// as an empty success.
TEST(PictureList, AnEmptyListIsRefused)
{
    std::vector<PictureDescription> pictures;
    std::string error;
    EXPECT_FALSE(picturepack::parsePictureList("# nothing\n", pictures, error));
    EXPECT_FALSE(error.empty());
}

// This goes through the file reader, not the text parser; the message must contain the path so
// that the failure can be traced to it.
TEST(PictureList, AMissingFileIsReportedByName)
{
    std::vector<PictureDescription> pictures;
    std::string error;
    EXPECT_FALSE(picturepack::readPictureList("/nonexistent/pictures.tsv", pictures, error));
    EXPECT_NE(error.find("/nonexistent/pictures.tsv"), std::string::npos);
}
