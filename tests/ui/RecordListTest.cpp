// The scrolling record list on the real director: rows and grid cells where
// the screens put them, the empty-list picture, the first record built taking
// the focus, the focus scrolling the list, and the scroll position and focus
// that a screen gets back from a child screen, clamped to the list as it is.
#include "UiFixture.h"

#include "ui/Grid.h"
#include "ui/RecordList.h"

#include <cmath>

namespace {

using uitest::UiTest;

constexpr SCREEN_ID kListScreenId = COLLECT_SCREEN;
constexpr SCREEN_ID kChildScreenId = GAME_DETAILS_SCREEN;
constexpr float kRowHeight = 150;
constexpr float kRowGap = 20;

// A screen with the standard record list whose records arrive when the test
// says so, as an answer would bring them.
class ListScreen : public Screen {
public:
    ListScreen() : Screen(kListScreenId) {}

    bool init() override
    {
        if (!Screen::init())
            return false;
        list = RecordList::addUnderTitle(this);
        return list != nullptr;
    }

    // `count` cards one below the other; the entries in `skipped` have no
    // usable record and make no card.
    void buildRecords(int count, const std::vector<int>& skipped = {})
    {
        for (int i = 0; i < count; ++i) {
            const float y = list->takeRow(kRowHeight, kRowGap);
            if (std::find(skipped.begin(), skipped.end(), i) != skipped.end())
                continue;
            stage::RefPtr<MySprite> card = MySprite::create("item.png");
            card->setLoadImageSize(stage::Size(1200, kRowHeight));
            card->setSelectedScale(1.0f);
            card->setSpriteId(i);
            list->addRecord(card.get(), stage::Vec2(960, y));
        }
        list->finishRecords();
    }

    void back() override { ScreenManager::backToPreviousScreen(this); }

    RecordList* list = nullptr;
    // Tells screens apart: a rebuilt screen may be given the address of the
    // one it replaces.
    const int serial = ++s_serials;
    static int s_serials;
};

int ListScreen::s_serials = 0;

// The child the list screen opens.
class ChildScreen : public Screen {
public:
    ChildScreen() : Screen(kChildScreenId) {}
    void back() override { ScreenManager::backToPreviousScreen(this); }
};

class RecordListTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        makePicture("public/a027_img_default.png", 400, 300);
        ScreenManager::setScreenFactory(kListScreenId, [] { return new ListScreen(); });
        ScreenManager::setScreenFactory(kChildScreenId, [] { return new ChildScreen(); });
    }

    ListScreen* running() const
    {
        stage::Scene* scene = director().getRunningScene();
        if (!scene || director().isInTransition())
            return nullptr;
        for (stage::Node* child : scene->getChildren()) {
            if (auto* screen = dynamic_cast<ListScreen*>(child))
                return screen;
        }
        return nullptr;
    }

    static int focusedId(Screen* screen)
    {
        MyButton* button = screen->getFocusButton();
        MySprite* sprite = button ? button->asMySprite() : nullptr;
        return sprite ? sprite->getSpriteId() : -1;
    }

    // The list screen as the screen manager builds it, with `records`
    // records, the focus moved down `downs` times and the list at rest.
    ListScreen* openScrolledList(int records, int downs)
    {
        director().runWithScene(ScreenManager::getScene(kListScreenId).get());
        advance(0.5);
        ListScreen* screen = running();
        if (!screen)
            return nullptr;
        screen->buildRecords(records);
        frames(2);
        for (int i = 0; i < downs; ++i)
            pressKey(stage::KeyCode::Down);
        advance(1.0);
        EXPECT_EQ(focusedId(screen), downs);
        return screen;
    }

    // Opens the child from `screen` and comes back: the list screen is built
    // again, as Back builds every parent.
    ListScreen* openChildAndComeBack(ListScreen* screen)
    {
        EXPECT_TRUE(ScreenManager::switchToChildScreen(screen, kChildScreenId));
        advance(0.5);
        Screen* child = nullptr;
        for (stage::Node* node : director().getRunningScene()->getChildren())
            child = dynamic_cast<Screen*>(node) ? static_cast<Screen*>(node) : child;
        EXPECT_NE(child, nullptr);
        if (!child)
            return nullptr;
        child->back();
        advance(0.5);
        return running();
    }
};

// Rows: what the cursor gives for rows laid one below the other.
TEST_F(RecordListTest, RowsFollowTheCursorDownTheList)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    RecordList* list = screen->list;

    // Products of heights 200, 150 and 200, 4 apart, from -14; a separator
    // in the middle of each gap.
    list->setCursor(-14);
    std::vector<float> centres;
    std::vector<float> separators;
    for (float height : {200.0f, 150.0f, 200.0f}) {
        centres.push_back(list->takeRow(height, 4));
        separators.push_back(list->getCursor() + 2);
    }
    EXPECT_EQ(centres, (std::vector<float>{-114, -293, -472}));
    EXPECT_EQ(separators[0], -216);
    EXPECT_EQ(separators[1], -370);

    // Two months of one record each: a heading band of 60, cards 150 high, 20 apart.
    list->setCursor(0);
    std::vector<float> months;
    for (int month = 0; month < 2; ++month) {
        months.push_back(list->takeRow(60, 0));
        months.push_back(list->takeRow(150, 20));
    }
    EXPECT_EQ(months, (std::vector<float>{-30, -135, -260, -365}));
}

TEST(GridCells, LieWhereTheScreensPutThem)
{
    struct Case {
        const char* name;
        Grid grid;
        int index;
        stage::Vec2 centre;
    };
    const Grid favourites{4, stage::Vec2(427, -260), stage::Vec2(355, 540)};
    const Grid history{4, stage::Vec2(427, -301), stage::Vec2(355, 623)};
    const Grid icons{3, stage::Vec2(710, 705), stage::Vec2(250, 248)};
    const Case cases[] = {
        {"favourite 1", favourites, 0, {427, -260}},    {"favourite 4", favourites, 3, {1492, -260}},
        {"favourite 5", favourites, 4, {427, -800}},    {"history 5", history, 4, {427, -924}},
        {"icon 3", icons, 2, {1210, 705}},              {"icon 6", icons, 5, {1210, 457}},
        {"icon 7", icons, 6, {710, 209}},               {"negative index", favourites, -1, {427, -260}},
        {"no columns", Grid{0, {1, 2}, {3, 4}}, 5, {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.grid.cell(c.index), c.centre) << c.name;
    }
}

TEST_F(RecordListTest, AnEmptyListShowsItsPictureAndNothingTakesTheFocus)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    screen->list->setEmptyPicture("public/a027_img_default.png", stage::Vec2(960, 540));
    EXPECT_EQ(screen->list->getEmptyPicture(), nullptr);
    screen->buildRecords(0);
    frames(2);

    stage::Sprite* picture = screen->list->getEmptyPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->getParent(), screen);
    EXPECT_EQ(picture->getPosition(), stage::Vec2(960, 540));
    EXPECT_EQ(screen->getFocusButton(), nullptr);

    // A later answer with records hides it again.
    screen->list->clearRecords();
    screen->buildRecords(2);
    frames(2);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(focusedId(screen), 0);
}

TEST_F(RecordListTest, TheFirstRecordActuallyBuiltTakesTheDefaultFocus)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    screen->list->setEmptyPicture("public/a027_img_default.png", stage::Vec2(960, 540));
    // The first two entries have no usable picture record.
    screen->buildRecords(4, {0, 1});
    frames(2);
    EXPECT_EQ(focusedId(screen), 2);
    EXPECT_EQ(screen->list->getEmptyPicture(), nullptr);
    ASSERT_EQ(screen->list->getRecords().size(), 2u);
    // The skipped entries keep their places: the first record sits in row 3.
    EXPECT_EQ(screen->list->getRecords()[0]->getPositionY(), -(kRowHeight + kRowGap) * 2 - kRowHeight / 2);
}

TEST_F(RecordListTest, RecordsAreRegisteredWhenTheListIsFinishedAndLaterOnesAtOnce)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    RecordList* list = screen->list;
    stage::RefPtr<MySprite> early = MySprite::create("item.png");
    list->addRecord(early.get(), stage::Vec2(960, list->takeRow(100, 10)));
    EXPECT_TRUE(screen->getCanTouchPoints().empty());
    list->finishRecords();
    EXPECT_EQ(screen->getCanTouchPoints().size(), 1u);
    EXPECT_EQ(early->getFather(), list);

    stage::RefPtr<MySprite> late = MySprite::create("item.png");
    list->addRecord(late.get(), stage::Vec2(960, list->takeRow(100, 10)));
    EXPECT_EQ(screen->getCanTouchPoints().size(), 2u);
    frames(1);
    ASSERT_TRUE(early->isSelect());
    // The user moves on; the list finished once more keeps the focus there.
    pressKey(stage::KeyCode::Down);
    ASSERT_TRUE(late->isSelect());
    list->finishRecords();
    frames(1);
    EXPECT_TRUE(late->isSelect());
    EXPECT_FALSE(early->isSelect());

    list->clearRecords();
    EXPECT_TRUE(screen->getCanTouchPoints().empty());
    EXPECT_TRUE(list->getRecords().empty());
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getCursor(), 0);
    EXPECT_EQ(list->getInnerPosition().y, list->topInnerY());
}

TEST_F(RecordListTest, TheFocusMovesThroughTheRecordsAndTheListScrollsWithIt)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    screen->buildRecords(12);
    frames(2);
    ASSERT_EQ(focusedId(screen), 0);
    const float top = screen->list->getInnerPosition().y;
    EXPECT_EQ(top, screen->list->topInnerY());

    for (int i = 1; i <= 8; ++i) {
        pressKey(stage::KeyCode::Down);
        ASSERT_EQ(focusedId(screen), i);
    }
    advance(1.0);
    EXPECT_GT(screen->list->getInnerPosition().y, top);
    // The focused card is inside the list's view.
    MySprite* card = screen->getFocusButton()->asMySprite();
    const float cardWorldY = card->getParent()->convertToWorldSpace(card->getPosition()).y;
    EXPECT_GT(cardWorldY, 0);
    EXPECT_LT(cardWorldY, 880);
    pressKey(stage::KeyCode::Up);
    EXPECT_EQ(focusedId(screen), 7);
}

TEST_F(RecordListTest, ComingBackFromAChildBringsBackTheScrollPositionAndTheFocus)
{
    ListScreen* screen = openScrolledList(12, 7);
    ASSERT_NE(screen, nullptr);
    const float left = screen->list->getInnerPosition().y;
    ASSERT_GT(left, screen->list->topInnerY());
    const int serial = screen->serial;

    ListScreen* again = openChildAndComeBack(screen);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->serial, serial);
    // The records come with the answer, after the screen was built.
    again->buildRecords(12);
    EXPECT_FLOAT_EQ(again->list->getInnerPosition().y, left);
    frames(2);
    EXPECT_EQ(focusedId(again), 7);
}

TEST_F(RecordListTest, ARestoredPositionIsClampedToAListThatShrank)
{
    struct Case {
        const char* name;
        int recordsOnReturn;
        // Independent of the list: the lowest card's bottom edge, plus the
        // 100 of padding, or the view's 880 when the content is shorter.
        float innerY;
    };
    const Case cases[] = {
        // Seven cards end at 6 x 170 + 150 = 1170 below the top.
        {"seven records", 7, 1170 + 100},
        // Three end at 490: the whole list fits, back at the top.
        {"three records", 3, 880},
        {"no record", 0, 880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::clearAllRecordData();
        ListScreen* screen = openScrolledList(20, 16);
        ASSERT_NE(screen, nullptr);

        ListScreen* again = openChildAndComeBack(screen);
        ASSERT_NE(again, nullptr);
        again->buildRecords(c.recordsOnReturn);
        EXPECT_FLOAT_EQ(again->list->getInnerPosition().y, c.innerY);
        frames(2);
        // The focused record is gone: the first one takes the focus rather
        // than none at all.
        EXPECT_EQ(focusedId(again), c.recordsOnReturn > 0 ? 0 : -1);
        EXPECT_FALSE(again->hasPressedFocusBuf());
        director().reset();
        // The clock starts again with the director: so does the key filter.
        Screen::s_keyIntervalTime = 0;
    }
}

TEST_F(RecordListTest, AScreenWithoutAKeptPositionOpensAtTheTop)
{
    ListScreen* screen = show(stage::make<ListScreen>());
    screen->buildRecords(20);
    EXPECT_EQ(screen->list->getInnerPosition().y, screen->list->topInnerY());
    EXPECT_EQ(screen->getRecordedList(), screen->list);
    // A second list of the screen does not take the kept position over.
    stage::RefPtr<RecordList> second = RecordList::create(screen, stage::Size(400, 600));
    ASSERT_TRUE(second);
    EXPECT_EQ(screen->getRecordedList(), screen->list);
}

}  // namespace

namespace {

TEST_F(RecordListTest, ACentredListKeepsItsBackgroundStillWhileTheRecordsScroll)
{
    makePicture("panel.png", 845, 1080);
    ListScreen* screen = show(stage::make<ListScreen>());
    RecordList* list = RecordList::addCentred(screen, stage::Size(845, 1080), stage::Vec2(630, 540), "panel.png", 10);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent(), screen);
    EXPECT_EQ(list->getLocalZOrder(), 10);
    EXPECT_EQ(list->getBoundingBox(), stage::Rect(630 - 422.5f, 0, 845, 1080));
    stage::Sprite* background = list->getBackgroundPicture();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), list);
    EXPECT_EQ(background->getPosition(), stage::Vec2(422.5f, 540));

    for (int i = 0; i < 10; ++i) {
        stage::RefPtr<MySprite> tile = MySprite::create("item.png");
        tile->setLoadImageSize(stage::Size(700, 240));
        list->addRecord(tile.get(), stage::Vec2(422.5f, -260.0f * float(i) - 257));
    }
    list->finishRecords();
    list->setInnerPosition(stage::Vec2(0, list->bottomInnerY()));
    EXPECT_EQ(background->getPosition(), stage::Vec2(422.5f, 540));
    // Emptied for another answer, the background stays.
    list->clearRecords();
    EXPECT_EQ(list->getBackgroundPicture(), background);
    EXPECT_EQ(background->getParent(), list);
}

}  // namespace
