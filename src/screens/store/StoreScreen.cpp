#include "screens/store/StoreScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "net/ParseTools.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LoginScreen.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/RepeatForever.h"
#include "stage/Rotate.h"
#include "stage/Sprite.h"

#include <json/json.h>

namespace {

const char* const kShopListTag = "GetShopList.ashx";
const char* const kOrderTag = "GetRechargeMoney.ashx";
const char* const kOrderStageTag = "GetOrderStage.ashx";
const char* const kUserDataTag = "GetUserData.ashx";

const char* const kSeparator = "FeedBackScreen/a013_img_line.png";
const char* const kPendingSpinner = "StoreScreen/a020_img_paying.png";

// The price's look: large gold digits with the currency after them.
constexpr float kPriceX = 287;
constexpr int kPriceSize = 85;
constexpr int kCurrencySize = 36;
constexpr float kCurrencyRaise = 8;
const stage::Color4B kPriceColour(217, 191, 135, 255);

// The "payment pending" line sits right of the title, in the title bar.
constexpr float kPendingX = 1240;
constexpr float kPendingY = 959;
constexpr int kPendingSize = 32;
const stage::Color4B kPendingColour(255, 215, 120, 255);
constexpr int kTitleBarZOrder = 150;
constexpr int kDialogZOrder = 300;
// The price label's tag in its product item.
constexpr int kPriceTag = 85;

stage::RefPtr<stage::Label> makePriceLabel(const std::string& text, int size, const stage::Vec2& anchor)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(text, Globe::FONTNAME, float(size));
    if (!label)
        return nullptr;
    label->setTextColor(kPriceColour);
    label->setBold(true);
    label->setAnchorPoint(anchor);
    return label;
}

}  // namespace

StoreScreen::StoreScreen() : BaseScreen(STORE_SCREEN) {}

StoreScreen::~StoreScreen() { clear(); }

bool StoreScreen::init()
{
    if (!BaseScreen::init())
        return false;
    netHander->getShopList();
    addTitleBar(Texts::display(TextId::Recharge));

    const stage::Size visible = VisibleRect::getVisibleRect().size;
    stage::RefPtr<MyScrollView> list = MyScrollView::create();
    if (!list)
        return false;
    list->setContentSize(stage::Size(visible.width, visible.height - 200));
    list->setAnchorPoint(stage::Vec2(0, 1));
    list->setPosition(0, visible.height - 200);
    addChild(list.get());
    productList = list.get();
    buildPendingNode();
    return true;
}

void StoreScreen::buildPendingNode()
{
    stage::RefPtr<stage::Node> node = stage::Node::create();
    if (!node)
        return;
    node->setPosition(kPendingX, kPendingY);
    node->setVisible(false);
    if (stage::RefPtr<stage::Sprite> spinner = stage::Sprite::create(kPendingSpinner)) {
        spinner->runAction(stage::RepeatForever::create(stage::Rotate::by(1.5f, 360).get()).get());
        node->addChild(spinner.get());
    }
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(Texts::display(TextId::PaymentPending),
                                                                     Globe::FONTNAME, float(kPendingSize));
    if (label) {
        label->setTextColor(kPendingColour);
        label->setAnchorPoint(stage::Vec2(0, 0.5f));
        label->setPosition(40, 0);
        node->addChild(label.get());
    }
    addChild(node.get(), kTitleBarZOrder);
    pendingNode = node.get();
}

void StoreScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<StoreScreen> self(this);
    Screen::update(dt);
    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        if (button->getFlag() == "item")
            buy(button);
        return;
    }
}

void StoreScreen::buy(MyButton* item)
{
    if (!item)
        return;
    if (Globe::isTourist()) {
        Globe::showHintText(Texts::display(TextId::PleaseLogin));
        openLogin();
        return;
    }
    if (!orderGate.isOpen())
        return;
    // One payment at a time: a second order while the first is being paid
    // would leave the user unsure which of the two went through.
    if (watch.isWaiting()) {
        Globe::showHintText(Texts::display(TextId::OrderInProgress));
        return;
    }
    if (item->getIsVipBuy() && HomePageScreen::s_userData.vipType == 0) {
        hintByVip();
        return;
    }
    productId = item->getProductId();
    productName = item->getInfoName();
    propNum = item->getPropNum();
    price = item->getPriceNum();
    orderGate.send([this](NetHander& net) { net.getOrderNum(productId); });
}

void StoreScreen::openLogin()
{
    stage::RefPtr<LoginScreen> login = LoginScreen::create();
    if (!login) {
        stage::log("StoreScreen: the login dialog could not be built");
        return;
    }
    LoginScreen* dialog = login.get();
    // The user came to buy: after the login the store stays, with the new
    // account's values, instead of going to a new home page.
    login->setAfterLogin([this, dialog] {
        removeScreen(dialog);
        netHander->getGameUserData();
    });
    addScreen(dialog, kDialogZOrder);
}

void StoreScreen::hintByVip()
{
    Globe::showHintText(Texts::display(TextId::VipOnlyPrice));
    // The first product shown, also when the answer's first entry had no
    // picture and made none.
    if (!products.empty())
        changeFocus(products.front());
}

void StoreScreen::back()
{
    // Leaving stops following the order; a payment still being made goes
    // through all the same, and the user must not take the silence for a
    // failure and pay again.
    if (watch.isWaiting())
        Globe::showHintText(Texts::display(TextId::PaymentUnconfirmed));
    ScreenManager::backToPreviousScreen(this);
}

void StoreScreen::clear()
{
    unschedule(kPollKey);
    Screen::clear();
}

void StoreScreen::call(const std::string& data, const std::string& tag)
{
    // A poll is the store's own business: one lost on the way is asked again
    // at the next tick. The network-error dialog would leave the order
    // behind, since its reload builds a store that knows nothing of it, and
    // the user would never hear whether the payment went through.
    if (tag == kOrderStageTag) {
        onOrderStage(data);
        return;
    }
    // The order gate is open again here, whatever the answer says.
    Screen::call(data, tag);
    if (data.empty())
        return;
    if (tag == kOrderTag) {
        if (!orderGate.isCurrentAnswer(tag))
            return;
        stage::RefPtr<InterFaceObject> envelope = ParseTools::parseInterFaceObject(data);
        if (!envelope) {
            ServiceAnswer::showUnreadable();
        } else if (!envelope->isSuccess()) {
            if (!envelope->description.empty())
                Globe::showHintText(envelope->description);
        } else {
            onOrder(envelope->description);
        }
        return;
    }
    Json::Value payload;
    const ServiceAnswer::Outcome outcome = ServiceAnswer::read(data, payload);
    if (tag == kShopListTag) {
        if (outcome == ServiceAnswer::Outcome::Accepted)
            onShopList(payload);
        else if (outcome == ServiceAnswer::Outcome::Unreadable)
            // Nothing to show without the list: as good as no answer.
            openErrorHint(kDialogZOrder);
    } else if (tag == kUserDataTag && outcome == ServiceAnswer::Outcome::Accepted) {
        onUserData(payload);
    }
}

void StoreScreen::onShopList(const Json::Value& data)
{
    // Built once: a second answer must not stack a second list.
    if (!products.empty())
        return;
    const Json::Value& list = JsonRead::getArray(data, "ShopList");
    const unsigned count = JsonRead::size(list);
    float cursor = kListTop;
    for (unsigned i = 0; i < count; ++i)
        addProduct(int(i), JsonRead::at(list, i), cursor, i + 1 == count);
    productList->updateInnerSize();
}

void StoreScreen::addProduct(int index, const Json::Value& entry, float& cursor, bool last)
{
    stage::RefPtr<ImageObject> image = PictureItem::parse(JsonRead::get(entry, "Image"));
    if (!image)
        return;
    const float height = float(image->height);
    stage::RefPtr<MySprite> item = PictureItem::create(stage::Vec2(960, cursor - float(image->height / 2)), *image,
                                                       Globe::propListSavePath);
    if (!item)
        return;
    cursor -= height + kProductGap;
    item->setFlag("item");
    item->setCommonId(index);
    item->setInfoName(JsonRead::getString(entry, "Name"));
    item->setProductId(JsonRead::getString(entry, "ProductId"));
    item->setPropNum(JsonRead::getInt(entry, "PropNum"));
    item->setPriceNum(JsonRead::getInt(entry, "RMBNun"));
    item->setIsVipBuy(JsonRead::getBool(entry, "IsVipBuy"));
    item->setSelectedScale(1.0f);
    productList->addItem(item.get());
    addMySprite(item.get());
    products.push_back(item.get());

    // The price stays visible while the picture is on its way: a product
    // without its price cannot be chosen.
    if (stage::RefPtr<stage::Label> priceLabel =
            makePriceLabel(Globe::intToString(item->getPriceNum()), kPriceSize, stage::Vec2(0, 0.5f))) {
        priceLabel->setPosition(kPriceX, height / 2);
        if (stage::RefPtr<stage::Label> currency =
                makePriceLabel(Texts::display(TextId::Yuan), kCurrencySize, stage::Vec2(0, 0))) {
            currency->setPosition(priceLabel->getContentSize().width, kCurrencyRaise);
            priceLabel->addChild(currency.get());
        }
        item->addChild(priceLabel.get(), 1, kPriceTag);
    }
    if (!last) {
        if (stage::RefPtr<stage::Sprite> line = stage::Sprite::create(kSeparator)) {
            line->setPosition(960, cursor + kProductGap / 2);
            productList->addItem(line.get());
        }
    }
    if (products.size() == 1)
        item->setDefaultFocus(true, this);
}

stage::Label* StoreScreen::priceLabelOf(MySprite* product)
{
    return product ? dynamic_cast<stage::Label*>(product->getChildByTag(kPriceTag)) : nullptr;
}

void StoreScreen::onOrder(const std::string& description)
{
    Json::Value order;
    std::string orderCode;
    if (JsonRead::parse(description, order))
        orderCode = JsonRead::getString(order, "OrderCode");
    if (orderCode.empty()) {
        // No order to pay for: the user must hear that it did not start.
        ServiceAnswer::showUnreadable();
        return;
    }
    Globe::recharge(productId, orderCode, productName, price, propNum, JsonRead::getString(order, "BuyBackUrl"));
    watch.start(orderCode);
    if (pendingNode)
        pendingNode->setVisible(true);
    unschedule(kPollKey);
    schedule([this](float) { pollTick(); }, OrderWatch::kPollSeconds, kPollKey);
}

void StoreScreen::pollTick()
{
    switch (watch.tick()) {
    case OrderWatch::Tick::Poll:
        netHander->getOrderStage(watch.orderCode());
        break;
    case OrderWatch::Tick::DeadlinePassed:
        endPayment();
        Globe::showHintText(Texts::display(TextId::PaymentUnconfirmed));
        break;
    case OrderWatch::Tick::Nothing:
        if (!watch.isWaiting())
            endPayment();
        break;
    }
}

void StoreScreen::onOrderStage(const std::string& data)
{
    stage::RefPtr<InterFaceObject> envelope = data.empty() ? nullptr : ParseTools::parseInterFaceObject(data);
    if (!envelope) {
        // Lost or unreadable: read as "not settled yet", and the next tick
        // asks again, up to the deadline, which tells the user the outcome
        // is not known yet.
        watch.onStage("");
        return;
    }
    if (!envelope->isSuccess()) {
        // Polling on would repeat the refusal every second.
        if (watch.onPollRefused()) {
            endPayment();
            if (!envelope->description.empty())
                Globe::showHintText(envelope->description);
        }
        return;
    }
    switch (watch.onStage(envelope->description)) {
    case OrderWatch::Answer::Paid:
        endPayment();
        Globe::paySucceed(watch.orderCode());
        Globe::showHintText(Texts::display(TextId::ConsumeSucceeded));
        netHander->getGameUserData();
        break;
    case OrderWatch::Answer::Failed:
        endPayment();
        Globe::showHintText(Texts::display(TextId::ConsumeFailed));
        break;
    case OrderWatch::Answer::Open:
    case OrderWatch::Answer::Stale:
        break;
    }
}

void StoreScreen::endPayment()
{
    unschedule(kPollKey);
    if (pendingNode)
        pendingNode->setVisible(false);
}

void StoreScreen::onUserData(const Json::Value& data)
{
    // Read whole: a login over the store brings a new account, and the
    // screens opened after the store show these values.
    HomePageScreen::readUserData(data);
}
