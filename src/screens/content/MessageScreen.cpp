#include "screens/content/MessageScreen.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "app/Texts.h"
#include "screens/content/TextPieces.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"

#include <json/json.h>

#include <algorithm>

namespace {

const char* const kCardPicture = "FeedBackScreen/a006_img_1.png";
// The first card's top edge in the list.
constexpr float kFirstCardTop = -43;
constexpr float kTextX = 190;
constexpr float kTextWidth = 900;
constexpr float kTimeRight = 1380;
// The time sits on the first line's row of a standard card, whatever its height.
constexpr float kTimeRowFromTop = 84;

TextPieces::Box textBox()
{
    return {Globe::FONTNAME, 30, kTextWidth, MessageScreen::kLineHeight};
}

}  // namespace

MessageScreen::MessageScreen() : BaseScreen(MESSAGE_SCREEN) {}

MessageScreen::~MessageScreen() { clear(); }

bool MessageScreen::init()
{
    if (!BaseScreen::init())
        return false;
    netHander->getUserMessage(2);
    addTitleBar(Texts::display(TextId::Messages));
    addPanel("public/a006_bg_2.png");
    list = RecordList::addUnderTitle(this);
    if (!list)
        return false;
    list->setEmptyPicture("public/a006_img_default.png", stage::Vec2(960, 540));
    return true;
}

void MessageScreen::back() { ScreenManager::backToPreviousScreen(this); }

void MessageScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // One answer builds the list; a second one would lay cards over cards.
    if (tag != kEndpoint || list->isFinished())
        return;
    Json::Value messages;
    if (!ServiceAnswer::readList(this, data, "MessageList", messages))
        return;
    list->setCursor(kFirstCardTop);
    for (unsigned i = 0; i < JsonRead::size(messages); ++i) {
        const Json::Value& message = JsonRead::at(messages, i);
        addMessage(JsonRead::getString(message, "Text"), JsonRead::getString(message, "UpdateTime"));
    }
    list->finishRecords();
    stage::log("MessageScreen: %u messages on %zu cards", JsonRead::size(messages), list->getRecords().size());
}

void MessageScreen::addMessage(const std::string& text, const std::string& time)
{
    const std::vector<std::string> pieces = TextPieces::split(text, textBox(), kMaxCardLines);
    stage::RefPtr<stage::Label> measure =
        stage::Label::createWithTTF("", Globe::FONTNAME, 30, stage::Size(kTextWidth, 0));
    if (!measure)
        return;
    measure->setLineHeight(kLineHeight);
    for (size_t i = 0; i < pieces.size(); ++i) {
        measure->setString(pieces[i]);
        // The time once, on the message's first card.
        addCard(pieces[i], measure->getStringNumLines(), i == 0 ? time : "");
    }
}

void MessageScreen::addCard(const std::string& text, int lines, const std::string& time)
{
    const int shownLines = std::max(lines, kCardLines);
    const float textHeight = kLineHeight * float(shownLines);
    const float height = kCardHeight + kLineHeight * float(shownLines - kCardLines);
    stage::RefPtr<MySprite> card = MySprite::create();
    if (!card)
        return;
    card->setContentSize(stage::Size(kCardWidth, height));
    // One picture for every height: its edges keep their size as it grows.
    if (stage::RefPtr<stage::NineSliceSprite> background = stage::NineSliceSprite::create(kCardPicture)) {
        background->setPreferredSize(stage::Size(kCardWidth, height));
        background->setAnchorPoint(stage::Vec2(0, 0));
        card->addChild(background.get(), -1);
    }
    card->setSelectedScale(1.0f);
    card->setFlag("message");

    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(text, Globe::FONTNAME, 30, stage::Size(kTextWidth, textHeight),
                                    stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    if (label) {
        label->setLineHeight(kLineHeight);
        label->setAnchorPoint(stage::Vec2(0, 0.5f));
        label->setPosition(kTextX, height / 2);
        card->addChild(label.get());
    }
    if (!time.empty()) {
        stage::RefPtr<stage::Label> timeLabel =
            stage::Label::createWithTTF(time, Globe::FONTNAME, 20, stage::Size(260, 20),
                                        stage::TextHAlignment::Right, stage::TextVAlignment::Center);
        if (timeLabel) {
            timeLabel->setAnchorPoint(stage::Vec2(1, 0.5f));
            timeLabel->setPosition(kTimeRight, height - kTimeRowFromTop);
            card->addChild(timeLabel.get());
        }
    }
    list->addRecord(card.get(), stage::Vec2(list->getContentSize().width / 2, list->takeRow(height, kCardGap)));
}
