// The personal-centre tab: the account card (head picture, nickname,
// membership grade and expiry, account id, version) and a grid of entries
// that lead to the account screens, the login or the log-out. It sends no
// request: it shows HomePageScreen::s_userData and the session values, and
// is rebuilt whenever its tab is opened.
#pragma once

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

    MySprite* getHeadItem() const { return headItem; }
    stage::Label* getNickNameLabel() const { return nickNameLabel; }
    MySprite* getVipItem() const { return vipItem; }
    stage::Label* getVipTimeLabel() const { return vipTimeLabel; }
    stage::Label* getAccountIdLabel() const { return accountIdLabel; }
    stage::Label* getVersionLabel() const { return versionLabel; }

private:
    void build();
    MySprite* addEntry(const char* flag, const char* picture, float x, float offset);
    void buildCard(MySprite* card);
    void onPress(const std::string& flag);

    MySprite* headItem = nullptr;
    stage::Label* nickNameLabel = nullptr;
    MySprite* vipItem = nullptr;
    stage::Label* vipTimeLabel = nullptr;
    stage::Label* accountIdLabel = nullptr;
    stage::Label* versionLabel = nullptr;
    bool built = false;
};
