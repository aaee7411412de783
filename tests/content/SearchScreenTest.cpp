// The search screen against the service in process: the key grid and the
// remote's digits, the results of the keyword on screen and of no other, the
// history column and its store, and the way back from a game.
#include "ContentFixture.h"

#include "FaultTable.h"

#include "app/SaveData.h"
#include "screens/content/SearchScreen.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/ScreenManager.h"

#include "stage/Label.h"

using namespace contenttest;
using hometest::ProbeScreen;

namespace {

// Games of the catalogue by their initials.
constexpr const char* kTetraGame = "1001";  // "XHTW"
constexpr const char* kLongNameGame = "1008";  // 22 characters, "XHYZ..."

std::vector<std::string> labels(const std::vector<MySprite*>& items)
{
    std::vector<std::string> texts;
    for (MySprite* item : items)
        texts.push_back(item->getButtonLabel() ? item->getButtonLabel()->getString() : "<none>");
    return texts;
}

// The ids keep the order of the items, so comparing two lists also checks which stands on top.
std::vector<std::string> gameIds(const std::vector<MySprite*>& items)
{
    std::vector<std::string> ids;
    for (MySprite* item : items)
        ids.push_back(item->getGameId());
    return ids;
}

}  // namespace

// Drives the screen the way a remote does, by focus and key presses, and reads back what was sent
// to the service. The screen keeps its last search outside itself so that it survives a visit to a
// game, and that is state the tests share.
class SearchScreenTest : public ContentTest {
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        // A keyword kept by an earlier test would otherwise be on screen when the next one opens
        // it, and the first key would add to it.
        SearchScreen::forgetKeptSearch();
    }
    void TearDown() override
    {
        SearchScreen::forgetKeptSearch();
        ContentTest::TearDown();
    }

    SearchScreen* open() { return run<SearchScreen>(SEARCH_SCREEN); }

    // The key of a character, found as the user would: by its label.
    static MySprite* key(SearchScreen* screen, const std::string& character)
    {
        // The lookup goes by the item's flag, which for a key is its character.
        return itemWithFlag(screen, character);
    }
    // Types on the key grid: the focus goes to the key and OK presses it.
    void type(SearchScreen* screen, const std::string& characters)
    {
        // The string is taken byte by byte, so it may hold only plain ASCII characters.
        for (char c : characters) {
            ASSERT_TRUE(screen->changeFocus(key(screen, std::string(1, c)))) << c;
            pressKey(stage::KeyCode::Enter);
        }
        // Settling comes once, after the last key. With requests held, the later keys are
        // therefore pressed while the first search is still out, which the tests on overlapping
        // searches build on.
        settle();
    }
    void pressTag(SearchScreen* screen, int tag)
    {
        // Not every button is a sprite, so the cast is tested before the tag. The first match ends
        // the function, and the failure after the loop is reached only when no item has the tag.
        for (MyButton* button : screen->getCanTouchPoints())
            if (MySprite* item = button->asMySprite(); item && item->getTag() == tag) {
                ASSERT_TRUE(screen->changeFocus(item));
                pressKey(stage::KeyCode::Enter);
                settle();
                return;
            }
        FAIL() << "no item tagged " << tag;
    }
    // Gives the keywords in the order they were sent, so a test can check the number of requests
    // as well as the last one.
    std::vector<std::string> searched() const { return sentValues(SearchScreen::kEndpoint, "SearchInfo"); }
    // OK on `item`, which opens a game (a stand-in screen), and Back from
    // it: the search screen built anew, or null.
    SearchScreen* openGameAndComeBack(SearchScreen* screen, MySprite* item)
    {
        // The old screen is gone once the game opens. Callers have to replace their pointer, and
        // those of its items, with what comes back.
        pressItem(screen, item);
        // This works only if the test has first made the game details open as a ProbeScreen;
        // otherwise the wait ends in null.
        if (!waitFor<ProbeScreen>())
            return nullptr;
        pressKey(stage::KeyCode::Back);
        return waitFor<SearchScreen>();
    }
};

TEST_F(SearchScreenTest, OpensOnAWithThePromptAndTheKeysOfTheGrid)
{
    SearchScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(focused(), key(screen, "A"));
    EXPECT_TRUE(screen->getHintLabel()->isVisible());
    EXPECT_EQ(screen->getHintLabel()->getString(), "请输入游戏的关键字");
    EXPECT_EQ(screen->getInputLabel()->getString(), "");
    EXPECT_TRUE(searched().empty()) << "nothing is sent before a key";

    // Tags count A to Z as 0 to 25, then 1 to 9, then 0 as 35. Six keys make a row, 80 apart both
    // ways: x = 132 + 80 * (tag % 6) and y = 749 - 80 * (tag / 6). Z has tag 25, so column 1 and
    // row 4, which gives 212 and 429.
    const struct {
        const char* character;
        int tag;
        float x, y;
    } keys[] = {{"A", 0, 132, 749}, {"F", 5, 532, 749}, {"G", 6, 132, 669}, {"X", 23, 532, 509},
                {"Z", 25, 212, 429}, {"1", 26, 292, 429}, {"4", 29, 532, 429}, {"5", 30, 132, 349},
                {"9", 34, 452, 349}, {"0", 35, 532, 349}};
    for (const auto& k : keys) {
        MySprite* item = key(screen, k.character);
        ASSERT_NE(item, nullptr) << k.character;
        EXPECT_EQ(item->getTag(), k.tag) << k.character;
        EXPECT_EQ(item->getPosition(), stage::Vec2(k.x, k.y)) << k.character;
        EXPECT_EQ(item->getButtonLabel()->getString(), k.character);
    }
    // The table samples ten keys, and the count covers the rest. It also requires the delete and
    // clear items to have tags of 36 or more, or they would be counted as keys.
    size_t keyCount = 0;
    for (MyButton* button : screen->getCanTouchPoints())
        keyCount += button->asMySprite() && button->asMySprite()->getTag() < 36 ? 1 : 0;
    EXPECT_EQ(keyCount, 36u);
}

TEST_F(SearchScreenTest, EveryKeySendsTheKeywordAndAtMostEightResultsMatchIt)
{
    SearchScreen* screen = open();
    type(screen, "X");
    EXPECT_FALSE(screen->getHintLabel()->isVisible());
    EXPECT_EQ(screen->getInputLabel()->getString(), "X");
    EXPECT_EQ(searched(), std::vector<std::string>{"X"});
    // More than eight games have an X in their initials.
    const std::vector<MySprite*>& results = screen->getResultItems();
    ASSERT_EQ(results.size(), SearchScreen::kMaxResults);
    for (size_t i = 0; i < results.size(); ++i) {
        // Results stand in one column, 90 apart from the top: the first at 773, the eighth at 773
        // - 630 = 143.
        EXPECT_EQ(results[i]->getPosition(), stage::Vec2(960, 773 - 90 * float(i))) << i;
        EXPECT_EQ(results[i]->getFlag(), "game");
        EXPECT_FALSE(results[i]->getCloudGameId().empty());
    }
    EXPECT_EQ(focused(), key(screen, "X")) << "the results take no focus";

    type(screen, "HT");
    // Each key is a search of its own, with the whole keyword so far and not just the new
    // character.
    EXPECT_EQ(searched(), (std::vector<std::string>{"X", "XH", "XHT"}));
    EXPECT_EQ(gameIds(screen->getResultItems()), std::vector<std::string>{kTetraGame});
    EXPECT_FALSE(screen->getNoResultsLabel()->isVisible());
}

TEST_F(SearchScreenTest, RemoteDigitsTypeDigitsAndAKeywordWithoutGamesSaysSo)
{
    SearchScreen* screen = open();
    pressKey(stage::KeyCode::Digit1);
    settle();
    EXPECT_EQ(screen->getKeyword(), "1");
    EXPECT_TRUE(screen->getResultItems().empty());
    // The label belongs to a search that was answered and found nothing. It stays hidden while the
    // keyword is empty, as the test on deleting shows.
    EXPECT_TRUE(screen->getNoResultsLabel()->isVisible());
    EXPECT_EQ(screen->getNoResultsLabel()->getString(), "没有找到相关的游戏");

    for (stage::KeyCode digit : {stage::KeyCode::Digit0, stage::KeyCode::Digit0, stage::KeyCode::Digit1})
        pressKey(digit);
    settle();
    EXPECT_EQ(screen->getInputLabel()->getString(), kTetraGame);
    EXPECT_EQ(searched(), (std::vector<std::string>{"1", "10", "100", "1001"}));
    // The keyword is the game's id here; its initials hold no digit. So the service matches ids as
    // well as initials, and digits can find a game.
    EXPECT_EQ(gameIds(screen->getResultItems()), std::vector<std::string>{kTetraGame});
    EXPECT_FALSE(screen->getNoResultsLabel()->isVisible());
}

TEST_F(SearchScreenTest, DeleteAndClearInputEmptyTheKeywordWithoutARequest)
{
    SearchScreen* screen = open();
    // Delete and clear on an empty keyword do nothing.
    pressTag(screen, SearchScreen::kDeleteTag);
    pressTag(screen, SearchScreen::kClearInputTag);
    EXPECT_TRUE(searched().empty());

    type(screen, "XH");
    ASSERT_FALSE(screen->getResultItems().empty());
    pressTag(screen, SearchScreen::kDeleteTag);
    EXPECT_EQ(screen->getKeyword(), "X");
    EXPECT_EQ(searched().back(), "X") << "a shorter keyword is searched again";
    EXPECT_EQ(screen->getResultItems().size(), SearchScreen::kMaxResults);

    pressTag(screen, SearchScreen::kDeleteTag);
    EXPECT_EQ(screen->getKeyword(), "");
    EXPECT_TRUE(screen->getHintLabel()->isVisible());
    EXPECT_TRUE(screen->getResultItems().empty());
    EXPECT_FALSE(screen->getNoResultsLabel()->isVisible()) << "nothing was searched for";
    // The count so far: "X" and "XH" from typing, then "X" again after the first delete. The
    // second delete left nothing to search for and sent nothing.
    EXPECT_EQ(searched().size(), 3u);

    type(screen, "XH");
    pressTag(screen, SearchScreen::kClearInputTag);
    EXPECT_EQ(screen->getKeyword(), "");
    EXPECT_TRUE(screen->getHintLabel()->isVisible());
    EXPECT_TRUE(screen->getResultItems().empty());
    // Typing "XH" again added two to the three before, and clearing added none.
    EXPECT_EQ(searched().size(), 5u);
}

TEST_F(SearchScreenTest, TheKeywordStopsAtFifteenCharacters)
{
    SearchScreen* screen = open();
    for (int i = 0; i < 15; ++i)
        screen->addInputChar("A");
    settle();
    // The number is recorded and not assumed to be 15. The characters are added without waiting
    // for answers, and keywords passed over while a search is out are not sent.
    const size_t sent = searched().size();
    // At the limit a character is refused on both ways in, the direct call and the remote's digit,
    // and the unchanged keyword is not searched again.
    screen->addInputChar("B");
    pressKey(stage::KeyCode::Digit7);
    settle();
    EXPECT_EQ(screen->getKeyword(), std::string(15, 'A'));
    EXPECT_EQ(searched().size(), sent);
    // Only the keys' own characters are typed.
    screen->deleteInputChar();
    // One character was deleted first, so there is room for one more, and what is refused now is
    // refused for what it is: a letter that is on no key, and a string of two characters.
    screen->addInputChar("é");
    screen->addInputChar("ab");
    EXPECT_EQ(screen->getKeyword(), std::string(14, 'A'));
}

TEST_F(SearchScreenTest, KeysTypedBeforeTheAnswerEndWithTheResultsOfTheLastKeyword)
{
    SearchScreen* screen = open();
    // Set before the first key, so that the search for "X" goes out and stays unanswered while H
    // and T are typed.
    holdRequests(SearchScreen::kEndpoint);
    type(screen, "XHT");
    EXPECT_EQ(searched(), std::vector<std::string>{"X"}) << "one search out at a time";
    EXPECT_TRUE(screen->getResultItems().empty());

    // The answer for "X" comes: dropped, and "XHT" goes out at once.
    releaseHeldRequests();
    // Held again right after the release and before any frame runs. The search for "XHT" that
    // follows is caught as well, and the moment between the two answers can be looked at.
    holdRequests(SearchScreen::kEndpoint);
    frames(2);
    // "XH" is never sent. While a search is out only the newest keyword counts, so one answer
    // leads straight to the last thing typed.
    EXPECT_EQ(searched(), (std::vector<std::string>{"X", "XHT"}));
    EXPECT_TRUE(screen->getResultItems().empty()) << "X's games are not XHT's";
    releaseHeldRequests();
    settle();
    EXPECT_EQ(gameIds(screen->getResultItems()), std::vector<std::string>{kTetraGame});
    EXPECT_FALSE(screen->isSearching());
}

TEST_F(SearchScreenTest, AnAnswerForAKeywordClearedMeanwhileIsDropped)
{
    SearchScreen* screen = open();
    holdRequests(SearchScreen::kEndpoint);
    type(screen, "XH");
    // The search for "X" is still out and "XH" is waiting behind it. Clearing has to drop both:
    // the answer when it comes, and the search that would have followed.
    pressTag(screen, SearchScreen::kClearInputTag);
    releaseHeldRequests();
    settle();
    EXPECT_EQ(searched(), std::vector<std::string>{"X"}) << "what waited is forgotten with the keyword";
    EXPECT_TRUE(screen->getResultItems().empty());
    EXPECT_FALSE(screen->getNoResultsLabel()->isVisible());
    EXPECT_TRUE(screen->getHintLabel()->isVisible());
    // An answer that is dropped still ends its search. If it did not, later keys would wait for an
    // answer that never comes.
    EXPECT_FALSE(screen->isSearching());

    // The gate is open for the next keyword.
    type(screen, "X");
    EXPECT_EQ(screen->getResultItems().size(), SearchScreen::kMaxResults);
}

TEST_F(SearchScreenTest, AFailedSearchOpensTheDialogWhoseReloadSearchesTheKeywordAgain)
{
    SearchScreen* screen = open();
    type(screen, "XH");
    // The fault is set after "XH" has been answered, so the screen already has results when the
    // next search fails, and they have to go as well.
    nimbarra::service::Fault cut;
    cut.cut = true;
    service().setFault(SearchScreen::kEndpoint, cut);
    type(screen, "T");
    EXPECT_FALSE(screen->isSearching()) << "the gate is open again";
    EXPECT_TRUE(screen->getResultItems().empty());
    Screen* dialog = dialogOver(screen, ERROR_HINT_SCREEN);
    ASSERT_NE(dialog, nullptr);

    // The fault is removed before the dialog is confirmed, since the reload sends "XHT" to the
    // same endpoint.
    service().clearFaults();
    pressKey(stage::KeyCode::Enter);
    // The reload builds a new screen, so the old pointer is dead. The keyword comes back because
    // it is kept outside the screen.
    SearchScreen* again = waitFor<SearchScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getKeyword(), "XHT");
    EXPECT_EQ(searched().back(), "XHT");
    EXPECT_EQ(gameIds(again->getResultItems()), std::vector<std::string>{kTetraGame});
}

TEST_F(SearchScreenTest, AnAnswerThatCannotBeReadIsAFailure)
{
    SearchScreen* screen = open();
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    service().setFault(SearchScreen::kEndpoint, garbage);
    type(screen, "X");
    // The service did answer here, but with something that does not parse. For the user that is
    // the same as no answer, so the same dialog opens.
    EXPECT_NE(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
    EXPECT_TRUE(screen->getResultItems().empty());
}

TEST_F(SearchScreenTest, ARefusedSearchShowsItsReasonAndTheNextKeySearchesAgain)
{
    SearchScreen* screen = open();
    holdRequests(SearchScreen::kEndpoint);
    // The real answer is held back, so the refusal that follows is the first reply to this search.
    type(screen, "X");
    // The answer as a refusing service sends it, in place of the real one.
    screen->deliverAnswer(R"({"Result":0,"Code":1,"Description":"搜索太频繁","Data":""})", SearchScreen::kEndpoint);
    EXPECT_EQ(m_trace.toasts().back(), "搜索太频繁");
    // A refusal ends the search as an answer does, without the error dialog: a Code other than 0
    // brings its Description as a toast, and typing can go on.
    EXPECT_FALSE(screen->isSearching());
    EXPECT_TRUE(screen->getResultItems().empty());
    EXPECT_FALSE(screen->getNoResultsLabel()->isVisible()) << "a refusal is no empty result";
    releaseHeldRequests();
    settle();
    // The late answer is for "X", which is still the keyword on screen. Comparing keywords would
    // let it through, so the screen has to know that this request is already settled.
    EXPECT_TRUE(screen->getResultItems().empty()) << "the answer given up on is not shown";
    type(screen, "H");
    releaseHeldRequests();
    settle();
    EXPECT_EQ(searched().back(), "XH");
    EXPECT_FALSE(screen->getResultItems().empty());
}

TEST_F(SearchScreenTest, LongNamesAreCutAndEntriesWithoutAGameLeftOut)
{
    SearchScreen* screen = open();
    type(screen, "XHYZ");
    ASSERT_EQ(gameIds(screen->getResultItems()), std::vector<std::string>{kLongNameGame});
    // The label keeps 13 characters and puts three dots after them.
    EXPECT_EQ(labels(screen->getResultItems()), std::vector<std::string>{"星海远征：失落文明的最后守..."});
    // The item holds the full name apart from its label. Taken from the label, the name in the
    // history would be cut for good.
    EXPECT_EQ(screen->getResultItems()[0]->getInfoName(), "星海远征：失落文明的最后守望者与永恒之门的传说")
        << "the whole name goes to the history";

    holdRequests(SearchScreen::kEndpoint);
    type(screen, "W");
    // The first entry has a name but no GameId and could not be opened, so it is passed over. The
    // second then takes the first place, at y 773, because places are given to the items made and
    // not to the entries read.
    screen->deliverAnswer(
        R"({"Result":0,"Code":0,"Description":"","Data":"{\"SearchList\":[{\"GameName\":\"无名\"},{\"GameName\":\"星火突围\",\"GameId\":\"1001\"}]}"})",
        SearchScreen::kEndpoint);
    EXPECT_EQ(gameIds(screen->getResultItems()), std::vector<std::string>{kTetraGame});
    EXPECT_EQ(screen->getResultItems()[0]->getPosition(), stage::Vec2(960, 773)) << "no gap where it would be";
}

TEST_F(SearchScreenTest, AResultOpensItsGameAndComesBackWithKeywordResultsAndFocus)
{
    // The real details screen is used here, so that Back runs through its own handling and the way
    // back to the search is tested too.
    ScreenManager::setScreenFactory(GAME_DETAILS_SCREEN, [] { return new GameDetailsScreen(); });
    SearchScreen* screen = open();
    type(screen, "X");
    MySprite* third = screen->getResultItems().at(2);
    // The id and the name are copied before the game opens, because the item goes away with its
    // screen.
    const std::string gameId = third->getGameId();
    const std::string name = third->getInfoName();
    pressItem(screen, third);
    ASSERT_NE(waitFor<GameDetailsScreen>(), nullptr);
    EXPECT_EQ(GameDetailsScreen::s_gameId, gameId);
    ASSERT_FALSE(SaveData::s_searchHistoryVec.empty());
    // The store runs from oldest to newest, so the latest game is at the back. The column shows it
    // the other way round, with the latest at index 0.
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameId, gameId);
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameName, name);
    // Taken before Back, so that a search sent by the returning screen would show as a larger
    // number.
    const size_t sent = searched().size();

    pressKey(stage::KeyCode::Back);
    SearchScreen* back = waitFor<SearchScreen>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getKeyword(), "X");
    EXPECT_EQ(back->getInputLabel()->getString(), "X");
    EXPECT_FALSE(back->getHintLabel()->isVisible());
    ASSERT_EQ(back->getResultItems().size(), SearchScreen::kMaxResults);
    EXPECT_EQ(searched().size(), sent) << "the results were kept, not asked for again";
    // The pointer to the old item is no longer valid, so the focus is checked by its place: index
    // 2, the result that was opened.
    EXPECT_EQ(focused(), back->getResultItems()[2]);
    // The game heads the history column.
    ASSERT_FALSE(back->getHistoryItems().empty());
    EXPECT_EQ(back->getHistoryItems()[0]->getGameId(), gameId);
    EXPECT_EQ(back->getHistoryItems()[0]->getPosition(), stage::Vec2(1600, 773));

    // Back to the home page, and the home page's entry starts afresh.
    pressKey(stage::KeyCode::Back);
    HomePageScreen* home = waitFor<HomePageScreen>();
    ASSERT_NE(home, nullptr);
    // Coming in from the home page drops the kept search, while coming back from a game restores
    // it. The history is stored apart from it and so still holds its one game.
    HomeNavigation::openSearch(home);
    SearchScreen* fresh = waitFor<SearchScreen>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getKeyword(), "");
    EXPECT_TRUE(fresh->getResultItems().empty());
    EXPECT_EQ(focused(), key(fresh, "A"));
    EXPECT_EQ(fresh->getHistoryItems().size(), 1u);
}

TEST_F(SearchScreenTest, TheHistoryHoldsEachGameOnceNewestOnTopAndDropsTheOldestPastEight)
{
    // The ids 1010 to 1017 are saved in that order, so 1010 is the oldest and 1017 stands on top
    // of the column.
    for (int i = 0; i < 8; ++i)
        SaveData::saveSearchHistory({"game" + std::to_string(i), std::to_string(1010 + i)});
    // These visits need only a screen that opens and can be left, so a plain one takes the place
    // of the game details.
    ScreenManager::setScreenFactory(GAME_DETAILS_SCREEN, [] { return new ProbeScreen(GAME_DETAILS_SCREEN); });
    SearchScreen* screen = open();
    ASSERT_EQ(screen->getHistoryItems().size(), 8u);
    EXPECT_EQ(screen->getHistoryItems()[0]->getGameId(), "1017");
    EXPECT_EQ(screen->getHistoryItems()[7]->getPosition(), stage::Vec2(1600, 773 - 90 * 7));

    // A history entry opens its game and changes nothing.
    screen = openGameAndComeBack(screen, screen->getHistoryItems()[3]);
    ASSERT_NE(screen, nullptr);
    // Counting down from 1017 at index 0, index 3 is 1014.
    EXPECT_EQ(GameDetailsScreen::s_gameId, "1014");
    // A game opened from the history does not move to the top; the store still ends in 1017. Only
    // a game opened from the results is saved.
    EXPECT_EQ(SaveData::s_searchHistoryVec.back().gameId, "1017");

    // A ninth game pushes the oldest out.
    type(screen, "XHTW");
    screen = openGameAndComeBack(screen, screen->getResultItems().at(0));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getHistoryItems().size(), 8u);
    EXPECT_EQ(screen->getHistoryItems()[0]->getGameId(), kTetraGame);
    // Nine games have been saved by now. 1001 went to the top and 1010 fell out, which leaves 1011
    // at the bottom.
    EXPECT_EQ(screen->getHistoryItems()[7]->getGameId(), "1011") << "1010 was the oldest";

    // A game already in it moves to the top; nothing else drops out.
    ASSERT_TRUE(screen->changeFocus(key(screen, "A")));
    // The screen came back with "XHTW" still typed, so without this "1014" would be added to it.
    // The focus was moved to a key first, because emptying the keyword removes the results, and
    // the focus had come back to one of them.
    screen->emptyInputChar();
    type(screen, "1014");
    screen = openGameAndComeBack(screen, screen->getResultItems().at(0));
    ASSERT_NE(screen, nullptr);
    // 1014 is taken from its old place and put on top, and the other seven keep their order.
    // Adding it without removing the old entry would make nine and push out 1011.
    EXPECT_EQ(gameIds(screen->getHistoryItems()),
              (std::vector<std::string>{"1014", kTetraGame, "1017", "1016", "1015", "1013", "1012", "1011"}));
}

TEST_F(SearchScreenTest, ClearingTheHistoryEmptiesTheColumnAndTheStore)
{
    SaveData::saveSearchHistory({"星火突围", kTetraGame});
    SaveData::saveSearchHistory({"钢铁前线", "1003"});
    SearchScreen* screen = open();
    ASSERT_EQ(screen->getHistoryItems().size(), 2u);
    pressTag(screen, SearchScreen::kClearHistoryTag);
    EXPECT_TRUE(screen->getHistoryItems().empty());
    // Looks among the items on the screen itself, so an entry dropped from the list but still able
    // to take the focus would be found.
    EXPECT_TRUE(itemsWithFlag(screen, "history").empty());
    // The removed entries must not take the focus with them; without one the remote's arrows would
    // have nothing to start from.
    EXPECT_NE(focused(), nullptr);
    // The next launch reads an empty history.
    SaveData::s_searchHistoryVec = {{"left over", "1"}};
    // Memory was given an entry just before, so an empty list can come only from reading the
    // store. It also shows that loading replaces what is in memory and does not add to it.
    SaveData::loadData();
    EXPECT_TRUE(SaveData::s_searchHistoryVec.empty());
}

TEST_F(SearchScreenTest, ADigitTypedOnAResultLeavesTheFocusOnTheKeys)
{
    SearchScreen* screen = open();
    type(screen, "XH");
    ASSERT_FALSE(screen->getResultItems().empty());
    ASSERT_TRUE(screen->changeFocus(screen->getResultItems()[0]));
    // The digit makes the keyword "XH2", which removes the old results, the focused one among
    // them. The focus has to go elsewhere, or it would be left on an item that no longer exists.
    pressKey(stage::KeyCode::Digit2);
    settle();
    ASSERT_NE(focused(), nullptr) << "the focused result went with the keyword";
    // The focus falls back to A, where the screen starts, and not to the key of the digit typed.
    EXPECT_EQ(focused(), key(screen, "A"));
}
