// The user's diamond records, grouped by month, newest first: purchases with
// their order lines, grants with their grant and expiry times, and other
// kinds with their caption and amount only. The cards take the focus so the
// list scrolls with it; pressing one does nothing.
//
// Opened from the personal centre's "myDiamond" and, for a logged-in user,
// from the home page's diamond balance. User-interface thread only.
#pragma once

#include "screens/account/RecordScreen.h"

#include <cstdint>
#include <string>

class MyDiamondScreen : public RecordScreen {
public:
    static constexpr const char* kEndpoint = "GetUserDiamondData.ashx";

    MyDiamondScreen();
    ~MyDiamondScreen() override;

    // "+300", "-20": a record's amount with its own sign.
    static std::string amountText(int64_t diamonds);

protected:
    void fillCard(MySprite* card, const Json::Value& record) override;
};
