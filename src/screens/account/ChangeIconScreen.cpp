#include "screens/account/ChangeIconScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "ui/Grid.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Log.h"

#include <json/json.h>

namespace {

const char* const kFlag = "icon";
constexpr int kFocusType = 7;

}  // namespace

ChangeIconScreen::ChangeIconScreen() : BaseScreen(CHANGE_ICON_SCREEN) {}

ChangeIconScreen::~ChangeIconScreen() { clear(); }

bool ChangeIconScreen::init()
{
    if (!BaseScreen::init())
        return false;
    netHander->getPrefIcon();
    addTitleBar(Texts::display(TextId::ChangeIcon));
    addPanel("ChangeIconScreen/a024_bg_2.jpg");
    return true;
}

stage::Vec2 ChangeIconScreen::placeOf(int orderId)
{
    static const Grid places{kColumns, stage::Vec2(710, 705), stage::Vec2(250, 248)};
    return places.cell(orderId - 1);
}

void ChangeIconScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<ChangeIconScreen> self(this);
    Screen::update(dt);
    MyButton* pressed = takePressedItem();
    if (pressed && pressed->getFlag() == kFlag)
        changeIcon(pressed->getCommonId());
}

void ChangeIconScreen::changeIcon(int orderId)
{
    saveGate.send([orderId](NetHander& net) { net.saveUserIcon(orderId); });
}

void ChangeIconScreen::back() { ScreenManager::backToPreviousScreen(this); }

void ChangeIconScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (tag == kListEndpoint) {
        Json::Value icons;
        if (ServiceAnswer::readList(this, data, "IconList", icons))
            onIconList(icons);
    } else if (saveGate.isCurrentAnswer(tag)) {
        onSaved(data);
    }
}

void ChangeIconScreen::onIconList(const Json::Value& icons)
{
    if (!pictures.empty())
        return;
    for (unsigned i = 0; i < JsonRead::size(icons); ++i) {
        const Json::Value& entry = JsonRead::at(icons, i);
        stage::RefPtr<ImageObject> image = PictureItem::parse(JsonRead::get(entry, "PropIcon"));
        if (!image)
            continue;
        const int orderId = JsonRead::getInt(entry, "OrderId");
        if (orderId < 1 || orderId > kPlaces || pictures.count(orderId)) {
            stage::log("ChangeIconScreen: picture %d has no place of its own and is left out", orderId);
            continue;
        }
        stage::RefPtr<MySprite> picture =
            MySprite::createOrBlank("public/default_head_img.png", stage::Size(kPictureSize, kPictureSize));
        if (!picture)
            continue;
        picture->setPosition(placeOf(orderId));
        picture->setLoadImageSize(stage::Size(kPictureSize, kPictureSize));
        picture->setMd5(image->md5);
        picture->setFlag(kFlag);
        picture->setFocusType(kFocusType);
        picture->setCommonId(orderId);
        picture->getImageFromUrl(image->url, Globe::prefIconSavePath);
        addChild(picture.get());
        pictures[orderId] = picture.get();
    }
    // Picture 1 leads; without it the first there is, so that the remote
    // always has a focus to start from.
    if (!pictures.empty())
        pictures.begin()->second->setDefaultFocus(true, this);
}

void ChangeIconScreen::onSaved(const std::string& data)
{
    switch (ServiceAnswer::readEnvelope(data)) {
    case ServiceAnswer::Outcome::Accepted:
        Globe::showHintText(Texts::display(TextId::IconChanged));
        ScreenManager::backToPreviousScreen(this);
        break;
    case ServiceAnswer::Outcome::Unreadable:
        ServiceAnswer::showUnreadable();
        break;
    case ServiceAnswer::Outcome::Failed:
    case ServiceAnswer::Outcome::Refused:
        // The network-error dialog is up, or the refusal's reason was shown.
        break;
    }
}
