/*
 * Checks the fixed texts from both ends. The build's text list is parsed here on its own, and each
 * entry is compared with what Texts returns once its GBK bytes are converted to UTF-8. Literal
 * byte strings then pin the stored encoding, so a matching error in both conversions can't hide.
 */
#include "app/Texts.h"

#include "utils/StringUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// The list read independently of the build's generator: name -> UTF-8 text.
std::map<std::string, std::string> readList()
{
    std::map<std::string, std::string> texts;
    std::ifstream in(NIMBARRA_SOURCE_DIR "/src/app/texts/FixedTexts.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        // A line without a tab has no text part and is skipped.
        if (tab == std::string::npos)
            continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                char escaped = line[++i];
                text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 's' ? ' ' : escaped;
            } else {
                text += line[i];
            }
        }
        texts[line.substr(0, tab)] = text;
    }
    return texts;
}

TEST(FixedTexts, EveryListedTextComesBackFromGbkUnchanged)
{
    std::map<std::string, std::string> list = readList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(static_cast<size_t>(Texts::count()), list.size()) << "one TextId per listed text";
    for (int i = 0; i < Texts::count(); ++i) {
        TextId id = static_cast<TextId>(i);
        std::string name = Texts::name(id);
        SCOPED_TRACE(name);
        // Has to stop the test here: list[name] below would insert an empty text for an unknown
        // name.
        ASSERT_EQ(list.count(name), 1u);
        std::string gbk = Texts::gbk(id);
        EXPECT_FALSE(gbk.empty());
        EXPECT_EQ(StringUtil::GBKToUTF(gbk), list[name]);
    }
}

TEST(FixedTexts, AreStoredAsGbkBytes)
{
    // 请登录账号！ in GBK, from the code chart.
    EXPECT_EQ(Texts::gbk(TextId::PleaseLogin), "\xC7\xEB\xB5\xC7\xC2\xBC\xD5\xCB\xBA\xC5\xA3\xA1");
    // Six characters: 12 bytes in GBK, 18 in UTF-8.
    EXPECT_EQ(StringUtil::GBKToUTF(Texts::gbk(TextId::PleaseLogin)),
              "\xE8\xAF\xB7\xE7\x99\xBB\xE5\xBD\x95\xE8\xB4\xA6\xE5\x8F\xB7\xEF\xBC\x81");
    EXPECT_EQ(Texts::gbk(TextId::EventKeyGameId), "\xD3\xCE\xCF\xB7" "ID");
}

TEST(FixedTexts, EscapesBecomeTheirCharacters)
{
    std::string account = StringUtil::GBKToUTF(Texts::gbk(TextId::AccountIdPrefix));
    // back() on an empty string is undefined, hence the assertion.
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(account.back(), ' ') << "the space before the id survives";
    std::string notice = StringUtil::GBKToUTF(Texts::gbk(TextId::TouristNoticeMiddle));
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 2);
    EXPECT_EQ(notice.find('\\'), std::string::npos);
}

TEST(FixedTexts, IdOutsideTheTableGivesNothing)
{
    EXPECT_EQ(Texts::gbk(TextId::Count), "");
    EXPECT_EQ(Texts::gbk(static_cast<TextId>(-1)), "");
    // STREQ also fails on a null pointer, so the name must be a real empty string.
    EXPECT_STREQ(Texts::name(TextId::Count), "");
}

}  // namespace
