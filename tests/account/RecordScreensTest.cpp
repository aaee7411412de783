// The diamond records and the profile screen: the month layout, what each
// kind of card says, the empty lists, refused and unreadable answers, the
// account card, and the ten quick presses on it.
#include "AccountFixture.h"

#include "net/NetHander.h"
#include "screens/account/MonthRecords.h"
#include "screens/account/MyDiamondScreen.h"
#include "screens/account/MyInformationScreen.h"
#include "screens/account/ProfileCard.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GSChoiceScreen.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"

#include <json/json.h>

using namespace accounttest;

namespace {

// The month layout as the lists are drawn: a heading takes 60 and sits in the
// middle of it, a card its height and 20 below it. Returns the centres, in
// list coordinates, of the headings and of the cards, for months holding the
// given numbers of records, starting at `top`.
struct Layout {
    // Holds one entry per month, also for a month without records, so its size is the month count.
    std::vector<float> headings;
    // Runs on across the months without a break, in list order, so that index i matches the i-th
    // card of the list.
    std::vector<float> cards;
};

// The cursor is the lower edge of what has been laid so far, and y falls going down the list. With
// {1, 0, 2}, a card height of 100 and top 0, the headings come to -30, -210 and -270 and the cards
// to -110, -350 and -470.
Layout monthLayout(const std::vector<int>& recordsPerMonth, float cardHeight, float top = 0)
{
    Layout layout;
    float cursor = top;
    for (int records : recordsPerMonth) {
        layout.headings.push_back(cursor - 30);
        cursor -= 60;
        // A month with 0 records skips this loop and takes up only its heading's 60, so the next
        // heading sits 60 below.
        for (int i = 0; i < records; ++i) {
            layout.cards.push_back(cursor - cardHeight / 2);
            cursor -= cardHeight + 20;
        }
    }
    return layout;
}

// Fills in the order fields and the gift dates whatever the ShowType, so a test can tell that a
// card picks its lines by kind and not by which fields are present.
std::string diamondRecord(int showType, const std::string& name, long long amount)
{
    Json::Value record(Json::objectValue);
    record["ShowType"] = showType;
    record["Name"] = name;
    record["OrderCode"] = "D20240501";
    record["OrderCodeCreateTime"] = "2024-05-01 10:00:00";
    record["DiamondGaveTime"] = "2024-05-02 08:00:00";
    record["DiamondEndTime"] = "长期有效";
    // The cast selects the 64-bit constructor; a bare long long is ambiguous where Json::Int64 is
    // another type, such as long.
    record["DiamondNum"] = Json::Int64(amount);
    // FastWriter ends its text with a newline, which is harmless between the elements of the array
    // the tests build.
    return Json::FastWriter().write(record);
}

// Joined as text rather than through Json::Value so that a test can put a malformed value where
// the records belong. Nothing is escaped: a heading must hold no quotes or backslashes.
std::string monthList(const std::string& listKey, const std::vector<std::pair<std::string, std::string>>& months)
{
    // months: heading, and the records as JSON text (an array, or anything else)
    std::string text = "{\"MonthList\":[";
    for (size_t i = 0; i < months.size(); ++i) {
        // The comma goes before each month except the first, as JSON allows none after the last.
        if (i)
            text += ",";
        text += "{\"MonthTime\":\"" + months[i].first + "\",\"" + listKey + "\":" + months[i].second + "}";
    }
    return text + "]}";
}

// A null list counts as one without cards, so a size check fails in the ordinary way instead of
// crashing.
std::vector<MySprite*> cardsOf(RecordList* list) { return list ? list->getRecords() : std::vector<MySprite*>(); }

}  // namespace

TEST(DiamondAmount, ShowsItsOwnSign)
{
    // Zero takes the plus, a negative amount keeps its single minus, and 5000000000 lies beyond
    // the 32-bit range, so it would come out wrong if the amount were narrowed to an int on the
    // way.
    const struct {
        long long amount;
        const char* shown;
    } cases[] = {{300, "+300"}, {0, "+0"}, {-20, "-20"}, {-5, "-5"}, {5000000000LL, "+5000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(MyDiamondScreen::amountText(c.amount), c.shown) << c.amount;
}

TEST(ProfileCardBadge, OnePicturePerMembershipLevelAndNoneForOthers)
{
    // 7 and -1 lie on either side of the four known levels; both must give null rather than a
    // neighbouring level's picture.
    const struct {
        int vipType;
        const char* badge;
    } cases[] = {
        {0, "MyCenterLayer/a001_img_putong.png"},
        {1, "MyCenterLayer/a001_img_baiyin.png"},
        {2, "MyCenterLayer/a001_img_huangjin.png"},
        {3, "MyCenterLayer/a001_img_baijin.png"},
        {7, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        const char* badge = ProfileCard::vipBadge(c.vipType);
        // Compared as strings because comparing the pointers would compare addresses; null becomes
        // an empty string first, since a std::string cannot be built from null.
        EXPECT_EQ(badge ? std::string(badge) : std::string(), c.badge ? std::string(c.badge) : std::string())
            << c.vipType;
    }
}

// The tests reach a screen in one of two ways: showWithHeldRequest, after which the test can hand
// in an answer of its own, or openHomePageAs and the top bar, where the seeded service answers.
class RecordScreensTest : public AccountTest {
protected:
    // A record screen opened from the home page's top bar, its list in.
    template <typename T>
    T* openFromTopBar(const std::string& flag)
    {
        // The home page must be the screen in front or on its way there, so a test coming from
        // another screen presses Back first. The press waits for the user data as well.
        HomePageScreen* home = waitFor<HomePageScreen>();
        if (!home || !runUntil([home] { return home->isUserDataLoaded(); }))
            return nullptr;
        pressTopBar(flag);
        // Null means that the home page, its data or the record screen did not come. A screen that
        // is returned has opened, but the outcome of the wait for its list is not reported, so
        // callers check the contents.
        T* screen = waitFor<T>();
        if (screen)
            runUntil([screen] { return screen->getList()->isFinished(); });
        return screen;
    }
};

TEST_F(RecordScreensTest, MonthsLayHeadingsAndCardsOneBelowTheOtherAndABrokenMonthOnlyItsHeading)
{
    MyDiamondScreen* screen = showWithHeldRequest<MyDiamondScreen>(MyDiamondScreen::kEndpoint);
    // The middle month is valid JSON with a string in place of its array, which tests that one bad
    // month costs neither the month before it nor the one after.
    screen->deliverAnswer(accepted(monthList("DiamondList", {{"2024年07月", "[" + diamondRecord(1, "A", 60) + "]"},
                                                             {"2024年06月", "\"not a list\""},
                                                             {"2024年05月", "[" + diamondRecord(2, "B", 10) + "," +
                                                                                diamondRecord(2, "C", 20) + "]"}})),
                          MyDiamondScreen::kEndpoint);
    frames(2);
    const std::vector<MySprite*> cards = cardsOf(screen->getList());
    ASSERT_EQ(cards.size(), 3u);
    // Taken from a drawn card so that the expected places follow the card picture's size instead
    // of repeating it here.
    const float height = cards[0]->getContentSize().height;
    ASSERT_GT(height, 0);
    // The 0 stands for the broken month: its heading is laid out, and May's heading follows
    // directly, 60 lower.
    const Layout expected = monthLayout({1, 0, 2}, height);
    const std::vector<stage::Label*> headings = headingsOf(screen->getList());
    ASSERT_EQ(headings.size(), 3u);
    const char* months[] = {"2024年07月", "2024年06月", "2024年05月"};
    for (size_t i = 0; i < headings.size(); ++i) {
        EXPECT_EQ(headings[i]->getString(), months[i]);
        // With the anchor at the left middle, 310 is the heading's left edge and y its vertical
        // centre, which is what monthLayout returns.
        EXPECT_EQ(headings[i]->getPosition(), stage::Vec2(310, expected.headings[i])) << i;
        EXPECT_EQ(headings[i]->getAnchorPoint(), stage::Vec2(0, 0.5f));
        EXPECT_EQ(headings[i]->getFontSize(), 30);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->getPosition(), stage::Vec2(960, expected.cards[i])) << i;
        EXPECT_EQ(cards[i]->getSelectedScale(), 1.0f);
        EXPECT_EQ(pictureOf(cards[i]).find("FeedBackScreen/a020_img_2.png") != std::string::npos, true);
    }
    // The first card of the whole list takes the focus.
    EXPECT_EQ(screen->getFocusButton(), cards[0]);
    // The picture for an empty list must not appear when there are records, even though one month
    // gave none.
    EXPECT_FALSE(screen->getList()->getEmptyPicture());
}

TEST_F(RecordScreensTest, EachKindOfDiamondRecordShowsItsOwnLines)
{
    MyDiamondScreen* screen = showWithHeldRequest<MyDiamondScreen>(MyDiamondScreen::kEndpoint);
    // One record each of ShowType 1, 2 and 3, in one month, so that the cards come in the same
    // order as the expected texts below.
    screen->deliverAnswer(
        accepted(monthList("DiamondList", {{"2024年05月", "[" + diamondRecord(1, "购买300颗钻石", 300) + "," +
                                                              diamondRecord(2, "签到赠送", 10) + "," +
                                                              diamondRecord(3, "过期清理", -20) + "]"}})),
        MyDiamondScreen::kEndpoint);
    frames(1);
    const std::vector<MySprite*> cards = cardsOf(screen->getList());
    ASSERT_EQ(cards.size(), 3u);
    const struct {
        std::vector<std::string> texts;
    } expected[] = {
        {{"购买300颗钻石", "订单号：D20240501", "订单时间：2024-05-01 10:00:00", "+300"}},
        {{"签到赠送", "发放时间：2024-05-02 08:00:00", "到期时间：长期有效", "+10"}},
        // Another kind: its caption and its amount, with its own sign.
        {{"过期清理", "-20"}},
    };
    // The whole list of texts is compared, so a surplus line fails too: the third record also
    // carries an order number and dates, and its card must not show them.
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(textsOf(cards[i]), expected[i].texts) << i;

    // Where the lines sit on a purchase card, and the amount's look.
    const struct {
        const char* text;
        stage::Vec2 position;
        float size;
    } lines[] = {
        {"购买300颗钻石", stage::Vec2(77, 122), 30},
        {"订单号：D20240501", stage::Vec2(77, 74), 30},
        {"订单时间：2024-05-01 10:00:00", stage::Vec2(77, 40), 20},
        {"+300", stage::Vec2(1285, 84), 40},
    };
    // A missing label stops the test here, before its position is read through a null pointer. It
    // also means that the "+300" label is known to exist when its colour is checked afterwards.
    for (const auto& line : lines) {
        stage::Label* label = labelWith(cards[0], line.text);
        ASSERT_NE(label, nullptr) << line.text;
        EXPECT_EQ(label->getPosition(), line.position) << line.text;
        EXPECT_EQ(label->getFontSize(), line.size) << line.text;
        EXPECT_EQ(label->getAnchorPoint(), stage::Vec2(0, 0.5f)) << line.text;
    }
    EXPECT_EQ(labelWith(cards[0], "+300")->getTextColor(), stage::Color4B(0, 180, 255, 255));
    // A gift card puts its two dates on the same rows, 74 and 40, as a purchase card's order
    // number and order time.
    EXPECT_EQ(labelWith(cards[1], "发放时间：2024-05-02 08:00:00")->getPosition(), stage::Vec2(77, 74));
    EXPECT_EQ(labelWith(cards[1], "到期时间：长期有效")->getPosition(), stage::Vec2(77, 40));
}

TEST_F(RecordScreensTest, ALongCaptionIsCutBeforeItReachesTheAmount)
{
    MyDiamondScreen* screen = showWithHeldRequest<MyDiamondScreen>(MyDiamondScreen::kEndpoint);
    // Single-byte letters, so that the sizes below count characters as well as bytes.
    const std::string longName(200, 'x');
    screen->deliverAnswer(
        accepted(monthList("DiamondList", {{"2024年05月", "[" + diamondRecord(3, longName, 1) + "]"}})),
        MyDiamondScreen::kEndpoint);
    frames(1);
    ASSERT_EQ(cardsOf(screen->getList()).size(), 1u);
    const std::vector<std::string> texts = textsOf(cardsOf(screen->getList())[0]);
    // ShowType 3 gives just the caption and the amount, so texts[0] is the caption.
    ASSERT_EQ(texts.size(), 2u);
    // The result has to be shorter with the dots included: at most 199 characters, so no more than
    // 196 of the 200 letters are left in front of them.
    EXPECT_LT(texts[0].size(), longName.size());
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), "...");
}

TEST_F(RecordScreensTest, TheDemoAccountsRecordsOfSeveralMonthsOpenFromTheDiamondBalanceAndScrollWithTheFocus)
{
    ASSERT_NE(openHomePageAs(kDemoPhone), nullptr);
    MyDiamondScreen* screen = openFromTopBar<MyDiamondScreen>("diamond");
    ASSERT_NE(screen, nullptr);

    // What the service says, month by month.
    const Json::Value data = askData([](NetHander& n) { n.getUserDiamondData(); }, MyDiamondScreen::kEndpoint);
    // The expected months and counts come from the service's own answer, so the test holds for
    // other seed data too, given at least three months and the six records that the focus check
    // needs.
    std::vector<int> perMonth;
    std::vector<std::string> months;
    for (const Json::Value& month : data["MonthList"]) {
        months.push_back(month["MonthTime"].asString());
        perMonth.push_back(int(month["DiamondList"].size()));
    }
    ASSERT_GE(months.size(), 3u);
    const std::vector<stage::Label*> headings = headingsOf(screen->getList());
    ASSERT_EQ(headings.size(), months.size());
    for (size_t i = 0; i < months.size(); ++i)
        EXPECT_EQ(headings[i]->getString(), months[i]);
    const std::vector<MySprite*> cards = cardsOf(screen->getList());
    const Layout expected = monthLayout(perMonth, cards.front()->getContentSize().height);
    // Checked before the loop, which indexes both vectors by the same i.
    ASSERT_EQ(cards.size(), expected.cards.size());
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->getPositionY(), expected.cards[i]) << i;

    EXPECT_EQ(screen->getFocusButton(), cards.front());
    // Read before the presses, as the scroll is judged against it. Since y points up, the inner
    // node's y grows when the list moves on to lower cards.
    const float top = screen->getList()->getInnerPosition().y;
    // The focus starts on card 0, so five presses lead to card 5; the 0.6 s afterwards give the
    // scrolling time to take effect.
    press(stage::KeyCode::DpadDown, 5);
    advance(0.6);
    EXPECT_EQ(screen->getFocusButton(), cards[5]);
    EXPECT_GT(screen->getList()->getInnerPosition().y, top) << "the list follows the focus down";

    pressKey(stage::KeyCode::Back);
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}

TEST_F(RecordScreensTest, EmptyListsShowTheirPicturesAndTheCardKeepsTheFocus)
{
    ASSERT_NE(openHomePageAs(kEmptyPhone), nullptr);
    MyDiamondScreen* diamonds = openFromTopBar<MyDiamondScreen>("diamond");
    ASSERT_NE(diamonds, nullptr);
    EXPECT_TRUE(cardsOf(diamonds->getList()).empty());
    stage::Sprite* empty = diamonds->getList()->getEmptyPicture();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_NE(pictureOf(empty).find("public/a030_img_default.png"), std::string::npos);
    EXPECT_EQ(empty->getPosition(), stage::Vec2(960, 540));
    EXPECT_EQ(empty->getParent(), diamonds) << "on the screen, not in the list";
    // This screen has nothing besides its records to focus, unlike the profile screen below, where
    // the account card is there even without records.
    EXPECT_EQ(diamonds->getFocusButton(), nullptr);

    // Back to the home page first: openFromTopBar waits for it before pressing the icon.
    pressKey(stage::KeyCode::Back);
    MyInformationScreen* profile = openFromTopBar<MyInformationScreen>("icon");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(cardsOf(profile->getList()).empty());
    empty = profile->getList()->getEmptyPicture();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(pictureOf(empty).find("public/a020_img_default.png"), std::string::npos);
    // Lower than the 540 of the diamond screen, because the account card takes up the upper part
    // here.
    EXPECT_EQ(empty->getPosition(), stage::Vec2(960, 273));
    EXPECT_EQ(profile->getFocusButton(), profile->getProfileCard());
}

TEST_F(RecordScreensTest, ARefusalIsToastedAndLeavesTheListEmptyWithoutThePicture)
{
    MyDiamondScreen* screen = showWithHeldRequest<MyDiamondScreen>(MyDiamondScreen::kEndpoint);
    // Toasts from before the answer are dropped, so the last one must come from the refusal.
    m_trace.clear();
    screen->deliverAnswer(envelope(0, 2, "账号不存在，请重新登录", ""), MyDiamondScreen::kEndpoint);
    frames(1);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "账号不存在，请重新登录");
    EXPECT_TRUE(cardsOf(screen->getList()).empty());
    // The picture tells the user that there are no records, which a refusal does not say; a
    // refused list therefore stays blank.
    EXPECT_FALSE(screen->getList()->getEmptyPicture());
    // A refusal was readable and brings its own message, so it gets the toast alone. The error
    // dialog is for answers that cannot be read, as the next test shows.
    EXPECT_EQ(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
}

TEST_F(RecordScreensTest, AnAnswerThatCannotBeReadIsAFailedRequestForTheUser)
{
    // Each body fails one layer deeper: the first is no JSON at all, the second has a sound
    // envelope around cut-off Data, and the third parses throughout but holds a string as
    // MonthList. A bad list inside a single month is milder and costs only that month's cards.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"an error page", "<html><body>502 Bad Gateway</body></html>"},
        {"Data that is no JSON", envelope(0, 0, "", "{\"MonthList\":[")},
        {"a month list that is no list", accepted("{\"MonthList\":\"soon\"}")},
    };
    for (const auto& c : cases) {
        // Names the case in every failure message of this round, since the checks themselves are
        // the same for all three.
        SCOPED_TRACE(c.name);
        MyInformationScreen* screen = showWithHeldRequest<MyInformationScreen>(MyInformationScreen::kEndpoint);
        screen->deliverAnswer(c.body, MyInformationScreen::kEndpoint);
        frames(1);
        EXPECT_NE(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
        EXPECT_TRUE(cardsOf(screen->getList()).empty());
        // Ends this round's held request before the next round shows a new screen with one of its
        // own.
        releaseHeldRequests();
        frames(1);
    }
}

TEST_F(RecordScreensTest, TheAccountCardShowsTheUserAtItsPlaces)
{
    ASSERT_NE(openHomePageAs(kDemoPhone), nullptr);
    // A copy taken before the profile opens, so the card is checked against the values that the
    // home page had loaded.
    const HomePageScreen::UserData user = HomePageScreen::s_userData;
    // Level 2 is the one whose badge is the huangjin picture; the badge check further down rests
    // on it.
    ASSERT_EQ(user.vipType, 2);
    MyInformationScreen* screen = openFromTopBar<MyInformationScreen>("icon");
    ASSERT_NE(screen, nullptr);
    MySprite* card = screen->getProfileCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPosition(), stage::Vec2(960, -190));
    // Being a child of the inner node, the card scrolls away with the records instead of staying
    // fixed above them.
    EXPECT_EQ(card->getParent(), screen->getList()->getInnerNode());
    EXPECT_EQ(card->getSelectedScale(), 1.0f);
    EXPECT_NE(pictureOf(card).find("FeedBackScreen/a020_img_1.png"), std::string::npos);
    EXPECT_EQ(screen->getFocusButton(), card);

    const struct {
        std::string text;
        stage::Vec2 position;
        float size;
    } lines[] = {
        {"云端旅人", stage::Vec2(320, 198), 30},
        {user.userVipTime, stage::Vec2(432, 142), 30},
        {std::string("账户ID: ") + kDemoPhone, stage::Vec2(320, 89), 25},
        {"版本号: " + ProfileCard::versionText(), stage::Vec2(320, 50), 25},
    };
    for (const auto& line : lines) {
        stage::Label* label = labelWith(card, line.text);
        ASSERT_NE(label, nullptr) << line.text;
        EXPECT_EQ(label->getPosition(), line.position) << line.text;
        EXPECT_EQ(label->getFontSize(), line.size) << line.text;
    }
    EXPECT_EQ(labelWith(card, "云端旅人")->getTextColor(), stage::Color4B(20, 188, 238, 255));
    EXPECT_EQ(labelWith(card, std::string("账户ID: ") + kDemoPhone)->getTextColor(),
              stage::Color4B(174, 218, 231, 255));

    // The badge of a gold member and the user's own picture in its square.
    MySprite* badge = nullptr;
    // Both pictures are children of the same type, so each is told apart by its place on the card.
    // One that sits elsewhere stays null and fails the check after the loop.
    MySprite* head = nullptr;
    for (stage::Node* child : card->getChildren()) {
        if (auto* sprite = dynamic_cast<MySprite*>(child)) {
            if (sprite->getPosition() == stage::Vec2(370, 142))
                badge = sprite;
            if (sprite->getPosition() == stage::Vec2(172, 152))
                head = sprite;
        }
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(pictureOf(badge).find("MyCenterLayer/a001_img_huangjin.png"), std::string::npos);
    ASSERT_NE(head, nullptr);
    // The user's picture is not ready at once, and its size and MD5 are only worth checking when
    // it is; the wait gives up after 3 s.
    ASSERT_TRUE(runUntil([head] { return head->getIsImageReady(); }, 3.0));
    EXPECT_EQ(head->getFactRect().size, stage::Size(200, 200));
    // The MD5 ties the sprite to this account's picture, which a default picture of the same size
    // would not match.
    EXPECT_EQ(head->getMd5(), user.iconMd5);
}

TEST_F(RecordScreensTest, TheVersionLineNamesTheBuildAndTheDeviceType)
{
    // The line is put together as version name, hot version and device letter: "3.0.2", "5" and
    // type "1" give 3.0.2_5_P. The text is spelled out here because the account card test takes it
    // from versionText() and so would not notice a change in its format.
    NetHander::apkVersionName = "3.0.2";
    NetHander::hotVersion = "5";
    const struct {
        const char* deviceType;
        const char* line;
    } cases[] = {{"1", "版本号: 3.0.2_5_P"}, {"2", "版本号: 3.0.2_5_T"}};
    for (const auto& c : cases) {
        // Set before the screen is shown, so that the card is built with this device type.
        NetHander::deviceType = c.deviceType;
        MyInformationScreen* screen = showWithHeldRequest<MyInformationScreen>(MyInformationScreen::kEndpoint);
        EXPECT_NE(labelWith(screen->getProfileCard(), c.line), nullptr) << c.line;
        releaseHeldRequests();
        frames(1);
    }
}

TEST_F(RecordScreensTest, MembershipRecordsBeginBelowTheCardWhichKeepsTheFocus)
{
    ASSERT_NE(openHomePageAs(kDemoPhone), nullptr);
    MyInformationScreen* screen = openFromTopBar<MyInformationScreen>("icon");
    ASSERT_NE(screen, nullptr);
    const std::vector<MySprite*> cards = cardsOf(screen->getList());
    // Stops here on any other count, since the loop and the focus check below index three cards.
    ASSERT_EQ(cards.size(), 3u) << "one purchase of each level";
    // The seed's three purchases lie in three different months.
    const Layout expected = monthLayout({1, 1, 1}, cards.front()->getContentSize().height, -340);
    const std::vector<stage::Label*> headings = headingsOf(screen->getList());
    ASSERT_EQ(headings.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(headings[i]->getPositionY(), expected.headings[i]) << i;
        EXPECT_EQ(cards[i]->getPositionY(), expected.cards[i]) << i;
    }
    EXPECT_EQ(screen->getFocusButton(), screen->getProfileCard());
    const std::vector<std::string> texts = textsOf(cards[0]);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "黄金会员（90天）");
    // rfind with start 0 can match only at the beginning, so this asks whether the line starts
    // with the label, whatever the order number.
    EXPECT_EQ(texts[1].rfind("订单号：", 0), 0u);
    EXPECT_EQ(texts[5], "黄金会员");
    // The content of the fifth line is left open; only its place is fixed.
    EXPECT_EQ(labelWith(cards[0], texts[4])->getPosition(), stage::Vec2(1137, 25));
    EXPECT_EQ(labelWith(cards[0], "黄金会员")->getPosition(), stage::Vec2(1188, 94));

    // The records can be focused, and the list follows.
    const float top = screen->getList()->getInnerPosition().y;
    // The focus starts on the account card, so the first press reaches record 0 and the third
    // record 2. On the diamond screen, which starts on a record, the same number would lead one
    // further.
    press(stage::KeyCode::DpadDown, 3);
    advance(0.6);
    EXPECT_EQ(screen->getFocusButton(), cards[2]);
    EXPECT_GT(screen->getList()->getInnerPosition().y, top);
}

TEST_F(RecordScreensTest, TenQuickPressesOnTheCardOpenTheServerChoiceAndAPauseStartsTheCountAgain)
{
    ASSERT_NE(openHomePageAs(kDemoPhone), nullptr);
    MyInformationScreen* screen = openFromTopBar<MyInformationScreen>("icon");
    ASSERT_NE(screen, nullptr);
    // pressKey lets 0.2 s pass before each press.
    press(stage::KeyCode::Enter, 9);
    EXPECT_EQ(screen->getPressCount(), 9);
    // Nine presses take about 1.8 s and do not open anything; 2.5 s without a press then clear the
    // count.
    advance(2.5);
    EXPECT_EQ(screen->getPressCount(), 0);
    pressKey(stage::KeyCode::Enter);
    // One second is too short to clear the count, so the single press still stands at 1 and counts
    // towards the ten that follow.
    advance(1.0);
    ASSERT_EQ(running<MyInformationScreen>(), screen) << "nine, a pause and one more are no ten";
    EXPECT_EQ(screen->getPressCount(), 1);

    // Nine more after that one make ten within the time.
    press(stage::KeyCode::Enter, 9);
    GSChoiceScreen* choice = waitFor<GSChoiceScreen>();
    ASSERT_NE(choice, nullptr);

    // Back comes to the profile screen with the card focused.
    pressKey(stage::KeyCode::Back);
    // Fetched anew rather than reusing the earlier pointer, since the screen shown after Back need
    // not be the same object.
    MyInformationScreen* again = waitFor<MyInformationScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFocusButton(), again->getProfileCard());
    // The ten presses that opened the choice must not carry over, or the next press on the card
    // could open it again.
    EXPECT_EQ(again->getPressCount(), 0);
}
