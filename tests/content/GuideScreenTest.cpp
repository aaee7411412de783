// The guide screen against the service: entered from the details' three
// buttons, the columns that follow the focus, the layout of a guide's
// entries, its videos, and the answers that come late, refused, unreadable
// or empty.
#include "ContentFixture.h"

#include "FaultTable.h"

#include "screens/content/GuideContent.h"
#include "screens/content/StrategyDetailsScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/MyScrollView.h"
#include "ui/MyVideoPlayer.h"

#include "stage/Label.h"
#include "stage/VideoView.h"

#include <cmath>

using contenttest::ContentTest;
using stage::KeyCode;

namespace {

// The first game of the catalogue has guides of every shape; 1004 has no reviews.
const char* const kShowcase = "1001";
const char* const kNoReviews = "1004";
const char* const kTitlesTag = "GameStrategyList.ashx";
const char* const kContentTag = "GetDataDetails.ashx";

class GuideTest : public ContentTest {
protected:
    void TearDown() override
    {
        StrategyDetailsScreen::s_gameId.clear();
        StrategyDetailsScreen::s_strategyId = StrategyDetailsScreen::CATEGORY_VIDEO;
        ContentTest::TearDown();
    }

    StrategyDetailsScreen* openGuide(const std::string& gameId, int category)
    {
        StrategyDetailsScreen::s_gameId = gameId;
        StrategyDetailsScreen::s_strategyId = category;
        return run<StrategyDetailsScreen>(STRATEGY_DETAILS_SCREEN);
    }
    static std::vector<int> titleIds(const StrategyDetailsScreen* guide)
    {
        std::vector<int> ids;
        for (const MySprite* title : guide->getTitles())
            ids.push_back(title->getCommonId());
        return ids;
    }
    static bool shown(const stage::Node* node) { return node && node->isVisible(); }
    static std::string paragraphText(const MySprite* entry)
    {
        for (stage::Node* child : entry->getChildren())
            if (auto* label = dynamic_cast<stage::Label*>(child))
                return label->getString();
        return "";
    }
};

TEST_F(GuideTest, EachDetailsButtonOpensItsCategoryLoadedWithoutAKeyAndBackComesToThatButton)
{
    GameDetailsScreen::s_gameId = kShowcase;
    GameDetailsScreen* details = run<GameDetailsScreen>(GAME_DETAILS_SCREEN);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isDetailsLoaded());
    for (int category = 1; category <= 3; ++category) {
        SCOPED_TRACE(category);
        MySprite* button = nullptr;
        for (MySprite* item : itemsWithFlag(details, "strategy"))
            if (item->getCommonId() == category)
                button = item;
        pressItem(details, button);
        StrategyDetailsScreen* guide = waitFor<StrategyDetailsScreen>();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(StrategyDetailsScreen::s_gameId, kShowcase);

        // That category's tab holds the focus and shows itself chosen; its
        // titles and the first title's guide came without a key.
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->getFlag(), "tab");
        EXPECT_EQ(focused()->getCommonId(), category);
        for (MySprite* tab : guide->getTabs())
            EXPECT_EQ(shown(tab->getCurrentImg()), tab->getCommonId() == category) << tab->getCommonId();
        EXPECT_EQ(sentValues(kTitlesTag, "GameId").back(), kShowcase);
        EXPECT_EQ(sentValues(kTitlesTag, "StrategyType").back(), std::to_string(category));
        ASSERT_FALSE(guide->getTitles().empty());
        const MySprite* first = guide->getTitles().front();
        EXPECT_TRUE(shown(first->getCurrentImg()));
        EXPECT_EQ(sentValues(kContentTag, "DataType").back(), std::to_string(category));
        EXPECT_EQ(sentValues(kContentTag, "DataId").back(), std::to_string(first->getCommonId()));
        EXPECT_EQ(guide->getCurrentTitle(), first->getCommonId());
        EXPECT_FALSE(guide->getContents().empty());
        EXPECT_FALSE(shown(guide->getTitleLoadingLabel()));
        EXPECT_FALSE(shown(guide->getContentLoadingLabel()));

        pressKey(KeyCode::Back);
        details = waitFor<GameDetailsScreen>();
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
        EXPECT_EQ(focused()->getFlag(), "strategy");
        EXPECT_EQ(focused()->getCommonId(), category);
    }
}

TEST_F(GuideTest, ACategoryOutsideOneToThreeShowsTheFirst)
{
    for (int requested : {0, 4, -1, 99}) {
        SCOPED_TRACE(requested);
        director().reset();
        StrategyDetailsScreen* guide = openGuide("1002", requested);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getCurrentCategory(), 1);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->getCommonId(), 1);
        EXPECT_EQ(sentValues(kTitlesTag, "StrategyType").back(), "1");
        EXPECT_FALSE(guide->getContents().empty());
    }
}

TEST_F(GuideTest, TitlesAreStackedAndCutAndTheGuideFollowsTheFocus)
{
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_TIPS);
    ASSERT_NE(guide, nullptr);
    const std::vector<MySprite*>& titles = guide->getTitles();
    ASSERT_EQ(titles.size(), 9u);
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_FLOAT_EQ(titles[i]->getPositionX(), 411.0f / 2) << i;
        EXPECT_FLOAT_EQ(titles[i]->getPositionY(), -54.0f - 108.0f * float(i)) << i;
    }
    // More titles than the column shows: it scrolls.
    EXPECT_GT(guide->getTitleList()->getInnerSize().height, 756.0f);
    // 22 characters are shown whole; 26 become 21 and "...".
    EXPECT_EQ(titles[2]->getButtonLabel()->getString(), "资源分配与角色养成的最优路线推荐（长期更新）");
    EXPECT_EQ(titles[3]->getButtonLabel()->getString(), "第一章全收集路线：所有宝箱、钥匙与隐藏武器...");

    // Down from the tab reaches the guide, Left its title, Down the next
    // title, whose guide comes without OK.
    ASSERT_EQ(focused()->getFlag(), "tab");
    pressKey(KeyCode::Down);
    ASSERT_EQ(focused()->getFlag(), "");
    pressKey(KeyCode::Left);
    ASSERT_EQ(focused(), titles[0]);
    const size_t asked = sentUrls(kContentTag).size();
    pressKey(KeyCode::Down);
    settle();
    EXPECT_EQ(focused(), titles[1]);
    EXPECT_EQ(guide->getCurrentTitle(), titles[1]->getCommonId());
    EXPECT_EQ(sentValues(kContentTag, "DataId").back(), std::to_string(titles[1]->getCommonId()));
    EXPECT_EQ(sentUrls(kContentTag).size(), asked + 1);
    EXPECT_TRUE(shown(titles[1]->getCurrentImg()));
    EXPECT_FALSE(shown(titles[0]->getCurrentImg()));
    // The title shown already asks for nothing: Right to its guide and
    // Left back to it.
    pressKey(KeyCode::Right);
    ASSERT_EQ(focused()->getFlag(), "");
    pressKey(KeyCode::Left);
    settle();
    EXPECT_EQ(focused(), titles[1]);
    EXPECT_EQ(sentUrls(kContentTag).size(), asked + 1);
    // Nor does the category shown already.
    const size_t titleRequests = sentUrls(kTitlesTag).size();
    guide->changeFocus(guide->getTabs()[1]);
    settle();
    EXPECT_EQ(sentUrls(kTitlesTag).size(), titleRequests);
}

TEST_F(GuideTest, EntriesStackFromTheTopWithGapsIndentedTextAndUnknownKindsSkipped)
{
    struct Case {
        int category;
        size_t title;
        float firstTop;
        size_t entries;
    };
    // Video guides begin at the column's top edge, the others 30 below it.
    // 110: a video, two paragraphs and an entry of an unknown kind; 120: a
    // text of three lines, a picture and a line.
    for (const Case& c : {Case{1, 0, 0.0f, 3}, Case{2, 0, -30.0f, 5}}) {
        SCOPED_TRACE(c.category);
        director().reset();
        StrategyDetailsScreen* guide = openGuide(kShowcase, c.category);
        ASSERT_NE(guide, nullptr);
        const std::vector<MySprite*>& entries = guide->getContents();
        ASSERT_EQ(entries.size(), c.entries);
        float top = c.firstTop;
        bool firstParagraph = true;
        for (size_t i = 0; i < entries.size(); ++i) {
            const MySprite* entry = entries[i];
            auto* video = dynamic_cast<const MyVideoPlayer*>(entry);
            const bool text = !video && entry->getChildren().size() == 1 && !paragraphText(entry).empty();
            // Pictures and videos take their picture's height; the video shows 10 less.
            const float laidOut = text ? entry->getContentSize().height : entry->getStoredFactRect().size.height;
            const float height = video ? laidOut + 10 : laidOut;
            EXPECT_FLOAT_EQ(entry->getPositionX(), 1344.0f / 2) << i;
            EXPECT_FLOAT_EQ(entry->getPositionY(), top - height / 2) << i;
            if (video) {
                EXPECT_FLOAT_EQ(entry->getStoredFactRect().size.width, 990.0f);
                EXPECT_FLOAT_EQ(height, 560.0f);
            }
            if (text) {
                const std::string paragraph = paragraphText(entry);
                EXPECT_EQ(paragraph.rfind(GuideContent::kFirstLineIndent, 0) == 0, firstParagraph) << paragraph;
                firstParagraph = false;
            } else {
                // The next text entry's first paragraph is indented again.
                firstParagraph = true;
            }
            top -= height + GuideContent::kGap;
        }
    }
}

TEST(GuideParagraphs, OnlyTheFirstShownIsIndented)
{
    const struct {
        const char* text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"A\nB", {"        A", "B"}},
        {"A", {"        A"}},
        // A blank line would be an entry of no height for the focus to stop on.
        {"A\n\n  \nB\n", {"        A", "B"}},
        // The first paragraph keeps its indent after a blank line.
        {"\n \nA\nB", {"        A", "B"}},
        {"", {}},
        {"\n\t\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuideContent::paragraphs(c.text), c.paragraphs) << c.text;
}

TEST_F(GuideTest, ALongReviewScrollsAsTheFocusGoesDownIt)
{
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_REVIEW);
    ASSERT_NE(guide, nullptr);
    MyScrollView* column = guide->getContentList();
    EXPECT_GT(column->getInnerSize().height, 756.0f + 500);
    const float top = column->getInnerPosition().y;
    guide->changeFocus(guide->getContents().front());
    for (size_t i = 1; i < guide->getContents().size(); ++i)
        pressKey(KeyCode::Down);
    advance(0.6);
    EXPECT_EQ(focused(), guide->getContents().back());
    // At the bottom of the column.
    EXPECT_GT(column->getInnerPosition().y, top + 500);
    EXPECT_FLOAT_EQ(column->getInnerPosition().y, column->getInnerSize().height);
    // Up from the guide's first entry leaves it for the category's tab.
    guide->changeFocus(guide->getContents().front());
    advance(0.6);
    pressKey(KeyCode::Up);
    EXPECT_EQ(focused(), guide->getTabs()[2]);
}

TEST_F(GuideTest, OkPlaysThePressedVideoAndTheOtherPausesAndAnotherTitleStopsIt)
{
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_VIDEO);
    ASSERT_NE(guide, nullptr);
    guide->changeFocus(guide->getTitles()[1]);
    settle();
    ASSERT_EQ(guide->getVideos().size(), 2u);
    stage::RefPtr<MyVideoPlayer> first = guide->getVideos()[0];
    stage::RefPtr<MyVideoPlayer> second = guide->getVideos()[1];
    auto playing = [](const MyVideoPlayer* video) {
        return video->getVideoView() && video->getVideoView()->isPlaying();
    };

    // OK on a text entry does nothing.
    pressItem(guide, guide->getContents()[1]);
    frames(3);
    EXPECT_FALSE(playing(first.get()));
    EXPECT_FALSE(playing(second.get()));

    // Pressed at once, while the column still scrolls it into view: it
    // starts once it is fully in view.
    guide->changeFocus(second.get());
    frames(2);
    pressKey(KeyCode::Enter);
    advance(1.0);
    EXPECT_TRUE(playing(second.get()));
    EXPECT_NE(second->getVideoView()->getURL().find("part2"), std::string::npos);
    EXPECT_FALSE(playing(first.get()));

    pressItem(guide, first.get());
    frames(3);
    EXPECT_TRUE(playing(first.get()));
    EXPECT_EQ(second->getVideoView()->getState(), stage::VideoView::State::Paused);

    // Another title: the playing video stops with its guide.
    guide->changeFocus(guide->getTitles()[0]);
    settle();
    EXPECT_EQ(first->getVideoView()->getState(), stage::VideoView::State::Stopped);
    EXPECT_EQ(guide->getCurrentTitle(), guide->getTitles()[0]->getCommonId());
}

TEST_F(GuideTest, ATitleListForACategoryLeftIsNotShownAndTheLatestCategoryIsLoaded)
{
    holdRequests(kTitlesTag);
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_VIDEO);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(shown(guide->getTitleLoadingLabel()));
    EXPECT_TRUE(shown(guide->getContentLoadingLabel()));
    guide->changeFocus(guide->getTabs()[1]);
    frames(2);
    guide->changeFocus(guide->getTabs()[2]);
    frames(2);
    EXPECT_EQ(sentUrls(kTitlesTag).size(), 1u) << "one request out at a time";
    EXPECT_TRUE(shown(guide->getTitleLoadingLabel()));
    releaseHeldRequests();
    settle();
    EXPECT_EQ(sentValues(kTitlesTag, "StrategyType"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(guide->getCurrentCategory(), 3);
    EXPECT_EQ(titleIds(guide), (std::vector<int>{130, 131}));
    EXPECT_EQ(sentValues(kContentTag, "DataId"), std::vector<std::string>{"130"});
    EXPECT_FALSE(shown(guide->getTitleLoadingLabel()));
    EXPECT_FALSE(shown(guide->getContentLoadingLabel()));
}

TEST_F(GuideTest, AGuideLeftWhileItsAnswerWasOutIsNotShown)
{
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_TIPS);
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getCurrentTitle(), 120);

    // Two titles on while the first is out: the one in between is dropped.
    holdRequests(kContentTag);
    guide->changeFocus(guide->getTitles()[1]);
    frames(2);
    guide->changeFocus(guide->getTitles()[2]);
    frames(2);
    EXPECT_TRUE(guide->getContents().empty());
    EXPECT_TRUE(shown(guide->getContentLoadingLabel()));
    releaseHeldRequests();
    settle();
    EXPECT_EQ(sentValues(kContentTag, "DataId"), (std::vector<std::string>{"120", "121", "122"}));
    EXPECT_EQ(guide->getCurrentTitle(), 122);
    // 122: a text of three lines, a picture and a line, built once.
    EXPECT_EQ(guide->getContents().size(), 5u);
    EXPECT_EQ(guide->getContentList()->getItems().size(), 5u);
    EXPECT_FALSE(shown(guide->getContentLoadingLabel()));

    // A category left while a guide of it was out: the guide is not built
    // into the new category.
    holdRequests(kContentTag);
    guide->changeFocus(guide->getTitles()[3]);
    frames(2);
    guide->changeFocus(guide->getTabs()[2]);
    frames(2);
    releaseHeldRequests();
    settle();
    EXPECT_EQ(guide->getCurrentCategory(), 3);
    EXPECT_EQ(guide->getCurrentTitle(), 130);
    EXPECT_EQ(sentValues(kContentTag, "DataId").back(), "130");
    EXPECT_EQ(sentValues(kContentTag, "DataType").back(), "3");
    // 130: a picture and a review of ten paragraphs.
    EXPECT_EQ(guide->getContents().size(), 11u);
}

TEST_F(GuideTest, ARefusedTitleListIsToldAndTheNextTabStillLoads)
{
    StrategyDetailsScreen* guide = openGuide("no-such-game", StrategyDetailsScreen::CATEGORY_VIDEO);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{"游戏不存在"});
    EXPECT_FALSE(shown(guide->getTitleLoadingLabel()));
    EXPECT_TRUE(guide->getTitles().empty());
    ASSERT_NE(focused(), nullptr);
    guide->changeFocus(guide->getTabs()[1]);
    frames(2);
    EXPECT_EQ(sentValues(kTitlesTag, "StrategyType"), (std::vector<std::string>{"1", "2"}));
}

// A refused column shows nothing of its choice; OK on the tab or title that
// stands for it asks again, and nothing else does.
class RefusedColumn : public GuideTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedColumn, OkOnItsTabOrTitleAsksAgain)
{
    const std::string tag = GetParam();
    const bool titles = tag == kTitlesTag;
    // The titles as the screen opens; the guide of the second title, the
    // user having moved on to it.
    if (titles)
        holdRequests(tag);
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_TIPS);
    ASSERT_NE(guide, nullptr);
    if (!titles) {
        holdRequests(tag);
        guide->changeFocus(guide->getTitles()[1]);
        frames(2);
    }
    const size_t asked = sentUrls(tag).size();
    guide->deliverAnswer(hometest::envelope(0, 5, "服务繁忙"), tag);
    // The answer held back comes after the refusal and is not built.
    releaseHeldRequests();
    settle();
    EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{"服务繁忙"});
    EXPECT_EQ(sentUrls(tag).size(), asked) << "asked again unasked";
    EXPECT_TRUE(guide->getContents().empty());
    EXPECT_FALSE(shown(guide->getTitleLoadingLabel()));
    EXPECT_FALSE(shown(guide->getContentLoadingLabel()));
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->getFlag(), titles ? "tab" : "title");

    pressKey(KeyCode::Enter);
    settle();
    EXPECT_EQ(sentUrls(tag).size(), asked + 1);
    EXPECT_FALSE(guide->getTitles().empty());
    EXPECT_FALSE(guide->getContents().empty());
    EXPECT_EQ(guide->getCurrentCategory(), StrategyDetailsScreen::CATEGORY_TIPS);
    EXPECT_EQ(guide->getCurrentTitle(), guide->getTitles()[titles ? 0 : 1]->getCommonId());
    EXPECT_EQ(m_trace.toasts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TitlesAndGuide, RefusedColumn, ::testing::Values(kTitlesTag, kContentTag));

TEST_F(GuideTest, AnUnreadableGuideBringsTheNetworkErrorDialog)
{
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    service().setFault(kContentTag, garbage);
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_VIDEO);
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(dialogOver(guide, ERROR_HINT_SCREEN), nullptr);
    EXPECT_TRUE(guide->getContents().empty());
}

TEST_F(GuideTest, AFailedGuideIsReloadedByTheNetworkErrorDialogWithAFocusedItem)
{
    StrategyDetailsScreen* guide = openGuide(kShowcase, StrategyDetailsScreen::CATEGORY_TIPS);
    ASSERT_NE(guide, nullptr);
    // The user is on the fourth title when its guide fails.
    nimbarra::service::Fault cut;
    cut.cut = true;
    cut.remaining = 1;
    service().setFault(kContentTag, cut);
    guide->changeFocus(guide->getTitles()[3]);
    settle();
    Screen* dialog = dialogOver(guide, ERROR_HINT_SCREEN);
    ASSERT_NE(dialog, nullptr);
    pressKey(KeyCode::Enter);
    guide = waitFor<StrategyDetailsScreen>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(dialogOver(guide, ERROR_HINT_SCREEN), nullptr);
    EXPECT_FALSE(guide->getTitles().empty());
    EXPECT_FALSE(guide->getContents().empty());
    // The kept focus (that title) is there again, or else the category's tab.
    ASSERT_NE(focused(), nullptr);
    EXPECT_TRUE(focused()->getFlag() == "title" || focused()->getFlag() == "tab") << focused()->getFlag();
}

TEST_F(GuideTest, ACategoryWithoutGuidesSaysSoAndKeepsTheFocusOnItsTab)
{
    StrategyDetailsScreen* guide = openGuide(kNoReviews, StrategyDetailsScreen::CATEGORY_REVIEW);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->getTitles().empty());
    EXPECT_TRUE(shown(guide->getEmptyLabel()));
    EXPECT_FALSE(shown(guide->getTitleLoadingLabel()));
    EXPECT_FALSE(shown(guide->getContentLoadingLabel()));
    EXPECT_TRUE(sentUrls(kContentTag).empty());
    EXPECT_EQ(focused(), guide->getTabs()[2]);
    // Down finds nothing to go to.
    pressKey(KeyCode::Down);
    EXPECT_EQ(focused(), guide->getTabs()[2]);

    guide->changeFocus(guide->getTabs()[0]);
    settle();
    EXPECT_FALSE(shown(guide->getEmptyLabel()));
    EXPECT_FALSE(guide->getTitles().empty());
}

}  // namespace
