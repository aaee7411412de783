// The play history, the favourites and the topic details against the
// service: opened from their entries on the home page, their grids and
// texts, a tile's game opened and the way back to the tile and the list
// position, and answers that are empty, refused, unreadable or have entries
// without a picture.
#include "ContentFixture.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/CollectScreen.h"
#include "screens/content/HistoryScreen.h"
#include "screens/content/SubjectDetailsScreen.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/RecordList.h"

#include "stage/Label.h"

#include <algorithm>
#include <functional>

using contenttest::ContentTest;
using hometest::accepted;
using hometest::envelope;
using stage::KeyCode;

namespace {

// The home page's tabs: the personal centre, the recommendations, the topics.
constexpr size_t kPersonalCentreTab = 0;
constexpr size_t kTopicTab = 2;

// Base of the tests here. It opens the screens through the home page's entries and reads a list's
// tiles back as plain positions and game ids, so that a whole grid can be compared at once.
class CollectionTest : public ContentTest {
protected:
    void TearDown() override
    {
        // The topic id is static and outlives the screens. Without this a topic chosen in one test
        // would still be set in the next.
        SubjectDetailsScreen::s_subjectId = -1;
        ContentTest::TearDown();
    }

    // Presses the personal centre's entry `flag` on the home page.
    template <typename T>
    T* openFromPersonalCentre(HomePageScreen* home, const std::string& flag)
    {
        // The tab comes first because the entry is looked up on the home page straight afterwards.
        // The caller names the expected screen as T and checks the result for null.
        focusTab(home, kPersonalCentreTab);
        pressItem(home, itemWithFlag(home, flag));
        return waitFor<T>();
    }
    static std::vector<stage::Vec2> positions(const RecordList* list)
    {
        std::vector<stage::Vec2> out;
        for (const MySprite* record : list->getRecords())
            out.push_back(record->getPosition());
        return out;
    }
    static std::vector<std::string> gameIds(const RecordList* list)
    {
        std::vector<std::string> out;
        for (const MySprite* record : list->getRecords())
            out.push_back(record->getGameId());
        return out;
    }
    // A null node counts as not shown, so a list that has no empty picture and one that hides it
    // give the same answer.
    static bool shown(const stage::Node* node) { return node && node->isVisible(); }
};

// The cells of a grid of four columns, in list coordinates.
stage::Vec2 cell(int index, float firstY, float rowStep)
{
    // Rows go down, towards negative y. Index 5 with firstY -260 and rowStep 540 is column 1 of
    // row 1: x = 427 + 355 = 782, y = -260 - 540 = -800.
    return stage::Vec2(427 + 355 * float(index % 4), firstY - rowStep * float(index / 4));
}

TEST_F(CollectionTest, ThePlayHistoryIsAGridOfFourWithTheTimePlayedAndTheLastRun)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    HistoryScreen* history = openFromPersonalCentre<HistoryScreen>(home, "gameHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getTitleNameLabel()->getString(), "游戏历史");
    const RecordList* list = history->getList();
    // Stops the test on a wrong count, since the lines below index the records directly.
    ASSERT_EQ(list->getRecords().size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(list->getRecords()[size_t(i)]->getPosition(), cell(i, -301, 623)) << i;
    // The fifth entry starts the second row.
    EXPECT_EQ(list->getRecords()[4]->getPosition(), stage::Vec2(427, -924));
    // Newest first: 1001, played 47 minutes a little while ago.
    const MySprite* first = list->getRecords()[0];
    EXPECT_EQ(first->getFlag(), "game");
    EXPECT_EQ(first->getGameId(), "1001");
    EXPECT_EQ(first->getCloudGameId(), "cg-1001");
    EXPECT_EQ(first->getContentSize(), stage::Size(310, 531));
    const std::vector<std::string> shownTexts = textsOf(first);
    ASSERT_EQ(shownTexts.size(), 2u);
    EXPECT_EQ(shownTexts[0], "您已经玩了47分钟");
    // rfind with position 0 matches at the very start only, so this is a "starts with" check. Only
    // the first digits of the year are compared, as the rest depends on when the test runs.
    EXPECT_EQ(shownTexts[1].rfind("最后运行于：20", 0), 0u) << shownTexts[1];
    EXPECT_EQ(focused(), first);
    EXPECT_FALSE(shown(list->getEmptyPicture()));

    // Back: the personal centre's entry again.
    pressKey(KeyCode::Back);
    // The pointer is fetched again after each way back, and the one from before the history opened
    // is not used any more.
    home = waitFor<HomePageScreen>();
    // The focus may come some frames after the screen, so it is waited for before it is read.
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    EXPECT_EQ(focused()->getFlag(), "gameHistory");
}

TEST_F(CollectionTest, TheRecommendationsMoreHistoryOpensTheHistory)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    // The same history screen, reached by another entry. The way back must lead to the entry that
    // was pressed, "moreHistory", and not to the personal centre's "gameHistory".
    pressItem(home, itemWithFlag(home, "moreHistory"));
    HistoryScreen* history = waitFor<HistoryScreen>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getList()->getRecords().size(), 9u);
    pressKey(KeyCode::Back);
    waitFor<HomePageScreen>();
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    EXPECT_EQ(focused()->getFlag(), "moreHistory");
}

TEST_F(CollectionTest, EmptyListsShowTheirPictureAndNoTileTakesTheFocus)
{
    // This account has neither played nor marked a game, which makes both lists empty without a
    // crafted answer.
    makeTouristAccount();
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    struct Case {
        const char* flag;
        const char* picture;
    };
    for (const Case& c :
         {Case{"gameHistory", "public/a005_img_default.png"}, Case{"favorite", "public/a027_img_default.png"}}) {
        SCOPED_TRACE(c.flag);
        // The two entries lead to different classes, so the screen is awaited as a plain Screen
        // and its list is found through getRecordedList().
        Screen* screen = openFromPersonalCentre<Screen>(home, c.flag);
        ASSERT_NE(screen, nullptr);
        RecordList* list = dynamic_cast<RecordList*>(screen->getRecordedList());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->getRecords().empty());
        ASSERT_TRUE(shown(list->getEmptyPicture()));
        EXPECT_EQ(list->getEmptyPicture()->getPosition(), stage::Vec2(960, 540));
        const std::string path = list->getEmptyPicture()->getTexture()->getPath();
        // Compares only the end of the path, because the directory in front of it depends on where
        // the resources lie.
        EXPECT_EQ(path.substr(path.size() - std::string(c.picture).size()), c.picture);
        EXPECT_EQ(focused(), nullptr);
        pressKey(KeyCode::Back);
        // Renews `home` for the next case of the loop, which opens its entry from this page.
        home = waitFor<HomePageScreen>();
        ASSERT_NE(home, nullptr);
    }
}

TEST_F(CollectionTest, AGameMarkedInItsDetailsLeadsTheFavourites)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    CollectScreen* favourites = openFromPersonalCentre<CollectScreen>(home, "favorite");
    ASSERT_NE(favourites, nullptr);
    EXPECT_EQ(favourites->getTitleNameLabel()->getString(), "我的收藏");
    // The count before the change. One game more is expected at the end: 6 + 1 = 7.
    ASSERT_EQ(favourites->getList()->getRecords().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(favourites->getList()->getRecords()[size_t(i)]->getPosition(), cell(i, -260, 540)) << i;
    pressKey(KeyCode::Back);
    home = waitFor<HomePageScreen>();

    ASSERT_TRUE(HomeNavigation::openGameDetails(home, "1005"));
    GameDetailsScreen* details = waitFor<GameDetailsScreen>();
    ASSERT_NE(details, nullptr);
    // The button switches the mark both ways, as a later test uses it to take a game out. Pressed
    // on a game already marked, it would remove it.
    ASSERT_FALSE(details->getIsFavorite());
    pressItem(details, details->getCollectButton());
    settle();
    ASSERT_TRUE(details->getIsFavorite());
    pressKey(KeyCode::Back);
    home = waitFor<HomePageScreen>();

    favourites = openFromPersonalCentre<CollectScreen>(home, "favorite");
    ASSERT_NE(favourites, nullptr);
    const std::vector<std::string> ids = gameIds(favourites->getList());
    ASSERT_EQ(ids.size(), 7u);
    // Being first and not merely present shows that the newest mark leads the list.
    EXPECT_EQ(ids.front(), "1005");
}

TEST_F(CollectionTest, OkOpensTheGameAndBackComesToTheTileAndTheListPosition)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    CollectScreen* favourites = openFromPersonalCentre<CollectScreen>(home, "favorite");
    ASSERT_NE(favourites, nullptr);
    // The sixth tile, on the second row: the list scrolls to it.
    MySprite* sixth = favourites->getList()->getRecords()[5];
    // The id is copied before the press, because the tile belongs to a screen that is about to be
    // left.
    const std::string game = sixth->getGameId();
    pressItem(favourites, sixth);
    // Also read before waiting for the details, while `favourites` is still the screen at hand.
    const float scrolled = favourites->getList()->getInnerPosition().y;
    // The inner y grows as the list moves down, so a value above topInnerY() means that it has
    // scrolled. Without this check the comparison after Back could pass on a list that had stayed
    // at the top.
    EXPECT_GT(scrolled, favourites->getList()->topInnerY());
    GameDetailsScreen* details = waitFor<GameDetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(GameDetailsScreen::s_gameId, game);

    pressKey(KeyCode::Back);
    favourites = waitFor<CollectScreen>();
    ASSERT_NE(favourites, nullptr);
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    // The tile is recognised by its game id, since the screen and its tiles are fetched anew after
    // Back.
    EXPECT_EQ(focused()->getGameId(), game);
    EXPECT_FLOAT_EQ(favourites->getList()->getInnerPosition().y, scrolled);

    // Taken out of the favourites meanwhile: the focus goes to the first
    // tile instead of nowhere.
    pressItem(favourites, favourites->getList()->getRecords()[5]);
    details = waitFor<GameDetailsScreen>();
    ASSERT_NE(details, nullptr);
    pressItem(details, details->getCollectButton());
    settle();
    // The second press has to have removed the mark, otherwise the list would keep its six tiles
    // and the last checks would not reach the case they are for.
    ASSERT_FALSE(details->getIsFavorite());
    pressKey(KeyCode::Back);
    favourites = waitFor<CollectScreen>();
    ASSERT_NE(favourites, nullptr);
    // Five tiles are left, so index 5, where the focus had been, no longer exists.
    EXPECT_EQ(favourites->getList()->getRecords().size(), 5u);
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    EXPECT_EQ(focused(), favourites->getList()->getRecords()[0]);
}

TEST_F(CollectionTest, AKeptPositionBeyondTheListAsItIsNowIsClampedToItsEnd)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    // As if the list had been much longer when the user left it.
    Screen::s_recordScrollViewPos[COLLECT_SCREEN] = stage::Vec2(0, 5000);
    // The kept focus matches no tile either: six tiles end in a second row at y = -800, far above
    // -3000. So both the position and the focus need their fallback.
    Screen::s_recordFocusRect[COLLECT_SCREEN] = stage::Rect(600, -3000, 330, 500);
    CollectScreen* favourites = openFromPersonalCentre<CollectScreen>(home, "favorite");
    ASSERT_NE(favourites, nullptr);
    const RecordList* list = favourites->getList();
    ASSERT_EQ(list->getRecords().size(), 6u);
    EXPECT_LE(list->getInnerPosition().y, list->bottomInnerY());
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    // With no tile at the kept place the focus falls back to the first one.
    EXPECT_EQ(focused(), list->getRecords()[0]);
}

// Answers the service does not give, played to the favourites screen while
// its own request is held back.
class CraftedFavouritesTest : public CollectionTest {
protected:
    // Fetches real games first, then holds back the favourites request and opens the screen. In
    // this order the screen waits for an answer, and the one it gets is the one a test plays to
    // it.
    void SetUp() override
    {
        CollectionTest::SetUp();
        makeTouristAccount();
        // Real pictures of the service, for the tiles to show.
        Json::Value envelope;
        Json::Value data;
        JsonRead::parse(ask([](NetHander& n) { n.getGameList(1); }, "GetGameList.ashx"), envelope);
        // Parsed a second time because the envelope's "Data" is a string that itself holds JSON.
        JsonRead::parse(JsonRead::getString(envelope, "Data"), data);
        games = JsonRead::getArray(data, "GameList");
        // The helpers below take entries from `games` by index, so there must be at least as many
        // as a test asks for. The largest request here is five.
        ASSERT_GE(games.size(), 6u);
        // Must come before the screen is opened. A request already sent could still be answered
        // and mix the service's list with the crafted one.
        holdRequests("GetGameFavoriteList.ashx");
        favourites = run<CollectScreen>(COLLECT_SCREEN);
        ASSERT_NE(favourites, nullptr);
    }
    // The envelope of a successful answer with `list` as its game list.
    static std::string answerWith(const Json::Value& list)
    {
        Json::Value payload(Json::objectValue);
        payload["GameList"] = list;
        // The payload goes into the envelope as written text, not as a nested object, in the form
        // that SetUp reads back by parsing twice.
        return accepted(Json::FastWriter().write(payload));
    }
    // `holes` are indexes from zero into the first `count` games. With {0, 2} and 4, entries 1 and
    // 3 keep their picture.
    Json::Value gamesWithoutPictureAt(std::vector<unsigned> holes, unsigned count)
    {
        Json::Value list(Json::arrayValue);
        for (unsigned i = 0; i < count; ++i) {
            // A copy, so that spoiling the picture leaves `games` as it was for later comparisons.
            Json::Value entry = games[i];
            if (std::find(holes.begin(), holes.end(), i) != holes.end())
                entry["Image"] = "not a picture";
            list.append(entry);
        }
        return list;
    }
    void play(const std::string& data)
    {
        // Hands the text to the screen under the name of its own request, so that it is treated as
        // the answer it is waiting for.
        favourites->deliverAnswer(data, "GetGameFavoriteList.ashx");
        settle();
    }

    Json::Value games;
    CollectScreen* favourites = nullptr;
};

TEST_F(CraftedFavouritesTest, FiveTilesFillARowAndStartTheNext)
{
    play(answerWith(gamesWithoutPictureAt({}, 5)));
    // Written out by hand instead of through cell(), so the helper's arithmetic is checked as
    // well: the fifth tile returns to x = 427 and goes down 540 to y = -800.
    const std::vector<stage::Vec2> expected = {{427, -260}, {782, -260}, {1137, -260}, {1492, -260}, {427, -800}};
    EXPECT_EQ(positions(favourites->getList()), expected);
    EXPECT_EQ(focused(), favourites->getList()->getRecords()[0]);
}

TEST_F(CraftedFavouritesTest, AnEntryWithoutAPictureLeavesAHoleAndTheFirstBuiltTileTakesTheFocus)
{
    play(answerWith(gamesWithoutPictureAt({0, 2}, 4)));
    const RecordList* list = favourites->getList();
    // Tiles keep the cell of their entry's index and do not close up: entry 1 is at 427 + 355 =
    // 782 and entry 3 at 427 + 3 * 355 = 1492.
    const std::vector<stage::Vec2> expected = {{782, -260}, {1492, -260}};
    EXPECT_EQ(positions(list), expected);
    EXPECT_EQ(gameIds(list), (std::vector<std::string>{games[1]["GameId"].asString(), games[3]["GameId"].asString()}));
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    // getRecords() holds built tiles only, so its index 0 is entry 1 of the answer. The focus must
    // not wait for the missing entry 0.
    EXPECT_EQ(focused(), list->getRecords()[0]);
}

TEST_F(CraftedFavouritesTest, ARefusalIsToldAndLeavesTheListEmptyWithoutThePicture)
{
    play(envelope(0, 5, "服务繁忙"));
    EXPECT_EQ(m_trace.toasts(), std::vector<std::string>{"服务繁忙"});
    EXPECT_TRUE(favourites->getList()->getRecords().empty());
    // The empty picture would tell the user that there are no favourites, which a refused request
    // does not show. The service's message appears as a toast instead, without the error dialog.
    EXPECT_FALSE(shown(favourites->getList()->getEmptyPicture()));
    EXPECT_EQ(dialogOver(favourites, ERROR_HINT_SCREEN), nullptr);
}

TEST_F(CraftedFavouritesTest, AnAnswerThatCannotBeReadBringsTheNetworkErrorDialog)
{
    // Three depths at which reading fails: the envelope itself, a game list of the wrong type
    // inside good JSON, and a payload that is not JSON.
    for (const std::string& data : {std::string("<html>busy</html>"), accepted("{\"GameList\":\"none\"}"),
                                    accepted("not json")}) {
        SCOPED_TRACE(data);
        play(data);
        EXPECT_NE(dialogOver(favourites, ERROR_HINT_SCREEN), nullptr);
        EXPECT_TRUE(favourites->getList()->getRecords().empty());
        // Takes the dialog away before the next round. Left open, it would satisfy the check there
        // even if that answer brought none.
        if (Screen* dialog = dialogOver(favourites, ERROR_HINT_SCREEN))
            favourites->removeScreen(dialog);
    }
}

TEST_F(CraftedFavouritesTest, AnAnswerWithoutAGameListIsAnEmptyList)
{
    // A missing list differs from one of the wrong type: this counts as no favourites and shows
    // the picture, while "none" in place of the array brings the error dialog.
    play(accepted("{\"Games\":[]}"));
    EXPECT_EQ(dialogOver(favourites, ERROR_HINT_SCREEN), nullptr);
    EXPECT_TRUE(favourites->getList()->getRecords().empty());
    EXPECT_TRUE(shown(favourites->getList()->getEmptyPicture()));
}

TEST_F(CollectionTest, ATopicShowsItsTextsAndGamesAndOkOpensAGame)
{
    makeTouristAccount();
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    focusTab(home, kTopicTab);
    MySprite* topicTile = itemWithFlag(home, "subject");
    ASSERT_NE(topicTile, nullptr);
    // Read before the press, as the tile goes with the home page. It is then compared with the id
    // that the details screen was opened for.
    const int topic = topicTile->getSubjectId();
    pressItem(home, topicTile);
    SubjectDetailsScreen* details = waitFor<SubjectDetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(SubjectDetailsScreen::s_subjectId, topic);
    EXPECT_EQ(details->getNameLabel()->getString(), "暑期热门精选");
    EXPECT_NE(details->getTextLabel()->getString().find("即点即玩"), std::string::npos);
    ASSERT_NE(details->getTopicPicture(), nullptr);
    EXPECT_EQ(details->getTopicPicture()->getPosition(), stage::Vec2(960, 540));

    const RecordList* list = details->getList();
    ASSERT_EQ(list->getRecords().size(), 7u);
    int cut = 0;
    for (size_t i = 0; i < list->getRecords().size(); ++i) {
        const MySprite* tile = list->getRecords()[i];
        // One column here instead of four: x stays at 845 / 2 = 422.5 and each tile is 260 lower,
        // so the third is at -257 - 520 = -777.
        EXPECT_EQ(tile->getPosition(), stage::Vec2(845.0f / 2, -257 - 260 * float(i))) << i;
        EXPECT_EQ(tile->getFlag(), "game");
        const std::vector<std::string> shownTexts = textsOf(tile);
        ASSERT_EQ(shownTexts.size(), 2u) << i;
        // Introductions over 72 characters show 71 and "...".
        const std::string& text = shownTexts[1];
        // The size check keeps the subtraction from wrapping below zero. Comparing bytes is enough
        // for the dots, as each is a single byte in UTF-8.
        const bool ellipsis = text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0;
        // 71 characters and three dots make 74, and an uncut text has 72 at most, so a length of
        // 74 and the dots must occur together. The length counts characters, whereas size() counts
        // bytes.
        EXPECT_EQ(Globe::getUtf32StringLength(text) == 74, ellipsis) << text;
        EXPECT_LE(Globe::getUtf32StringLength(text), 74) << text;
        cut += ellipsis;
    }
    // At least one introduction has to be long enough to be cut, otherwise the loop would have
    // proved nothing about cutting.
    EXPECT_GT(cut, 0);
    EXPECT_EQ(list->getRecords()[0]->getGameId(), "1001");
    EXPECT_EQ(focused(), list->getRecords()[0]);

    MySprite* third = list->getRecords()[2];
    pressItem(details, third);
    // Kept for the comparison after Back, and read while the topic's own screen is still the one
    // at hand.
    const float scrolled = details->getList()->getInnerPosition().y;
    GameDetailsScreen* game = waitFor<GameDetailsScreen>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameDetailsScreen::s_gameId, "1017");
    pressKey(KeyCode::Back);
    details = waitFor<SubjectDetailsScreen>();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
    EXPECT_EQ(focused()->getGameId(), "1017");
    EXPECT_FLOAT_EQ(details->getList()->getInnerPosition().y, scrolled);
}

TEST_F(CollectionTest, ALongGameNameIsCutToStayOnItsTile)
{
    // Topic 2 ends with the game of the longest name, 24 characters.
    SubjectDetailsScreen::s_subjectId = 2;
    // Opened directly, without the home page, so the static topic id has to be set beforehand.
    // TearDown sets it back to -1.
    SubjectDetailsScreen* details = run<SubjectDetailsScreen>(SUBJECT_DETAILS_SCREEN);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->getList()->getRecords().size(), 8u);
    const std::vector<std::string> last = textsOf(details->getList()->getRecords().back());
    ASSERT_EQ(last.size(), 2u);
    // 15 characters of the name remain, followed by three dots. The short name on the first tile,
    // checked next, stays whole.
    EXPECT_EQ(last[0], "星海远征：失落文明的最后守望者...");
    EXPECT_EQ(textsOf(details->getList()->getRecords().front())[0], "星火突围");
}

TEST_F(CollectionTest, ATopicRecommendationOpensItsTopic)
{
    makeTouristAccount();
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    focusTab(home, kTopicTab);
    MySprite* recommended = nullptr;
    // Several tiles share this flag, so the one that leads to a topic is picked by its page id 2.
    // If more than one matches, the last is used.
    for (MySprite* tile : itemsWithFlag(home, "recommendImage"))
        if (tile->getPageId() == 2)
            recommended = tile;
    ASSERT_NE(recommended, nullptr);
    // For this kind of tile the page data is the topic's id as text. It is read before the press,
    // while the tile is still there.
    const int topic = Globe::stringToInt(recommended->getPageData());
    pressItem(home, recommended);
    SubjectDetailsScreen* details = waitFor<SubjectDetailsScreen>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(SubjectDetailsScreen::s_subjectId, topic);
    EXPECT_EQ(details->getNameLabel()->getString(), "速度与激情");
    // Only checks that some games arrived, because this test is about reaching the right topic.
    // The layout of a topic's tiles is covered above.
    EXPECT_FALSE(details->getList()->getRecords().empty());
}

}  // namespace
