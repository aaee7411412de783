#include "screens/home/MyCenterLayer.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LogOutScreen.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"

#include "stage/Log.h"

namespace {

constexpr int kDialogZOrder = 200;

// The entries' sizes, for plain ones when their pictures cannot be loaded.
const stage::Size kWideEntry(660, 170);
const stage::Size kCardEntry(1000, 360);
const stage::Size kSquareEntry(330, 330);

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

MySprite* MyCenterLayer::addEntry(const char* flag, const char* picture, float x, float offset,
                                  const stage::Size& plainSize)
{
    // Without its picture an entry is a plain panel: still there to be pressed.
    stage::RefPtr<MySprite> item = MySprite::createOrBlank(picture, plainSize);
    if (!item)
        return nullptr;
    item->setFlag(flag);
    item->setPosition(x, float(contentTopOffset) - offset);
    scrollView->addItem(item.get());
    addMySprite(item.get());
    return item.get();
}

void MyCenterLayer::build()
{
    built = true;
    addEntry("gameHistory", "MyCenterLayer/a001_btn_1.png", 426, 94, kWideEntry);
    addEntry("favorite", "MyCenterLayer/a001_btn_2.png", 426, 288, kWideEntry);
    if (MySprite* item = addEntry("myInformation", "MyCenterLayer/a001_name_bg.png", 1314, 191, kCardEntry))
        card = ProfileCard::fill(item, ProfileCard::kPersonalCentre);
    addEntry("store", "MyCenterLayer/a001_img_01.png", 250, 589, kSquareEntry);
    addEntry("message", "MyCenterLayer/a001_img_02.png", 602, 589, kSquareEntry);
    addEntry("taoBao", "MyCenterLayer/a001_img_03.png", 959, 589, kSquareEntry);
    addEntry("myDiamond", "MyCenterLayer/a001_img_04.png", 1315, 589, kSquareEntry);
    addEntry("changeIcon", "MyCenterLayer/a001_img_05.png", 1670, 589, kSquareEntry);
    addEntry("changeName", "MyCenterLayer/a001_img_06.png", 250, 949, kSquareEntry);
    addEntry("feedBack", "MyCenterLayer/a001_img_07.png", 602, 949, kSquareEntry);
    addEntry("explain", "MyCenterLayer/a001_img_08.png", 959, 949, kSquareEntry);
    addEntry("conversion", "MyCenterLayer/a001_img_09.png", 1315, 949, kSquareEntry);
    addEntry(Globe::isTourist() ? "logIn" : "logOut", "MyCenterLayer/a001_img_10.png", 1670, 949, kSquareEntry);
    addEntry("phoneControl", "MyCenterLayer/a001_img_11.png", 250, 1309, kSquareEntry);
    scrollView->updateInnerSize();
    isSetParent = true;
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
