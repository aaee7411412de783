// The messages, the feedback page and the user notice against the service in
// process: cards with their text and time, nothing cut off and nothing empty,
// the empty-list picture, the notice's lines, and lists that scroll with the
// focus.
#include "ContentFixture.h"

#include "app/Globe.h"
#include "screens/content/ExplainScreen.h"
#include "screens/content/FeedBackScreen.h"
#include "screens/content/MessageScreen.h"
#include "screens/content/TextPieces.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "ui/RecordList.h"

#include "stage/Label.h"
#include "stage/Sprite.h"

#include <json/json.h>

using namespace contenttest;

namespace {

// The empty-list test logs in with this number and expects no records at all, so the service must
// hold no messages for it.
constexpr const char* kQuietPhone = "13700137002";

// The labels of a card, top to bottom as added: the text, then the time.
std::vector<stage::Label*> labelsOf(MySprite* card)
{
    // Callers read index 0 as the text and index 1 as the time. A label added to a card ahead of
    // its text would shift every check that uses these indices.
    std::vector<stage::Label*> labels;
    for (stage::Node* child : card->getChildren())
        if (auto* label = dynamic_cast<stage::Label*>(child))
            labels.push_back(label);
    return labels;
}

// Builds a successful reply in the service's form. Data is not a nested object but JSON written as
// text, so the messages are serialised here once on their own and once more with the envelope, and
// the screen has to parse twice to reach them.
std::string answerWithMessages(const Json::Value& messages)
{
    Json::Value data(Json::objectValue);
    data["MessageList"] = messages;
    Json::Value envelope(Json::objectValue);
    envelope["Result"] = 0;
    envelope["Code"] = 0;
    envelope["Description"] = "";
    envelope["Data"] = Json::FastWriter().write(data);
    return Json::FastWriter().write(envelope);
}

// Type and Name are fixed because no test here looks at them; the tests vary the text and the
// time.
Json::Value message(const std::string& text, const std::string& time)
{
    Json::Value value(Json::objectValue);
    value["Type"] = 1;
    value["Name"] = "n";
    value["Text"] = text;
    value["UpdateTime"] = time;
    return value;
}

}  // namespace

// Offers two ways to the screen. openMessages logs in and goes through the home page, so the cards
// come from the service's own data. openWithAnswer holds the request and hands over a reply made
// in the test, for texts the service does not have. Both can return null, which the tests assert
// on first.
class MessageScreensTest : public ContentTest {
protected:
    MessageScreen* openMessages(const std::string& phone)
    {
        HomePageScreen* home = openHomePageAs(phone);
        if (!home)
            return nullptr;
        // The home page's own entry, as a logged-in user presses it.
        MySprite* entry = home->getTopBarItems().at(0);
        // The entry is taken by its place in the bar, so its flag is checked too. If the bar were
        // reordered, this line would name the cause, where otherwise the wait for the message
        // screen would just end in null.
        EXPECT_EQ(entry->getFlag(), "message");
        home->changeFocus(entry);
        frames(1);
        pressKey(stage::KeyCode::Enter);
        return waitFor<MessageScreen>();
    }
    // A message screen whose answer the test gives.
    MessageScreen* openWithAnswer(const Json::Value& messages)
    {
        // The hold has to be in place before the screen runs. Set later, the service's own answer
        // could arrive first and fill the list before the one the test gives.
        holdRequests(MessageScreen::kEndpoint);
        MessageScreen* screen = run<MessageScreen>(MESSAGE_SCREEN);
        if (screen)
            screen->deliverAnswer(answerWithMessages(messages), MessageScreen::kEndpoint);
        return screen;
    }
};

TEST_F(MessageScreensTest, CardsShowTextAndTimeNewestFirstAndTheListScrollsWithTheFocus)
{
    MessageScreen* screen = openMessages(kDemoPhone);
    ASSERT_NE(screen, nullptr);
    RecordList* list = screen->getList();
    const std::vector<MySprite*>& cards = list->getRecords();
    // Six presses of Down lead to index 6 further on, so a shorter list has to stop the test here
    // and not read past the end.
    ASSERT_GE(cards.size(), 8u);
    EXPECT_EQ(focused(), cards[0]);
    // Cards of one standard height, one below the other.
    for (size_t i = 0; i < 3; ++i) {
        // Positions are counted down from the list's top edge, hence the negative y. The step of
        // 184 is a card's height of 168 and a gap of 16: the cards sit at -127, -311 and -495.
        EXPECT_EQ(cards[i]->getPosition(), stage::Vec2(960, -127 - 184 * float(i))) << i;
        EXPECT_EQ(cards[i]->getContentSize(), stage::Size(1420, 168)) << i;
        const std::vector<stage::Label*> labels = labelsOf(cards[i]);
        ASSERT_EQ(labels.size(), 2u) << i;
        EXPECT_FALSE(labels[0]->getString().empty());
        // 84 is half the card's height of 168, so the text and the time share the card's middle
        // line.
        EXPECT_EQ(labels[0]->getPosition(), stage::Vec2(190, 84));
        EXPECT_EQ(labels[1]->getPosition(), stage::Vec2(1380, 84));
    }
    // The seed's newest message comes first, with its time.
    EXPECT_NE(labelsOf(cards[0])[0]->getString().find("黄金会员"), std::string::npos);
    EXPECT_FALSE(labelsOf(cards[0])[1]->getString().empty());
    EXPECT_EQ(list->getEmptyPicture(), nullptr);

    // Read before the focus moves, since the check compares positions and not a fixed distance. A
    // larger y afterwards means the content has moved up.
    const float top = list->getInnerPosition().y;
    press(stage::KeyCode::Down, 6);
    advance(0.6);
    EXPECT_EQ(focused(), cards[6]);
    EXPECT_GT(list->getInnerPosition().y, top) << "the list moved up to show the card";
}

TEST_F(MessageScreensTest, AMessageLongerThanACardGrowsItsCardAndKeepsEveryWord)
{
    MessageScreen* screen = openMessages(kDemoPhone);
    ASSERT_NE(screen, nullptr);
    // The tall card is found by its height and not by an index, so the order of the service's
    // messages does not matter. With several tall cards the last one is taken, and it has to be
    // the one with the ending looked for below.
    MySprite* tall = nullptr;
    for (MySprite* card : screen->getList()->getRecords())
        if (card->getContentSize().height > MessageScreen::kCardHeight)
            tall = card;
    ASSERT_NE(tall, nullptr) << "the service has a message past three lines";
    stage::Label* text = labelsOf(tall).at(0);
    EXPECT_NE(text->getString().find("继续使用即表示您同意更新后的条款。"), std::string::npos) << "its end is there";
    EXPECT_GT(text->getStringNumLines(), MessageScreen::kCardLines);
    // Every line fits the label's box, and the box the card.
    EXPECT_LE(text->getTextSize().height, text->getDimensions().height + 1);
    EXPECT_LT(text->getDimensions().height, tall->getContentSize().height);
}

TEST_F(MessageScreensTest, AMessageTallerThanTheListGoesOnOverMoreCardsAndEmptyOnesMakeNone)
{
    // Each sentence carries its own number, so a piece that is lost, repeated or out of order
    // between two cards shows up when the cards' texts are joined and compared.
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "第" + std::to_string(i) + "条：云端游戏服务说明的一部分，内容较长。";
    Json::Value messages(Json::arrayValue);
    // Four messages go in: blanks, the long text, an empty one and a short one. The first and
    // third must leave no card, so index 0 is the start of the long text and the last card is the
    // short message.
    messages.append(message("   ", "2024-07-03 10:00"));
    messages.append(message(longText, "2024-07-02 10:00"));
    messages.append(message("", "2024-07-01 10:00"));
    messages.append(message("最后一条", "2024-06-30 10:00"));
    MessageScreen* screen = openWithAnswer(messages);
    ASSERT_NE(screen, nullptr);
    const std::vector<MySprite*>& cards = screen->getList()->getRecords();
    // Two cards at least for the long text and one for the short message. With fewer, the text was
    // not split and the loop below would prove nothing.
    ASSERT_GE(cards.size(), 3u);
    std::string shown;
    // The last card belongs to the short message and is left out. Adding to i, and not subtracting
    // from the unsigned size, keeps the condition right for an empty list as well.
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        const std::vector<stage::Label*> labels = labelsOf(cards[i]);
        ASSERT_FALSE(labels.empty());
        EXPECT_LE(labels[0]->getStringNumLines(), MessageScreen::kMaxCardLines) << i;
        // Taller than the list could show, it could not be read whole.
        EXPECT_LT(cards[i]->getContentSize().height, screen->getList()->getContentSize().height) << i;
        EXPECT_EQ(labels.size(), i == 0 ? 2u : 1u) << "the time once, on the first card";
        shown += labels[0]->getString();
    }
    // The comparison is exact, so the split may neither trim blanks at a card's end nor add a mark
    // such as dots where the text goes on.
    EXPECT_EQ(shown, longText) << "nothing is lost between the cards";
    EXPECT_EQ(labelsOf(cards.back())[0]->getString(), "最后一条");
    EXPECT_EQ(focused(), cards[0]);
}

TEST_F(MessageScreensTest, AnAccountWithoutMessagesSeesTheEmptyPictureAndNothingFocused)
{
    MessageScreen* screen = openMessages(kQuietPhone);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getList()->getRecords().empty());
    stage::Sprite* empty = screen->getList()->getEmptyPicture();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->getPosition(), stage::Vec2(960, 540));
    // Without a focused item, Back cannot depend on one. The key press that follows shows that the
    // screen itself handles it.
    EXPECT_EQ(focused(), nullptr);
    // Back leaves for the home page.
    pressKey(stage::KeyCode::Back);
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}

TEST_F(MessageScreensTest, AMessageListThatCannotBeReadOpensTheNetworkErrorDialog)
{
    holdRequests(MessageScreen::kEndpoint);
    MessageScreen* screen = run<MessageScreen>(MESSAGE_SCREEN);
    ASSERT_NE(screen, nullptr);
    // The envelope reports success and its Data parses, but MessageList is a number and not an
    // array. Looking at the codes alone would take this for an account without messages, so the
    // screen has to check the type of the list too.
    screen->deliverAnswer(R"({"Result":0,"Code":0,"Description":"","Data":"{\"MessageList\":7}"})",
                          MessageScreen::kEndpoint);
    EXPECT_NE(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
    EXPECT_EQ(screen->getList()->getEmptyPicture(), nullptr) << "a failure is no empty list";
}

TEST_F(MessageScreensTest, TheFeedbackPageShowsItsPicture)
{
    FeedBackScreen* screen = run<FeedBackScreen>(FEED_BACK_SCREEN);
    ASSERT_NE(screen, nullptr);
    // Comparing with a list of one value also proves that the page asked once and not twice.
    EXPECT_EQ(sentValues("GetMiscellaneous.ashx", "Type"), std::vector<std::string>{"2"});
    // The picture may not exist yet when the screen opens, and once it exists it still has to
    // load. The pointer is therefore tested before the ready flag.
    ASSERT_TRUE(runUntil([screen] { return screen->getPicture() && screen->getPicture()->getIsImageReady(); }));
    EXPECT_EQ(screen->getPicture()->getPosition(), stage::Vec2(960, 442));
    EXPECT_EQ(focused(), screen->getPicture());
    EXPECT_EQ(screen->getTitleNameLabel()->getString(), "意见反馈");
}

// These tests differ from those of the messages in where the text comes from: the notice is read
// from the shared configuration, so a test chooses it by setting one string.
class ExplainScreenTest : public ContentTest {
protected:
    ExplainScreen* openWith(const std::string& notice)
    {
        // The screen builds its entries from this string, so it has to be set before the screen
        // runs.
        Globe::s_config.usersNoticeText = notice;
        return run<ExplainScreen>(EXPLAIN_SCREEN);
    }
    static std::string textOf(MySprite* entry)
    {
        for (stage::Node* child : entry->getChildren())
            if (auto* label = dynamic_cast<stage::Label*>(child))
                return label->getString();
        return "<none>";
    }
};

TEST_F(ExplainScreenTest, EachLineOfTheNoticeIsAnEntryBlankLinesNone)
{
    // Six line ends, three lines with text. The first line must lose its carriage return; the
    // empty line, the one of two spaces and the one holding just an ideographic space (the three
    // bytes E3 80 80) must give no entry.
    ExplainScreen* screen = openWith("第一行\r\n\n  \n第二行\n\xE3\x80\x80\n第三行\n");
    ASSERT_NE(screen, nullptr);
    // The text is at hand in the configuration, so opening the page must not ask the service for
    // it.
    EXPECT_TRUE(sentValues("GetUserMessage.ashx", "Type").empty());
    const std::vector<MySprite*>& entries = screen->getList()->getRecords();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(textOf(entries[0]), "第一行");
    EXPECT_EQ(textOf(entries[2]), "第三行");
    EXPECT_EQ(focused(), entries[0]);
    // From 30 below the top edge, each 30 below the one before.
    const float height = entries[0]->getContentSize().height;
    // x is half of the panel's width of 1455. For one-line entries of height h the centres are at
    // -30 - h/2 and -60 - 3h/2; with h = 40 that is -50 and -120.
    EXPECT_EQ(entries[0]->getPosition(), stage::Vec2(1455.0f / 2, -30 - height / 2));
    EXPECT_EQ(entries[1]->getPosition().y, -30 - height - 30 - height / 2);
    EXPECT_EQ(entries[0]->getContentSize().width, ExplainScreen::kTextWidth);
    EXPECT_EQ(screen->getTitleNameLabel()->getString(), "用户须知");
}

TEST_F(ExplainScreenTest, TheServicesNoticeScrollsAsTheFocusMovesDown)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // The home page has to have brought the notice by now. With an empty text the counts below
    // would agree at zero and show nothing.
    ASSERT_FALSE(Globe::s_config.usersNoticeText.empty());
    HomeNavigation::openChildScreen(home, EXPLAIN_SCREEN);
    ExplainScreen* screen = waitFor<ExplainScreen>();
    ASSERT_NE(screen, nullptr);
    const std::vector<MySprite*>& entries = screen->getList()->getRecords();
    // The counts agree as long as no line of the service's notice is tall enough to be split and
    // the notice stays within kMaxEntries.
    EXPECT_EQ(entries.size(), TextPieces::lines(Globe::s_config.usersNoticeText).size());
    const float top = screen->getList()->getInnerPosition().y;
    // The focus starts on the first entry, so n entries need n - 1 presses to reach the last.
    press(stage::KeyCode::Down, int(entries.size()) - 1);
    advance(0.6);
    EXPECT_EQ(focused(), entries.back());
    EXPECT_GT(screen->getList()->getInnerPosition().y, top);
    pressKey(stage::KeyCode::Back);
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}

TEST_F(ExplainScreenTest, AnEmptyNoticeGivesAnEmptyListWithoutFocus)
{
    // The string is not empty but none of its lines has text. Testing the string alone would miss
    // this case.
    ExplainScreen* screen = openWith("\n \n");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->getList()->getRecords().empty());
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(ExplainScreenTest, ANoticeOfMoreEntriesThanTheBoundShowsTheFirstOnes)
{
    std::string notice;
    // Counting from 0 makes kMaxEntries - 1 the number on the last entry kept. The 50 lines past
    // the bound are dropped from the end, and the page still opens.
    for (size_t i = 0; i < ExplainScreen::kMaxEntries + 50; ++i)
        notice += "第" + std::to_string(i) + "条\n";
    ExplainScreen* screen = openWith(notice);
    ASSERT_NE(screen, nullptr);
    const std::vector<MySprite*>& entries = screen->getList()->getRecords();
    ASSERT_EQ(entries.size(), ExplainScreen::kMaxEntries);
    EXPECT_EQ(textOf(entries.front()), "第0条");
    EXPECT_EQ(textOf(entries.back()), "第" + std::to_string(ExplainScreen::kMaxEntries - 1) + "条");
}

TEST_F(ExplainScreenTest, ALineTallerThanThePanelGoesOnOverMoreEntries)
{
    // Eighty repeats of ten characters make one line of 800 with no break in it, so the split has
    // to come from the measured height and not from a line end.
    std::string line;
    for (int i = 0; i < 80; ++i)
        line += "这是一条很长的须知，";
    ExplainScreen* screen = openWith(line + "\n短的一行");
    ASSERT_NE(screen, nullptr);
    const std::vector<MySprite*>& entries = screen->getList()->getRecords();
    ASSERT_GE(entries.size(), 3u);
    std::string shown;
    for (size_t i = 0; i + 1 < entries.size(); ++i) {
        EXPECT_LT(entries[i]->getContentSize().height, ExplainScreen::kListHeight) << i;
        shown += textOf(entries[i]);
    }
    EXPECT_EQ(shown, line);
    EXPECT_EQ(textOf(entries.back()), "短的一行");
}

TEST_F(MessageScreensTest, ThePersonalCentreOpensTheMessagesTheFeedbackAndTheNoticeAndBackComesToTheEntry)
{
    HomePageScreen* home = openHomePageAs(kDemoPhone);
    ASSERT_NE(home, nullptr);
    const struct {
        const char* flag;
        SCREEN_ID screen;
    } entries[] = {{"message", MESSAGE_SCREEN}, {"feedBack", FEED_BACK_SCREEN}, {"explain", EXPLAIN_SCREEN}};
    // Back builds a new home page, so home is assigned again in each round; the pointer from
    // before the visit must not be used after it.
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.flag);
        focusTab(home, 0);
        pressItem(home, itemWithFlag(home, entry.flag));
        // There may be no running screen while one replaces another, so the pointer is tested
        // before its id is read.
        ASSERT_TRUE(runUntil([&] { return runningScreen() && runningScreen()->getScreenId() == entry.screen; }));
        settle();
        pressKey(stage::KeyCode::Back);
        home = waitFor<HomePageScreen>();
        ASSERT_NE(home, nullptr);
        // The new home page can be there before its focus is, and reading the flag needs a focused
        // item.
        ASSERT_TRUE(runUntil([this] { return focused() != nullptr; }));
        EXPECT_EQ(focused()->getFlag(), entry.flag);
    }
}
