// The picture choice: the profile pictures the service offers, three a row,
// each at the place its number ("OrderId", from 1) gives it. OK on one saves
// it as the user's picture; one save is out at a time, and every answer lets
// the user choose again. A saved picture ends the screen: the screen that
// opened it fetches the account again and shows the new picture.
//
// Pictures whose number is below 1, already taken, or past the last place on
// the screen are left out, so none lies off the grid or on another.
//
// Opened from the personal centre's "changeIcon" for a logged-in user.
// User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"
#include "ui/RequestGate.h"

#include "stage/Geometry.h"

#include <map>
#include <string>

class MySprite;

namespace Json {
class Value;
}

class ChangeIconScreen : public BaseScreen {
public:
    static constexpr const char* kListEndpoint = "GetPrefIcon.ashx";
    static constexpr const char* kSaveEndpoint = "SaveUserIcon.ashx";
    static constexpr int kColumns = 3;
    // Three rows fit on the screen.
    static constexpr int kPlaces = 9;
    static constexpr float kPictureSize = 163;

    ChangeIconScreen();
    ~ChangeIconScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    // Saves picture `orderId` unless a save is out already.
    void changeIcon(int orderId);

    // The centre of the place of picture `orderId` (from 1).
    static stage::Vec2 placeOf(int orderId);

    // The pictures shown, by number.
    const std::map<int, MySprite*>& getPictures() const { return pictures; }
    bool isSavePending() const { return !saveGate.isOpen(); }

private:
    void onIconList(const Json::Value& icons);
    void onSaved(const std::string& data);

    RequestGate saveGate{this, kSaveEndpoint};
    std::map<int, MySprite*> pictures;
};
