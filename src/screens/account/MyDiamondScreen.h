// The user's diamond records, grouped by month, newest first: purchases with
// their order lines, grants with their grant and expiry times, and other
// kinds with their caption and amount only. The cards take the focus so the
// list scrolls with it; pressing one does nothing.
//
// Opened from the personal centre's "myDiamond" and, for a logged-in user,
// from the home page's diamond balance. User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"

#include <cstdint>
#include <string>

class RecordList;

namespace Json {
class Value;
}

class MyDiamondScreen : public BaseScreen {
public:
    static constexpr const char* kEndpoint = "GetUserDiamondData.ashx";

    MyDiamondScreen();
    ~MyDiamondScreen() override;

    bool init() override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    // "+300", "-20": a record's amount with its own sign.
    static std::string amountText(int64_t diamonds);

    RecordList* getList() const { return list; }

private:
    void fillCard(MySprite* card, const Json::Value& record);

    RecordList* list = nullptr;
};
