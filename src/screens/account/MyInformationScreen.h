// The profile screen: the account card (picture, nickname, membership level
// and expiry, account id, version) at the top of the list, and below it the
// membership purchases grouped by month, newest first. The card keeps the
// focus; the records can be focused so the list scrolls.
//
// Ten presses on the card, each less than 2 s after the one before, open the
// GPU-server choice; a pause of 2 s starts the count again.
//
// Opened from the personal centre's "myInformation" and, for a logged-in
// user, from the home page's icon. User-interface thread only.
#pragma once

#include "screens/account/RecordScreen.h"

#include <string>

class MyInformationScreen : public RecordScreen {
public:
    static constexpr const char* kEndpoint = "GetUserVipData.ashx";
    static constexpr int kPressesToOpenServerChoice = 10;
    static constexpr float kPressPauseSeconds = 2.0f;
    // Where the membership records begin, below the card.
    static constexpr float kRecordsTop = -340;

    MyInformationScreen();
    ~MyInformationScreen() override;

    bool init() override;
    void update(float dt) override;

    MySprite* getProfileCard() const { return profileCard; }
    int getPressCount() const { return pressCount; }

protected:
    void fillCard(MySprite* card, const Json::Value& record) override;

private:
    void onCardPressed();

    MySprite* profileCard = nullptr;
    int pressCount = 0;
};
