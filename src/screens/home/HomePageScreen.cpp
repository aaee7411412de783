/*
 * Runs the main page: a top bar, a row of tabs and the content layer of the current tab. init()
 * sends two requests, and call() turns the answers into tabs and account data. update() waits for
 * the account data, then drives the layer and reacts to presses, with swicthLayer() replacing the
 * layer. The static index, bar state and row position outlive the screen, so a rebuilt one returns
 * to the same place, while shownIndex tells which tab this instance has opened.
 */
#include "screens/home/HomePageScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/ExitScreen.h"
#include "screens/home/GameLayer.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/MyCenterLayer.h"
#include "screens/home/SubjectLayer.h"
#include "ui/MyPageView.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/ServiceAnswer.h"

#include "stage/BuildPictures.h"
#include "stage/ClippingLayout.h"
#include "stage/Delay.h"
#include "stage/Ease.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Move.h"
#include "stage/Place.h"
#include "stage/RepeatForever.h"
#include "stage/Sequence.h"
#include "stage/Sprite.h"

#include <cmath>

// Tabs count from zero, so 1 is the second tab, the same one that back() returns to.
int HomePageScreen::s_curIndex = 1;
int HomePageScreen::s_topState = 0;
stage::Vec2 HomePageScreen::s_tabNodePos;
// A reference to MyLayer's flag, not a copy: what a layer sets there is what update() reads here.
bool& HomePageScreen::s_isSwitchToAssignPage = MyLayer::s_isSwitchToAssignPage;
bool HomePageScreen::s_isFirstInHomePage = true;
HomePageScreen::UserData HomePageScreen::s_userData;

namespace {

// Layout of the top bar and the tab row, in the 1920 x 1080 design space.
constexpr float kTopBarY = 998;
constexpr float kTabY = 911;
constexpr float kTabRowStart = 55;
constexpr float kTabGap = 16;
constexpr float kTabHeight = 51;
constexpr int kTopBarZValue = 2;
// Z values serve here as marks of what a button is: isTab() knows a tab by -1 and edgeSwitch() a
// page item by 0. The three values must stay different.
constexpr int kTabZValue = -1;
constexpr int kPageItemZValue = 0;
constexpr int kTabZOrder = 2;
constexpr int kTabNodeZOrder = 5;
// The page at 10 lies under the top bar at 160, and dialogs opened from here at 300 lie over both.
constexpr int kLayerHolderZOrder = 10;
constexpr int kLayerZOrder = 10;
constexpr int kTopNodeZOrder = 160;
constexpr int kDialogZOrder = 300;
constexpr float kTabFontSize = 41;
constexpr float kMessageFontSize = 25;
constexpr float kDiamondFontSize = 27;
// The message line runs through a panel this much narrower than its item.
constexpr float kMessageInset = 50;
// Seconds per character of a running message, plus a fixed part, and the rest
// between two runs.
constexpr float kMessageSecondsPerCharacter = 0.2f;
constexpr float kMessageBaseSeconds = 6.0f;
constexpr float kMessagePauseSeconds = 2.0f;
// A second press towards the edge within this time changes the tab.
constexpr float kEdgeSwitchSeconds = 1.0f;
// The tag Globe::createShakeAction gives its action.
constexpr int kShakeTag = 999;

const stage::Color4B kCurrentTabColour(199, 68, 255, 255);
const stage::Color4B kTabColour(255, 255, 255, 255);
const stage::Color4B kDiamondColour(134, 211, 241, 255);

// The pager starts with the taller area. swicthLayer() gives it the lower one once a tab has been
// opened.
const stage::Rect kPageRectBeforeLayer(0, 0, 1920, 940);
const stage::Rect kPageRect(0, 0, 1920, 880);

// The membership badge of the top bar, by membership grade.
const char* vipBadge(int vipType)
{
    // A grade outside 0 to 3 yields null, and onUserData() then leaves the badge as it is.
    switch (vipType) {
    case 0:
        return "HomePageScreen/a001_img_VIP_normal.png";
    case 1:
        return "HomePageScreen/a001_img_VIP_3.png";
    case 2:
        return "HomePageScreen/a001_img_VIP_2.png.png";
    case 3:
        return "HomePageScreen/a001_img_VIP.png";
    default:
        return nullptr;
    }
}

// A relative move shifts the node by `target`, an absolute one takes it to `target`. Both start
// fast and slow down towards the end.
stage::RefPtr<stage::FiniteTimeAction> easeOutMove(float seconds, const stage::Vec2& target, bool relative)
{
    stage::RefPtr<stage::Move> move =
        relative ? stage::Move::by(seconds, target) : stage::Move::to(seconds, target);
    return stage::Ease::exponentialOut(move.get());
}

}  // namespace

stage::RefPtr<HomePageScreen> HomePageScreen::create()
{
    stage::RefPtr<HomePageScreen> screen = stage::make<HomePageScreen>();
    return screen->init() ? screen : nullptr;
}

HomePageScreen::HomePageScreen() : Screen(HOME_PAGE_SCREEN) {}

HomePageScreen::~HomePageScreen() { HomePageScreen::clear(); }

const std::vector<std::string>& HomePageScreen::firstPictures()
{
    // Built on the first call and kept, so the returned reference stays valid. Names here repeat
    // those used by buildTopBar(), addTab(), the recommendation tab and the dialogs, so a picture
    // renamed there needs the same change here.
    static const std::vector<std::string> pictures = {
        "public/a001_bg.jpg",
        "HomePageScreen/a002_topshadow.png",
        "public/a001_logo.png",
        "HomePageScreen/a001_title_1.png",
        "HomePageScreen/a001_title_1_r.png",
        "HomePageScreen/a001_title_2.png",
        "HomePageScreen/a001_title_2_r.png",
        "HomePageScreen/a001_title_3.png",
        "HomePageScreen/a001_title_3_r.png",
        "HomePageScreen/a001_button_pay.png",
        "HomePageScreen/a001_button_pay_r.png",
        "HomePageScreen/a001_button_search.png",
        "HomePageScreen/a001_button_search_r.png",
        "public/default_head_img.png",
        "HomePageScreen/a001_dia.png",
        "HomePageScreen/a001_table_select.png",
        "HomePageScreen/a001_table_select_2.png",
        "HomePageScreen/a001_table_select_4.png",
        "HomePageScreen/a001_img_VIP_normal.png",
        // The recommendation tab.
        "public/laoding.png",
        "MyCenterLayer/a002_button_right_1.png",
        "MyCenterLayer/a002_button_right_2.png",
        "MyCenterLayer/a002_button_history.png",
        "MyCenterLayer/a002_button_1.png",
        "public/a001_icon_play.png",
        // A tourist's first visit: the login offer, then the greeting.
        "LoginScreen/a029_popup_bg.jpg",
        "LoginScreen/a029_btn_2_highlight.png",
        "LoginScreen/a029_btn_3.png",
        "LoginScreen/a029_btn_1.png",
        "VirtualKeyboardScreen/a005_input_box_t0.png",
        "LoginScreen/a029_btn_2_disabled.png",
        "LoginScreen/a029_btn_1_again.png",
        "LoginScreen/a029_phone_number_bg.png",
        "LoginScreen/a029_verification_bg.png",
        "public/foucs01.png",
        "public/a045_popup_bg.jpg",
        "public/a051_btn.png",
        "public/foucs02.png",
    };
    return pictures;
}

void HomePageScreen::resetHomePageData()
{
    // The next home page starts on the second tab with the bar down and the row unscrolled. The
    // account data and s_isFirstInHomePage are left alone.
    s_curIndex = 1;
    s_topState = 0;
    s_tabNodePos = stage::Vec2(0, 0);
    Screen::clearAllRecordData();
}

bool HomePageScreen::init()
{
    if (!Screen::init())
        return false;
    // No tab has the index -1, so the first swicthLayer() gets past its "already shown" check and
    // skips the slide-in.
    shownIndex = -1;
    userDataLoaded = false;
    leftArmed = false;
    rightArmed = false;
    switchDirection = MyLayer::FOCUS_NONE;
    tabColorsDirty = true;

    // onMenuTab() uses pageView and tabNode without a check, so the answers must not be handled
    // before the rest of init() has made them.
    netHander->getMenuTab();
    netHander->getGameUserData();

    const stage::Rect visible = VisibleRect::getVisibleRect();
    if (stage::RefPtr<stage::Sprite> background = stage::Sprite::create("public/a001_bg.jpg")) {
        background->setPosition(VisibleRect::center());
        stage::Layer::addChild(background.get());
    }

    stage::RefPtr<stage::Node> top = stage::Node::create();
    // The container nodes are required and their absence fails init(). Pictures such as the
    // background are optional.
    if (!top)
        return false;
    topNode = top.get();
    // A page rebuilt while the bar was raised starts with it raised. updateTopState() moves the
    // bar on a change of state, so it would not do this itself.
    if (s_topState == 1)
        topNode->setPositionY(kTopBarRaise);
    stage::Layer::addChild(top.get(), kTopNodeZOrder);
    buildTopBar();

    stage::RefPtr<stage::Node> tabs = stage::Node::create();
    if (!tabs)
        return false;
    tabNode = tabs.get();
    // Puts the row back where updateScrollViewPos() last recorded it.
    tabNode->setPosition(s_tabNodePos);
    topNode->addChild(tabs.get(), kTabNodeZOrder);

    stage::RefPtr<stage::Layer> holder = stage::Layer::create();
    stage::RefPtr<MyPageView> pager = MyPageView::create();
    if (!holder || !pager)
        return false;
    layerHolder = holder.get();
    stage::Layer::addChild(holder.get(), kLayerHolderZOrder);
    pageView = pager.get();
    pageView->setContentSize(visible.size);
    pageView->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    pageView->setPosition(VisibleRect::center());
    pageView->setPageViewRect(kPageRectBeforeLayer);
    pageView->setFatherNode(layerHolder);
    pageView->setCurScreen(this);
    pageView->setCurIndex(s_curIndex);
    // The pager reports the page it has come to, and the tab row follows with index and focus. The
    // range check covers a report that comes while there are no tabs. No layer is built here.
    pageView->setCallBack([this](int pageIndex) {
        s_curIndex = pageIndex;
        if (pageIndex >= 0 && size_t(pageIndex) < tabItems.size())
            changeFocus(tabItems[size_t(pageIndex)]);
    });
    stage::Layer::addChild(pager.get());
    return true;
}

void HomePageScreen::buildTopBar()
{
    if (stage::RefPtr<stage::Sprite> shadow = stage::Sprite::create("HomePageScreen/a002_topshadow.png")) {
        // Anchored at its top left corner, the shadow hangs from the upper edge whatever the
        // height of its picture.
        shadow->setAnchorPoint(stage::Vec2(0, 1));
        shadow->setPosition(0, VisibleRect::getVisibleRect().size.height);
        topNode->addChild(shadow.get());
    }
    if (stage::RefPtr<stage::Sprite> logo = stage::Sprite::create("public/a001_logo.png")) {
        logo->setPosition(216, kTopBarY);
        topNode->addChild(logo.get());
    }

    addTopBarItem("message", "HomePageScreen/a001_title_1.png", "HomePageScreen/a001_title_1_r.png",
                  stage::Vec2(782, kTopBarY), false, -1, stage::Size(680, 54));
    addTopBarItem("icon", "HomePageScreen/a001_title_2.png", "HomePageScreen/a001_title_2_r.png",
                  stage::Vec2(1307, kTopBarY), true, 6, stage::Size(180, 54));
    addTopBarItem("diamond", "HomePageScreen/a001_title_3.png", "HomePageScreen/a001_title_3_r.png",
                  stage::Vec2(1520, kTopBarY), true, 6, stage::Size(220, 54));
    addTopBarItem("shop", "HomePageScreen/a001_button_pay.png", "HomePageScreen/a001_button_pay_r.png",
                  stage::Vec2(1687, kTopBarY), false, 5, stage::Size(80, 54));
    addTopBarItem("search", "HomePageScreen/a001_button_search.png", "HomePageScreen/a001_button_search_r.png",
                  stage::Vec2(1783, kTopBarY), false, 5, stage::Size(80, 54));
    // addTopBarItem() adds nothing when an item cannot be made, which would shift the indexes. The
    // members are therefore set when all five are there, in the order of the calls above, and the
    // code using them checks for null.
    if (topBarItems.size() == 5) {
        messageItem = topBarItems[0];
        iconItem = topBarItems[1];
        diamondItem = topBarItems[2];
        shopItem = topBarItems[3];
        searchItem = topBarItems[4];
    }

    if (messageItem) {
        const stage::Size item = messageItem->getContentSize();
        stage::RefPtr<stage::ClippingLayout> panel = stage::ClippingLayout::create();
        stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
            Texts::display(TextId::NoNewMessages), Globe::FONTNAME, kMessageFontSize, stage::Size(),
            stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        if (panel && label) {
            // A 680 wide item gets a 630 wide window, and the running text is cut off at the
            // window's edges.
            panel->setContentSize(stage::Size(item.width - kMessageInset, item.height));
            panel->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
            panel->setPosition(item.width / 2, item.height / 2);
            panel->setClippingEnabled(true);
            messageItem->addChild(panel.get());
            label->setBold(true);
            label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
            label->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
            panel->addChild(label.get());
            messageLabel = label.get();
        }
    }

    if (iconItem) {
        if (stage::RefPtr<MySprite> head = MySprite::create("public/default_head_img.png")) {
            iconItem->addChild(head.get());
            head->setPosition(28, 27);
            head->setLoadImageSize(stage::Size(55, 55));
            headItem = head.get();
        }
        // The badge starts without a picture, as the membership grade is not known until
        // onUserData().
        if (stage::RefPtr<MySprite> badge = MySprite::create()) {
            badge->setPosition(116, 27);
            iconItem->addChild(badge.get());
            vipItem = badge.get();
        }
    }

    if (diamondItem) {
        if (stage::RefPtr<stage::Sprite> gem = stage::Sprite::create("HomePageScreen/a001_dia.png")) {
            gem->setPosition(33, 27);
            diamondItem->addChild(gem.get());
        }
        stage::RefPtr<stage::Label> label =
            stage::Label::createWithTTF("", Globe::FONTNAME, kDiamondFontSize, stage::Size(162, 27),
                                        stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        if (label) {
            label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
            label->setPosition(132, 27);
            label->setTextColor(kDiamondColour);
            label->setBold(true);
            diamondItem->addChild(label.get(), 1);
            diamondLabel = label.get();
        }
    }
}

void HomePageScreen::addTopBarItem(const char* flag, const char* picture, const char* selected,
                                   const stage::Vec2& position, bool showFocus, int focusType,
                                   const stage::Size& plainSize)
{
    // Without its picture the item is a plain panel, still the way to what it opens.
    stage::RefPtr<MySprite> item = MySprite::createOrBlank(picture, plainSize);
    if (!item)
        return;
    item->addSelectedImg(selected);
    item->setFlag(flag);
    item->setZValue(kTopBarZValue);
    // The selected picture replaces the frame unless the item keeps both;
    // without that picture the frame shows where the focus is.
    item->setIsShowFocus(showFocus || !item->getSelectedImg());
    // A negative value, as the message item passes, keeps the focus type the item already has.
    if (focusType >= 0)
        item->setFocusType(focusType);
    item->setPosition(position);
    topNode->addChild(item.get());
    addMySprite(item.get());
    topBarItems.push_back(item.get());
}

// Responses.

void HomePageScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (data.empty())
        return;
    // Both answers are the page: without the tabs nothing shows, without the
    // account data the page stays inert.
    Json::Value payload;
    if (!ServiceAnswer::readPage(this, data, tag, payload))
        return;
    if (tag == "GetMenuTab.ashx")
        onMenuTab(payload);
    else if (tag == "GetUserData.ashx")
        onUserData(payload);
}

void HomePageScreen::onMenuTab(const Json::Value& data)
{
    const Json::Value& messages = JsonRead::getArray(data, "MessageList");
    // The first message alone is shown, and just when the service marks it as needing to be read.
    // This stands before the tab check, so a repeated answer can still renew the line.
    if (JsonRead::getBool(data, "IsNeedRead", false) && JsonRead::size(messages) > 0)
        startMessageLine(JsonRead::getString(JsonRead::at(messages, 0), "Text"));

    // Built once: a second answer must not add a second row of tabs.
    if (!tabItems.empty())
        return;
    const Json::Value& list = JsonRead::getArray(data, "TabList");
    const unsigned count = JsonRead::size(list);
    pageView->setMaxIndex(int(count));
    // The left edge of the next tab. addTab() takes it by reference and moves it on.
    float x = kTabRowStart;
    for (unsigned i = 0; i < count; ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        TabData tab;
        tab.Name = JsonRead::getString(entry, "Name");
        tab.Type = JsonRead::getInt(entry, "Type", 0);
        tab.GameType = JsonRead::getInt(entry, "GameType", 0);
        // tabData and tabItems are read with the same index, so the two lists need the same order.
        tabData.push_back(tab);
        addTab(i, tab, x, i + 1 == count);
    }
    // The tag stores the width of the row with the same margin at both ends, for
    // updateTabPosition(). Three two-character tabs end at 55 + 151 + 16 + 151 + 16 + 151 = 540,
    // which makes 595.
    tabNode->setTag(int(x + kTabRowStart));
}

void HomePageScreen::addTab(size_t index, const TabData& tab, float& x, bool last)
{
    stage::RefPtr<MySprite> item = MySprite::create();
    if (!item)
        return;
    // Counted in characters, not bytes, so names in a multi-byte script get the right width. From
    // two to four characters the width grows by 41 each time, the size of the font.
    const int length = Globe::getUtf32StringLength(tab.Name);
    stage::Size size;
    const char* selected = nullptr;
    if (length == 1 || length == 2) {
        size = stage::Size(151, kTabHeight);
        selected = "HomePageScreen/a001_table_select.png";
    } else if (length == 3) {
        size = stage::Size(192, kTabHeight);
        selected = "HomePageScreen/a001_table_select_3.png";
    } else if (length == 4) {
        size = stage::Size(233, kTabHeight);
        selected = "HomePageScreen/a001_table_select_4.png";
    }
    item->setContentSize(size);
    if (selected)
        item->addSelectedImg(selected);
    item->addCurrentImg("HomePageScreen/a001_table_select_2.png");
    item->addButtonLabel(tab.Name, Globe::FONTNAME, int(kTabFontSize));
    item->setIsNotPressed(true);
    item->setIsShowFocus(false);
    item->setTabType(MyButton::TAB_VERTICAL_ONLY);
    item->setSelectedScale(1.0f);
    item->setZValue(kTabZValue);
    // `x` is the left edge while the item is placed by its middle: a 151 wide first tab sits at 55
    // + 75.5 = 130.5.
    item->setPosition(x + size.width / 2, kTabY);
    tabItems.push_back(item.get());
    tabNode->addChild(item.get(), kTabZOrder);
    addMySprite(item.get());

    // Truncated so that the next tab starts on a whole unit. The last one adds no gap, since
    // onMenuTab() adds the margin after it.
    x = std::trunc(x + size.width) + (last ? 0 : kTabGap);

    if (int(index) == s_curIndex) {
        // A focus coming back goes to the item where it was; the tab's page
        // still has to open for that item to exist.
        if (hasPressedFocusBuf())
            item->setPressed();
        else
            item->setDefaultFocus(true, this);
    }
}

void HomePageScreen::startMessageLine(const std::string& text)
{
    if (!messageLabel || !messageItem)
        return;
    messageLabel->setString(text);
    // The label was centred for the standing text. Anchored at its left edge, a run can start with
    // the text just beyond the right side.
    messageLabel->setAnchorPoint(stage::Vec2(0, 0.5f));
    const float itemWidth = messageItem->getContentSize().width;
    const float labelWidth = messageLabel->getContentSize().width;
    // A text of 20 characters takes 20 * 0.2 + 6 = 10 seconds for one run.
    const float seconds = float(Globe::getUtf32StringLength(text)) * kMessageSecondsPerCharacter + kMessageBaseSeconds;
    const float y = messageLabel->getPositionY();
    // An earlier run would go on moving the label against the new one.
    messageLabel->stopAllActions();
    // A text 300 wide in a 680 wide item starts at x = 680 and travels 980 to the left. It ends at
    // -300, fully out of sight, rests, and is put back at 680 for the next run.
    stage::RefPtr<stage::Sequence> run = stage::Sequence::create(
        {stage::Place::create(stage::Vec2(itemWidth, y)),
         stage::Move::by(seconds, stage::Vec2(-(labelWidth + itemWidth), 0)), stage::Delay::create(kMessagePauseSeconds)});
    messageLabel->runAction(stage::RepeatForever::create(run.get()));
}

void HomePageScreen::readUserData(const Json::Value& data)
{
    UserData& user = s_userData;
    user.userId = JsonRead::getString(data, "UserId");
    user.nickName = JsonRead::getString(data, "NickName");
    // A number the answer lacks is set to 0 rather than left alone, so none carries over from an
    // earlier account.
    user.diamond = JsonRead::getInt(data, "Diamond", 0);
    user.gaveAllDiamond = JsonRead::getInt(data, "GaveAllDiamond", 0);
    user.vipType = JsonRead::getInt(data, "VipType", 0);
    user.userType = JsonRead::getInt(data, "UserType", 0);
    user.userGrade = JsonRead::getInt(data, "UserGrade", 0);
    user.lvExp = JsonRead::getInt(data, "LvExp", 0);
    user.sexType = JsonRead::getInt(data, "SexType", 0);
    user.lvExpAll = JsonRead::getInt(data, "LvExpAll", 0);
    const Json::Value& icon = JsonRead::getObject(data, "UserIcon");
    user.iconUrl = JsonRead::getString(icon, "Url");
    user.iconMd5 = JsonRead::getString(icon, "MD5");
    user.userVipTime = JsonRead::getString(data, "UserVipTime");
}

void HomePageScreen::onUserData(const Json::Value& data)
{
    // s_userData is filled first, and the widgets below are then set from it.
    readUserData(data);
    const UserData& user = s_userData;
    if (diamondLabel)
        diamondLabel->setString(Globe::intToString(user.diamond));
    if (headItem) {
        // Set before the load starts, so the picture's checksum is already in place for it.
        headItem->setMd5(user.iconMd5);
        // Without a picture of their own the user keeps the default head.
        if (!user.iconUrl.empty())
            headItem->getImageFromUrl(user.iconUrl, Globe::prefIconSavePath);
    }
    if (const char* badge = vipBadge(user.vipType)) {
        if (vipItem)
            vipItem->setTexture(std::string(badge));
    }
    // Opens the gate in update(). Until then no focus move, press or tab change is processed.
    userDataLoaded = true;
}

// The frame.

void HomePageScreen::update(float dt)
{
    if (!userDataLoaded)
        return;
    // A layer may replace itself (an edge switch from a key): hold it.
    std::vector<stage::RefPtr<MyLayer>> alive = layers;
    for (const stage::RefPtr<MyLayer>& layer : alive)
        layer->update(dt);
    Screen::update(dt);

    if (s_isSwitchToAssignPage) {
        // Taken down before the focus moves, so one request by a layer moves it once.
        s_isSwitchToAssignPage = false;
        if (MySprite* tab = currentTab())
            changeFocus(tab);
    }

    // A pressed tab ends the frame after the switch. The bar state and the tab colours are brought
    // up to date on the next one, with the new layer in place.
    for (size_t i = 0; i < tabItems.size(); ++i) {
        if (tabItems[i]->isPress()) {
            s_curIndex = int(i);
            swicthLayer();
            return;
        }
    }

    updateTopState();
    updateTabColor();

    for (MySprite* item : topBarItems) {
        if (item->isPress()) {
            onTopBarPress(item->getFlag());
            return;
        }
    }
}

void HomePageScreen::onTopBarPress(const std::string& flag)
{
    const bool tourist = Globe::isTourist();
    // These three lead to account pages, so a tourist is offered the login instead. The shop and
    // the search open for anyone.
    if (flag == "message" || flag == "icon" || flag == "diamond") {
        if (tourist) {
            HomeNavigation::openPhoneLoginDialog(this, kDialogZOrder);
            return;
        }
        const SCREEN_ID target = flag == "message" ? MESSAGE_SCREEN
                                 : flag == "icon"  ? MY_INFORMATION_SCREEN
                                                   : MY_DIAMOND_SCREEN;
        HomeNavigation::openChildScreen(this, target);
    } else if (flag == "shop") {
        HomeNavigation::openChildScreen(this, STORE_SCREEN);
    } else if (flag == "search") {
        // Goes through openSearch() rather than openChildScreen(), because the text of the last
        // search has to be forgotten first.
        HomeNavigation::openSearch(this);
    }
}

void HomePageScreen::swicthLayer()
{
    // Pressing the tab already on show must not throw its layer away and build it again.
    if (shownIndex == s_curIndex)
        return;
    // The index is static and may come from an earlier page with more tabs. The check stands
    // before the removal below, so a bad index leaves the present layer on screen.
    if (s_curIndex < 0 || size_t(s_curIndex) >= tabData.size()) {
        stage::log("HomePageScreen: there is no tab %d to show", s_curIndex);
        return;
    }

    // The switch may have been caused by one of these very layers during its own update(). The
    // copy of the list held by HomePageScreen::update() keeps it alive until that loop is done.
    for (const stage::RefPtr<MyLayer>& old : layers) {
        old->clear();
        old->removeFromParent();
    }
    layers.clear();

    const TabData& tab = tabData[size_t(s_curIndex)];
    // Filled inside the callback below and read after it, so the callback has to finish before
    // build() returns.
    stage::RefPtr<MyLayer> layer;
    // The layer makes its entries as it joins the page: both under the
    // pictures the tab's last showing asked for.
    stage::BuildPictures::build("home tab " + std::to_string(s_curIndex), [&] {
        switch (tab.Type) {
        case TAB_MY_CENTER:
            layer = stage::make<MyCenterLayer>();
            break;
        case TAB_CHOICENESS:
            layer = stage::make<ChoicenessLayer>();
            break;
        case TAB_SUBJECT:
            layer = stage::make<SubjectLayer>();
            break;
        case TAB_GAME_LIST:
            layer = GameLayer::create(this, tab.GameType);
            break;
        default:
            stage::log("HomePageScreen: tab %d has the unknown type %d", s_curIndex, int(tab.Type));
            break;
        }
        // GameLayer::create() has already run init() with the game type, while the other layers
        // are merely constructed and need it here. If it fails, the layer is dropped and the tab
        // stays empty.
        if (layer && tab.Type != TAB_GAME_LIST && !layer->init(this))
            layer = nullptr;

        if (layer) {
            // The tab list, the id and the corner where the focus enters must be set before
            // addChild(), because the layer makes its entries as it joins the page.
            layer->setTabSpriteVec(tabItems);
            layer->setLayerId(s_curIndex);
            layer->setDefaultFocusType(switchDirection);
            layerHolder->addChild(layer.get(), kLayerZOrder);
            layers.push_back(layer);
        }
    });
    // May be null after an unknown tab type or a failed init(). The pager must not keep pointing
    // at the removed layer.
    pageView->setCurLayer(layer.get());

    // The entry corner holds for one switch. A tab opened later by a press must not inherit it.
    switchDirection = MyLayer::FOCUS_NONE;
    pageView->setCurIndex(s_curIndex);
    pageView->setPageViewRect(kPageRect);
    // The first layer appears in place. Later ones slide in according to the side their tab lies
    // on: going from tab 1 to tab 0 passes 2, going from 1 to 2 passes 3.
    if (shownIndex >= 0)
        pageView->moveIn(s_curIndex < shownIndex ? 2 : 3);

    // Down from the top bar, and back up, goes through the current tab.
    MySprite* tabItem = currentTab();
    for (MySprite* item : topBarItems)
        item->setMySelfParent(tabItem);
    // Updated last, as the slide above compares against the tab shown before.
    shownIndex = s_curIndex;
}

void HomePageScreen::updateTabPosition(MySprite* tab)
{
    // selectButton() passes on whatever gets the focus, so buttons outside the tab row are sorted
    // out here.
    if (!tab || tab->getZValue() != kTabZValue || !tabNode)
        return;
    // Stopped before anything is measured: the distances below must start from where the row
    // stands now, not from a position still changing.
    tabNode->stopAllActions();
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    const stage::Node* parent = tab->getParent();
    const float tabX = parent ? parent->convertToWorldSpace(tab->getPosition()).x : tab->getPositionX();
    // How far the row has to shift to bring the tab to the middle of the screen. Positive means to
    // the right, for a tab in the left half.
    const float d = visibleWidth * 0.5f - tabX;
    const float x = tabNode->getPositionX();
    if (d > 0) {
        // The row never goes right of its start. At x = -100 with a tab at 700 on a 1920 wide
        // screen, d is 260 and x + d is 160, so it goes to 0. From x = -500 the sum is -240 and
        // the row moves by the full 260.
        if (x + d >= 0) {
            if (x != 0)
                tabNode->runAction(easeOutMove(kTabRowSeconds, stage::Vec2(0, 0), false).get());
        } else {
            tabNode->runAction(easeOutMove(kTabRowSeconds, stage::Vec2(d, 0), true).get());
        }
    } else if (d < 0) {
        const float rowWidth = float(tabNode->getTag());
        // A row that fits the screen has nothing hidden on the right and stays put.
        if (rowWidth <= visibleWidth)
            return;
        const float furthest = std::trunc(rowWidth - visibleWidth);
        // The same limit at the other end. A 2500 wide row may go to -580. At x = -400 with a tab
        // at 1300, d is -340 and the sum -740 lies beyond that, so it stops at -580.
        if (std::fabs(x + d) >= furthest) {
            if (x != -furthest)
                tabNode->runAction(easeOutMove(kTabRowSeconds, stage::Vec2(-furthest, 0), false).get());
        } else {
            tabNode->runAction(easeOutMove(kTabRowSeconds, stage::Vec2(d, 0), true).get());
        }
    }
}

void HomePageScreen::updateTabColor()
{
    // The flag is raised when a tab gains or loses the focus or an edge switch changes the tab,
    // which spares the work on other frames.
    if (!tabColorsDirty)
        return;
    tabColorsDirty = false;
    for (size_t i = 0; i < tabItems.size(); ++i) {
        MySprite* tab = tabItems[i];
        // The current tab gets its mark while the focus is elsewhere. With the focus on it, it has
        // the look of a selected button instead.
        const bool marked = int(i) == s_curIndex && !tab->isSelect();
        tab->setShowCurrentImg(marked);
        if (stage::Label* label = tab->getButtonLabel())
            label->setTextColor(marked ? kCurrentTabColour : kTabColour);
    }
}

void HomePageScreen::updateTopState()
{
    MyLayer* layer = getCurrentLayer();
    if (!layer || !topNode)
        return;
    // The state remembers what has been started, so a move begins once when the list leaves or
    // reaches its top and not on each frame. The targets are absolute, so a move reversed halfway
    // still ends in the exact place.
    if (s_topState == 0 && !layer->getIsMaxTopPos()) {
        s_topState = 1;
        topNode->stopAllActions();
        topNode->runAction(easeOutMove(kTopBarSeconds, stage::Vec2(0, kTopBarRaise), false).get());
        resetFocusLayout();
    } else if (s_topState == 1 && layer->getIsMaxTopPos()) {
        s_topState = 0;
        topNode->stopAllActions();
        topNode->runAction(easeOutMove(kTopBarSeconds, stage::Vec2(0, 0), false).get());
    }
}

// Focus hooks.

bool HomePageScreen::isTab(const MyButton* button) { return button && button->getZValue() == kTabZValue; }

MySprite* HomePageScreen::currentTab() const
{
    // There is no current tab before the tabs arrive, or when the kept index lies past the end of
    // the row.
    if (s_curIndex < 0 || size_t(s_curIndex) >= tabItems.size())
        return nullptr;
    return tabItems[size_t(s_curIndex)];
}

void HomePageScreen::selectButton(MySprite* sprite)
{
    updateTabPosition(sprite);
    // The colours are not set at once: update() does it after the focus change, when isSelect()
    // has settled for both the old and the new tab.
    if (isTab(sprite))
        tabColorsDirty = true;
}

void HomePageScreen::unSelectButton(MySprite* sprite)
{
    if (isTab(sprite))
        tabColorsDirty = true;
}

MyButton* HomePageScreen::fallbackFocus()
{
    MySprite* tab = currentTab();
    // The current tab is the way back into both the bar and the page. If it cannot take the focus,
    // the base class chooses.
    return canTakeFocus(tab) ? tab : Screen::fallbackFocus();
}

// Both edges share edgeSwitch(), which adds the step to the tab index.
void HomePageScreen::leftNoButton(MyButton* button) { edgeSwitch(button, -1); }

void HomePageScreen::rightNoButton(MyButton* button) { edgeSwitch(button, +1); }

void HomePageScreen::edgeSwitch(MyButton* button, int step)
{
    MySprite* sprite = button ? button->asMySprite() : nullptr;
    if (!sprite)
        return;
    const bool toLeft = step < 0;
    bool& armed = toLeft ? leftArmed : rightArmed;
    const int target = s_curIndex + step;
    // Only a page item with a neighbouring tab on that side can change the page. A tab, a top-bar
    // item or an item at the end of the row gets the shake alone.
    if (sprite->getZValue() == kPageItemZValue && target >= 0 && size_t(target) < tabItems.size()) {
        // The first push arms its side and shakes the item, the second one switches. On tab 1, two
        // pushes to the right within a second lead to tab 2, entered at its top left corner.
        if (armed) {
            armed = false;
            s_curIndex = target;
            // The new page comes in from the side the user pushed towards and
            // is entered at its nearest top corner.
            switchDirection = toLeft ? MyLayer::FOCUS_RIGHT_TOP : MyLayer::FOCUS_LEFT_TOP;
            updateTabPosition(tabItems[size_t(target)]);
            swicthLayer();
            // The current tab changed without the focus passing over the row, so the hooks that
            // usually raise this flag may not have run.
            tabColorsDirty = true;
            // Leaves before the shake below: `sprite` belonged to the layer that has just been
            // removed.
            return;
        }
        armed = true;
        const char* key = toLeft ? "toLeftTab" : "toRightTab";
        // The timer of an earlier push would disarm this one too soon. Left and right have keys of
        // their own, so neither cancels the other.
        unschedule(key);
        scheduleOnce([this, toLeft](float) { (toLeft ? leftArmed : rightArmed) = false; }, kEdgeSwitchSeconds, key);
    }
    // The tag finds a shake still running, so quick repeated pushes do not pile up several on one
    // item.
    if (!sprite->getActionByTag(kShakeTag))
        sprite->runAction(Globe::createShakeAction().get());
}

void HomePageScreen::back()
{
    MyButton* focused = getFocusButton();
    if (!focused)
        return;
    // Back works in steps: from the page or the top bar to the current tab, from another tab to
    // the second one, and from there to the exit dialog.
    if (isTab(focused)) {
        // Without a second tab there is nowhere to go back to but out.
        if (s_curIndex == 1 || tabItems.size() < 2) {
            if (stage::RefPtr<ExitScreen> dialog = ExitScreen::create())
                HomeNavigation::openDialog(this, dialog.get(), kDialogZOrder);
        } else {
            changeFocus(tabItems[1]);
        }
        return;
    }
    if (MyLayer* layer = getCurrentLayer()) {
        // A scroll still running would carry the list away from the top again.
        if (MyScrollView* list = layer->getScrollView())
            list->stopInnerAllAction();
        // The list returns to its top before the focus goes to the tab, and the layer then reports
        // the top position that lets updateTopState() lower the bar.
        layer->resetViewPos();
    }
    if (MySprite* tab = currentTab())
        changeFocus(tab);
}

// Other overrides.

void HomePageScreen::setVideoVisible(bool visible)
{
    for (const stage::RefPtr<MyLayer>& layer : layers)
        layer->setVideoVisible(visible);
}

void HomePageScreen::setScreenEnabled(bool enabled)
{
    Screen::setScreenEnabled(enabled);
    // The layers and the pager have switches of their own and must follow the screen, or they
    // would still react while it is disabled.
    for (const stage::RefPtr<MyLayer>& layer : layers)
        layer->setLayerEnabled(enabled);
    if (pageView)
        pageView->setTouchEnabled(enabled);
}

void HomePageScreen::updateOnce() {}

// Records positions rather than changing them. The layer notes where its list stands, and the
// place of the tab row goes into s_tabNodePos, from which the next init() restores it.
void HomePageScreen::updateScrollViewPos()
{
    if (MyLayer* layer = getCurrentLayer())
        layer->recordScrollViewPos();
    if (tabNode)
        s_tabNodePos = tabNode->getPosition();
}

// Also run by the destructor. Each layer is cleared before its reference is dropped, and the
// static members are kept, so the next home page can reopen at the same place.
void HomePageScreen::clear()
{
    Screen::clear();
    tabItems.clear();
    tabData.clear();
    for (const stage::RefPtr<MyLayer>& layer : layers)
        layer->clear();
    layers.clear();
}
