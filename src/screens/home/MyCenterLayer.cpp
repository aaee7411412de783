#include "screens/home/MyCenterLayer.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/NetHander.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LogOutScreen.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"

#include "stage/Label.h"
#include "stage/Log.h"

namespace {

constexpr int kDialogZOrder = 200;

const stage::Color4B kNickNameColour(20, 188, 238, 255);
const stage::Color4B kInfoColour(174, 218, 231, 255);

const char* vipBadge(int vipType)
{
    switch (vipType) {
    case 0:
        return "MyCenterLayer/a001_img_putong.png";
    case 1:
        return "MyCenterLayer/a001_img_baiyin.png";
    case 2:
        return "MyCenterLayer/a001_img_huangjin.png";
    case 3:
        return "MyCenterLayer/a001_img_baijin.png";
    default:
        return nullptr;
    }
}

// A left-aligned line of the account card.
stage::Label* addCardLabel(MySprite* card, const std::string& text, float size, const stage::Size& area,
                           const stage::Vec2& position, const stage::Color4B* colour)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
        text, Globe::FONTNAME, size, area, stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    if (!label)
        return nullptr;
    label->setAnchorPoint(stage::Vec2(0, 0.5f));
    label->setPosition(position);
    if (colour)
        label->setTextColor(*colour);
    card->addChild(label.get());
    return label.get();
}

// The screens the entries open, for everyone.
struct Entry {
    const char* flag;
    SCREEN_ID screen;
};

const Entry kOpenEntries[] = {
    {"store", STORE_SCREEN},           {"gameHistory", HISTORY_SCREEN},    {"favorite", COLLECT_SCREEN},
    {"myInformation", MY_INFORMATION_SCREEN}, {"message", MESSAGE_SCREEN}, {"taoBao", TAO_BAO_SCREEN},
    {"myDiamond", MY_DIAMOND_SCREEN},  {"feedBack", FEED_BACK_SCREEN},    {"explain", EXPLAIN_SCREEN},
    {"phoneControl", VIRTUAL_GAME_PAD_SCREEN},
};

// The screens only a logged-in user may open.
const Entry kAccountEntries[] = {
    {"changeName", CHANGE_NICK_NAME_SCREEN},
    {"changeIcon", CHANGE_ICON_SCREEN},
    {"conversion", CONVERSION_SCREEN},
};

}  // namespace

MyCenterLayer::MyCenterLayer() = default;

MyCenterLayer::~MyCenterLayer() = default;

bool MyCenterLayer::init(Screen* screen) { return MyLayer::init(screen); }

void MyCenterLayer::onEnter()
{
    MyLayer::onEnter();
    if (!built)
        build();
}

std::string MyCenterLayer::versionText()
{
    return NetHander::apkVersionName + "_" + NetHander::hotVersion + "_" + (NetHander::deviceType == "1" ? "P" : "T");
}

MySprite* MyCenterLayer::addEntry(const char* flag, const char* picture, float x, float offset)
{
    stage::RefPtr<MySprite> item = MySprite::create(picture);
    if (!item) {
        stage::log("MyCenterLayer: the entry \"%s\" has no picture", flag);
        return nullptr;
    }
    item->setFlag(flag);
    item->setPosition(x, float(contentTopOffset) - offset);
    scrollView->addItem(item.get());
    addMySprite(item.get());
    return item.get();
}

void MyCenterLayer::build()
{
    built = true;
    addEntry("gameHistory", "MyCenterLayer/a001_btn_1.png", 426, 94);
    addEntry("favorite", "MyCenterLayer/a001_btn_2.png", 426, 288);
    if (MySprite* card = addEntry("myInformation", "MyCenterLayer/a001_name_bg.png", 1314, 191))
        buildCard(card);
    addEntry("store", "MyCenterLayer/a001_img_01.png", 250, 589);
    addEntry("message", "MyCenterLayer/a001_img_02.png", 602, 589);
    addEntry("taoBao", "MyCenterLayer/a001_img_03.png", 959, 589);
    addEntry("myDiamond", "MyCenterLayer/a001_img_04.png", 1315, 589);
    addEntry("changeIcon", "MyCenterLayer/a001_img_05.png", 1670, 589);
    addEntry("changeName", "MyCenterLayer/a001_img_06.png", 250, 949);
    addEntry("feedBack", "MyCenterLayer/a001_img_07.png", 602, 949);
    addEntry("explain", "MyCenterLayer/a001_img_08.png", 959, 949);
    addEntry("conversion", "MyCenterLayer/a001_img_09.png", 1315, 949);
    addEntry(Globe::isTourist() ? "logIn" : "logOut", "MyCenterLayer/a001_img_10.png", 1670, 949);
    addEntry("phoneControl", "MyCenterLayer/a001_img_11.png", 250, 1309);
    scrollView->updateInnerSize();
    isSetParent = true;
}

void MyCenterLayer::buildCard(MySprite* card)
{
    const HomePageScreen::UserData& user = HomePageScreen::s_userData;
    if (stage::RefPtr<MySprite> head = MySprite::create("public/default_head_img.png")) {
        card->addChild(head.get());
        head->setPosition(145, 216);
        head->setLoadImageSize(stage::Size(200, 200));
        head->setMd5(user.iconMd5);
        // Without a picture of their own the user keeps the default head.
        if (!user.iconUrl.empty())
            head->getImageFromUrl(user.iconUrl, Globe::prefIconSavePath);
        headItem = head.get();
    }
    nickNameLabel = addCardLabel(card, user.nickName, 30, stage::Size(300, 35), stage::Vec2(296, 275), &kNickNameColour);
    if (const char* badge = vipBadge(user.vipType)) {
        if (stage::RefPtr<MySprite> vip = MySprite::create(badge)) {
            vip->setPosition(347, 217);
            card->addChild(vip.get());
            vipItem = vip.get();
        }
    }
    vipTimeLabel = addCardLabel(card, user.userVipTime, 30, stage::Size(450, 30), stage::Vec2(406, 217), nullptr);
    accountIdLabel = addCardLabel(card, Texts::display(TextId::AccountIdPrefix) + NetHander::userId, 25,
                                  stage::Size(1000, 25), stage::Vec2(296, 166), &kInfoColour);
    versionLabel = addCardLabel(card, Texts::display(TextId::VersionPrefix) + versionText(), 25, stage::Size(1200, 30),
                                stage::Vec2(296, 127), &kInfoColour);
}

void MyCenterLayer::update(float dt)
{
    MyLayer::update(dt);
    for (MySprite* item : items) {
        if (item->isPress()) {
            onPress(item->getFlag());
            return;
        }
    }
}

void MyCenterLayer::onPress(const std::string& flag)
{
    for (const Entry& entry : kOpenEntries) {
        if (flag == entry.flag) {
            HomeNavigation::openChildScreen(curScreen, entry.screen);
            return;
        }
    }
    for (const Entry& entry : kAccountEntries) {
        if (flag != entry.flag)
            continue;
        if (Globe::isTourist()) {
            Globe::showHintText(Texts::display(TextId::PleaseLogin));
            HomeNavigation::openLoginDialog(curScreen, kDialogZOrder);
        } else {
            HomeNavigation::openChildScreen(curScreen, entry.screen);
        }
        return;
    }
    if (flag == "logIn") {
        HomeNavigation::openLoginDialog(curScreen, kDialogZOrder);
    } else if (flag == "logOut") {
        if (stage::RefPtr<LogOutScreen> dialog = LogOutScreen::create())
            HomeNavigation::openDialog(curScreen, dialog.get(), kDialogZOrder);
    }
}

void MyCenterLayer::call(const std::string& data, const std::string& tag)
{
    (void)data;
    (void)tag;
}

void MyCenterLayer::clear() { MyLayer::clear(); }
