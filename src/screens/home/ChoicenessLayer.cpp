/*
 * Fills a scrolling page from a single service answer. init() sends the request, call() receives
 * the answer and hands its three lists to the load methods, and update() polls the items for a
 * press, which onPress() sorts by the flag an item carries. Vertical positions are distances
 * downward from contentTopOffset. contentLoaded is a signal from call() to offerFirstDialogs():
 * raised once the lists are in, taken down when the dialogs have had their turn.
 */
#include "screens/home/ChoicenessLayer.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/HintScreen.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/HomeTiles.h"
#include "ui/MyScrollView.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Sprite.h"

namespace {

// Columns of the recommended tiles, the history and the game grid.
constexpr float kFirstTileX = 516;
constexpr float kSecondTileX = 1228;
constexpr float kHistoryX = 1670;
// The vertical offsets are subtracted from contentTopOffset, so a larger one lies further down the
// page.
constexpr float kRowOffset = 238;
constexpr float kMoreHistoryOffset = 454;
constexpr float kHistoryFirstOffset = 53;
constexpr float kHistoryStep = 108;
// The history buttons' sizes, for plain ones when their pictures cannot be loaded.
const stage::Size kHistoryEntrySize(300, 100);
const stage::Size kMoreHistorySize(300, 50);
constexpr float kGridX = 292;
constexpr float kGridColumnStep = 445;
constexpr float kGridFirstOffset = 642;
constexpr float kGridRowStep = 283;
// Entry i goes to column i % 4 and row i / 4. Entry 5, for example, is column 1 of row 1: x = 292
// + 445 = 737 and y = top - 642 - 283 = top - 925.
constexpr int kGridColumns = 4;
// History names are cut to this many characters.
constexpr int kHistoryNameLength = 9;
constexpr float kHistoryFontSize = 30;
constexpr int kHistoryLabelZOrder = 100;

}  // namespace

ChoicenessLayer::ChoicenessLayer() = default;

ChoicenessLayer::~ChoicenessLayer() = default;

bool ChoicenessLayer::init(Screen* screen)
{
    if (!MyLayer::init(screen))
        return false;
    // The page has no content of its own until call() gets the answer to this request.
    netHander->getMenu();
    return true;
}

void ChoicenessLayer::call(const std::string& data, const std::string& tag)
{
    MyLayer::call(data, tag);
    if (data.empty())
        return;
    Json::Value payload;
    // The tag is compared first, so readPage() runs just for the menu answer. When it returns
    // false nothing is added and contentLoaded stays as it was.
    if (tag != "GetMenu.ashx" ||
        !ServiceAnswer::readPage(curScreen, data, tag, payload, ServiceAnswer::kLayerErrorDialogZ))
        return;
    loadRecommendData(JsonRead::toStyledString(JsonRead::get(payload, "RecommendList")));
    loadHistoryData(JsonRead::toStyledString(JsonRead::get(payload, "MyGameHistory")));
    loadGameListData(JsonRead::toStyledString(JsonRead::get(payload, "GameList")));
    // The inner size is brought up to date after the three sections have been placed, since any of
    // them may reach lowest.
    scrollView->updateInnerSize();
    isSetParent = true;
    // Raised last: offerFirstDialogs() looks through videoTiles, which must be filled by then.
    contentLoaded = true;
}

void ChoicenessLayer::loadRecommendData(const std::string& json)
{
    const float y = float(contentTopOffset) - kRowOffset;
    std::vector<MyVideoPlayer*> made = HomeTiles::loadRecommendTiles(
        this, json, stage::Vec2(kFirstTileX, y), stage::Vec2(kSecondTileX, y), Globe::choicenessLayerSavePath);
    // The list holds plain pointers and keeps no tile alive, so clear() has to empty it together
    // with the page.
    videoTiles.insert(videoTiles.end(), made.begin(), made.end());
}

void ChoicenessLayer::loadHistoryData(const std::string& json)
{
    Json::Value list;
    // Text that is no JSON array leaves out the whole column, panel included. An empty array still
    // gets its panel below.
    if (!JsonRead::parse(json, list) || !list.isArray())
        return;
    const float top = float(contentTopOffset);
    const bool empty = JsonRead::size(list) == 0;
    if (stage::RefPtr<stage::Sprite> panel = stage::Sprite::create(
            empty ? "MyCenterLayer/a002_button_right_1.png" : "MyCenterLayer/a002_button_right_2.png")) {
        panel->setPosition(kHistoryX, top - kRowOffset);
        scrollView->addItem(panel.get());
    }
    if (empty)
        return;

    if (stage::RefPtr<MySprite> more =
            MySprite::createOrBlank("MyCenterLayer/a002_button_history.png", kMoreHistorySize)) {
        more->setPosition(kHistoryX, top - kMoreHistoryOffset);
        more->setFlag("moreHistory");
        scrollView->addItem(more.get());
        addMySprite(more.get());
    }

    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        stage::RefPtr<MySprite> item = MySprite::createOrBlank("MyCenterLayer/a002_button_1.png", kHistoryEntrySize);
        if (!item)
            continue;
        // The place follows the index in the list: entry 0 lies 53 below the top, entry 2 lies 53
        // + 216 = 269 below. An entry whose button could not be made leaves a gap.
        item->setPosition(kHistoryX, top - kHistoryFirstOffset - kHistoryStep * float(i));
        item->setFlag("history");
        HomeTiles::readGameRecord(item.get(), entry);

        std::string name = JsonRead::getString(entry, "GameName");
        // The cut is made in `name` itself, so it has to come before the label is created from it.
        Globe::substrUtf32String(name, kHistoryNameLength);
        stage::RefPtr<stage::Label> label =
            stage::Label::createWithTTF(name, Globe::FONTNAME, kHistoryFontSize, stage::Size(270, 30),
                                        stage::TextHAlignment::Left, stage::TextVAlignment::Center);
        if (label) {
            // Anchored at its left middle, the text starts 20 from the button's left edge whatever
            // its length.
            label->setAnchorPoint(stage::Vec2(0, 0.5f));
            label->setPosition(20, item->getContentSize().height / 2);
            item->addChild(label.get(), kHistoryLabelZOrder);
            item->setButtonLabel(label.get());
        }
        scrollView->addItem(item.get());
        addMySprite(item.get());
    }
}

void ChoicenessLayer::loadGameListData(const std::string& json)
{
    Json::Value list;
    if (!JsonRead::parse(json, list) || !list.isArray())
        return;
    const float top = float(contentTopOffset);
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        // An entry without a usable picture leaves its cell empty.
        const stage::Vec2 position(kGridX + kGridColumnStep * float(i % kGridColumns),
                                   top - kGridFirstOffset - kGridRowStep * float(i / kGridColumns));
        HomeTiles::placeGameItem(this, JsonRead::at(list, i), position, Globe::choicenessLayerSavePath);
    }
}

void ChoicenessLayer::update(float dt)
{
    MyLayer::update(dt);
    offerFirstDialogs();
    // One press is handled per frame. The loop ends right after it, since onPress() may open
    // another screen.
    for (MySprite* item : items) {
        if (item->isPress()) {
            onPress(item);
            return;
        }
    }
}

void ChoicenessLayer::offerFirstDialogs()
{
    if (!contentLoaded)
        return;
    // One tile still waiting for its picture puts the dialogs off to a later frame. A page without
    // video tiles does not wait.
    for (MyVideoPlayer* tile : videoTiles) {
        if (tile->getIsWaitingImage())
            return;
    }
    // Taken down before any dialog opens, as this method runs on each frame and would otherwise
    // offer them again.
    contentLoaded = false;
    // The welcome has priority. s_isFirstInHomePage is not touched in that case, so the other
    // branch is still open to a later load.
    if (Globe::s_isPhoneNunFirstLogin) {
        Globe::s_isPhoneNunFirstLogin = false;
        HintScreen::s_hintType = HintScreen::HINT_FIRST_PHONE_LOGIN;
        if (stage::RefPtr<HintScreen> hint = HintScreen::create())
            curScreen->addScreen(hint.get());
    } else if (HomePageScreen::s_isFirstInHomePage) {
        // Spent for a logged-in user too, although the login dialog is shown to a tourist alone.
        HomePageScreen::s_isFirstInHomePage = false;
        if (Globe::isTourist())
            HomeNavigation::openPhoneLoginDialog(curScreen, 200);
    }
}

void ChoicenessLayer::onPress(MySprite* item)
{
    const std::string flag = item->getFlag();
    if (flag == "recommendImage")
        HomeTiles::openRecommendTarget(item, curScreen);
    else if (flag == "history" || flag == "game")
        HomeNavigation::openGameDetails(curScreen, item->getGameId());
    else if (flag == "moreHistory")
        HomeNavigation::openChildScreen(curScreen, HISTORY_SCREEN);
}

void ChoicenessLayer::clear()
{
    MyLayer::clear();
    videoTiles.clear();
}
