#include "screens/launch/GSChoiceScreen.h"

#include "app/Globe.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "ui/Grid.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/CheckBox.h"
#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/Sprite.h"

#include <json/json.h>

std::string GSChoiceScreen::s_pinnedServer;

namespace {

const char* const kListTag = "GetGPUList.ashx";
const char* const kFlag = "gsChoice";
const char* const kTilePicture = "GSChoiceScreen/a030_server_bg.png";
// Three tiles a row in the list, from the first one's centre.
const Grid kTiles{GSChoiceScreen::kColumns, stage::Vec2(427, -260), stage::Vec2(500, 340)};
constexpr float kAddressX = 100;
constexpr float kBoxX = 50;
// An address longer than the tile wraps instead of running into the next one.
constexpr float kAddressWidth = GSChoiceScreen::kItemWidth - kAddressX - 20;

}  // namespace

GSChoiceScreen::GSChoiceScreen() : Screen(GS_CHOICE_SCREEN) {}

GSChoiceScreen::~GSChoiceScreen() { clear(); }

bool GSChoiceScreen::init()
{
    if (!Screen::init())
        return false;
    addBackSprite();
    netHander->getGPUList();
    if (stage::RefPtr<stage::Sprite> background = stage::Sprite::create("public/a001_bg.jpg")) {
        background->setPosition(VisibleRect::center());
        addChild(background.get(), -100);
    }
    const stage::Size visible = VisibleRect::getVisibleRect().size;
    stage::RefPtr<RecordList> view = RecordList::create(this, visible);
    if (!view)
        return false;
    view->setAnchorPoint(stage::Vec2(0, 1));
    view->setPosition(0, visible.height);
    addChild(view.get());
    list = view.get();
    return true;
}

stage::Label* GSChoiceScreen::getAddressLabel(size_t index) const
{
    return index < addressLabels.size() ? addressLabels[index].get() : nullptr;
}

stage::CheckBox* GSChoiceScreen::getCheckBox(size_t index) const
{
    return index < checkBoxes.size() ? checkBoxes[index].get() : nullptr;
}

void GSChoiceScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<GSChoiceScreen> self(this);
    Screen::update(dt);
    MyButton* pressed = takePressedItem();
    if (pressed && pressed->getFlag() == kFlag)
        itemCallback(pressed->asMySprite());
}

void GSChoiceScreen::back() { ScreenManager::backToPreviousScreen(this); }

void GSChoiceScreen::call(const std::string& data, const std::string& tag)
{
    // A failed list opens the network-error dialog like on every other
    // screen: an empty page would not tell a failure from no servers.
    Screen::call(data, tag);
    if (tag != kListTag)
        return;
    Json::Value servers;
    if (ServiceAnswer::readList(this, data, "GPUList", servers))
        onServerList(servers);
}

void GSChoiceScreen::onServerList(const Json::Value& servers)
{
    // One answer builds the list; a second one would lay tiles over tiles.
    if (!items.empty())
        return;
    for (unsigned i = 0; i < JsonRead::size(servers) && items.size() < kMaxServers; ++i) {
        const Json::Value& server = JsonRead::at(servers, i);
        const std::string address = JsonRead::getString(server, "Url");
        // An empty address is how the pin is removed: a tile that sent it
        // would clear the pin while showing a server as chosen.
        if (address.empty()) {
            stage::log("GSChoiceScreen: a server without an address is not listed");
            continue;
        }
        addServer(int(items.size()), address);
    }
    curChoiceIndex = -1;
    for (size_t i = 0; i < items.size() && !s_pinnedServer.empty(); ++i) {
        if (items[i]->getUrl() == s_pinnedServer) {
            curChoiceIndex = int(i);
            break;
        }
    }
    list->setFocusFirstRecord(curChoiceIndex < 0);
    list->finishRecords();
    if (curChoiceIndex >= 0) {
        checkBoxes[size_t(curChoiceIndex)]->setSelected(true);
        changeFocus(items[size_t(curChoiceIndex)]);
    }
}

MySprite* GSChoiceScreen::addServer(int index, const std::string& address)
{
    // A tile picture of its own: the shared loading placeholder would say
    // "loading" under every address, and nothing is ever loaded here.
    // Without its picture the tile must still be there to be chosen.
    stage::RefPtr<MySprite> item = MySprite::createOrBlank(kTilePicture, stage::Size(kItemWidth, kItemHeight));
    if (!item)
        return nullptr;
    // The layout box is taken when the size is set: the position comes first.
    item->setPosition(kTiles.cell(index));
    item->setLoadImageSize(stage::Size(kItemWidth, kItemHeight));
    item->setPageId(index);
    item->setFlag(kFlag);
    item->setUrl(address);
    // Tiles lie 24 apart: a focused tile that grew would cover its neighbours.
    item->setSelectedScale(1.0f);
    list->addRecord(item.get());

    const float middle = kItemHeight / 2;
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(address, Globe::FONTNAME, 32);
    if (label) {
        label->setMaxLineWidth(kAddressWidth);
        label->setAnchorPoint(stage::Vec2(0, 0.5f));
        label->setPosition(kAddressX, middle);
        label->setTextColor(stage::Color4B(255, 255, 255, 255));
        item->addChild(label.get());
    }
    stage::RefPtr<stage::CheckBox> box = stage::CheckBox::create("public/a028_disagree.png", "public/a028_agree.png");
    if (!box) {
        // The tick is the tile's state: keep one even without its pictures.
        box = stage::make<stage::CheckBox>();
    }
    box->setTouchEnabled(false);
    box->setPosition(kBoxX, middle);
    item->addChild(box.get());

    items.push_back(item.get());
    addressLabels.push_back(label);
    checkBoxes.push_back(box);
    return item.get();
}

void GSChoiceScreen::itemCallback(MySprite* item)
{
    if (!item)
        return;
    const int k = item->getPageId();
    if (k < 0 || size_t(k) >= items.size())
        return;
    stage::CheckBox* box = checkBoxes[size_t(k)].get();
    if (box->isSelected()) {
        box->setSelected(false);
        curChoiceIndex = -1;
        s_pinnedServer.clear();
        Globe::setForceGS("");
        return;
    }
    if (curChoiceIndex >= 0 && size_t(curChoiceIndex) < checkBoxes.size())
        checkBoxes[size_t(curChoiceIndex)]->setSelected(false);
    box->setSelected(true);
    curChoiceIndex = k;
    s_pinnedServer = item->getUrl();
    Globe::setForceGS(s_pinnedServer);
}
