// The personal-centre tab: the account card (head picture, nickname,
// membership grade and expiry, account id, version) and a grid of entries
// that lead to the account screens, the login or the log-out. It sends no
// request: it shows HomePageScreen::s_userData and the session values, and
// is rebuilt whenever its tab is opened.
#pragma once

#include "screens/account/ProfileCard.h"
#include "ui/MyLayer.h"

#include <string>

class MySprite;

namespace stage {
class Label;
}

class MyCenterLayer : public MyLayer {
public:
    MyCenterLayer();
    ~MyCenterLayer() override;

    using MyLayer::init;
    bool init(Screen* screen) override;
    void onEnter() override;
    void update(float dt) override;
    void clear() override;
    // Nothing to answer: the layer sends no request.
    void call(const std::string& data, const std::string& tag) override;

    MySprite* getHeadItem() const { return card.head; }
    stage::Label* getNickNameLabel() const { return card.nickName; }
    MySprite* getVipItem() const { return card.badge; }
    stage::Label* getVipTimeLabel() const { return card.vipTime; }
    stage::Label* getAccountIdLabel() const { return card.accountId; }
    stage::Label* getVersionLabel() const { return card.version; }

private:
    void build();
    MySprite* addEntry(const char* flag, const char* picture, float x, float offset, const stage::Size& plainSize);
    void onPress(const std::string& flag);

    // What the account card shows (children of the card item).
    ProfileCard::Parts card;
    bool built = false;
};
