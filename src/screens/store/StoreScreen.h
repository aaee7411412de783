// The store: the products the service sells (diamonds and memberships) in a
// scrolling list, each a picture with its price. OK on a product starts an
// order, hands the payment to the host, and follows the order until the
// service knows its outcome (OrderWatch), while the store shows that a
// payment is pending. A paid order is reported to the host once and the
// account values are read again, so every screen shows the new balance. A
// poll lost on the way is asked again; leaving while the payment is pending,
// like the deadline, tells the user the outcome is not known yet.
//
// One order at a time: while an order request is out, presses do nothing;
// while a payment is pending, a press is refused with a toast. A tourist is
// asked to log in first, in a dialog over the store, and stays on the store
// with the new account afterwards.
//
// Opened as a child screen (home page "shop", personal centre "store", game
// details "buyDiamond"); Back returns there. User-interface thread only.
#pragma once

#include "screens/store/OrderWatch.h"
#include "ui/BaseScreen.h"
#include "ui/RequestGate.h"

#include <string>
#include <vector>

class MyScrollView;
class MySprite;

namespace Json {
class Value;
}

namespace stage {
class Label;
class Node;
}  // namespace stage

class StoreScreen : public BaseScreen {
public:
    // The key of the repeating poll timer.
    static constexpr const char* kPollKey = "getOrderGtage";
    // Where the list's first product starts, and the gap between products.
    static constexpr float kListTop = -14;
    static constexpr float kProductGap = 4;

    StoreScreen();
    ~StoreScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void call(const std::string& data, const std::string& tag) override;

    // A press on a product.
    void buy(MyButton* item);
    // The product is for members only: say so and go back to the first product.
    void hintByVip();

    // What the screen holds, for tests.
    MyScrollView* getProductList() const { return productList; }
    const std::vector<MySprite*>& getProducts() const { return products; }
    // The price label of a product (a child of its item), or null.
    static stage::Label* priceLabelOf(MySprite* product);
    bool isOrderGateOpen() const { return orderGate.isOpen(); }
    const OrderWatch& getOrderWatch() const { return watch; }
    // The "payment pending" line in the title bar.
    stage::Node* getPendingNode() const { return pendingNode; }

private:
    void buildPendingNode();
    void onShopList(const Json::Value& data);
    void addProduct(int index, const Json::Value& entry, float& cursor, bool last);
    void onOrder(const std::string& description);
    void onOrderStage(const std::string& data);
    void onUserData(const Json::Value& data);
    void pollTick();
    void endPayment();
    void openLogin();

    MyScrollView* productList = nullptr;
    std::vector<MySprite*> products;
    stage::Node* pendingNode = nullptr;
    std::string productId;
    std::string productName;
    int propNum = 0;
    int price = 0;
    // Closed while an order request is out; every answer opens it.
    RequestGate orderGate{this, "GetRechargeMoney.ashx"};
    OrderWatch watch;
};
