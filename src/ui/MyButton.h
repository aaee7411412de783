// The focus, press and relation state of one focusable item. Screens never
// get called by an item: they poll isPress() once per frame, and the focus
// logic of Screen reads and writes the selection flags kept here.
//
// Relations (parents, self parent) are plain pointers to other items of the
// same screen; they never own, and the screen drops them with the items.
#pragma once

#include "ui/BaseInfo.h"

#include "stage/Geometry.h"

#include <string>
#include <vector>

class MySprite;
class Screen;

namespace stage {
class Node;
}

class MyButton : public BaseInfo {
public:
    // How the focus may move between this item and the items that count it as
    // a parent: a horizontal tab bar is left towards its page only vertically.
    enum TabType { TAB_NONE = 0, TAB_VERTICAL_ONLY = 1, TAB_HORIZONTAL_ONLY = 2 };

    // The only item type the focus search accepts (every MySprite).
    static constexpr int kSpriteType = 12;

    MyButton() = default;
    ~MyButton() override;

    void init(int type);
    // Forgets touches and a pending press.
    void reset();

    // The press protocol: OK, a focus gain of a focus-activated item, or a tap.
    void setPressed() { pressed = true; }
    // Consumes a pending press; a disabled item never reports one.
    bool isPress();

    void setSelect(bool on);
    bool isSelect() const { return select; }
    int getChangeFlag() const { return changeFlag; }
    void setChangeFlag(int flag) { changeFlag = flag; }
    void resetChange() { changeFlag = 0; }

    // rect is in node's space (the item's parent); its origin is taken to
    // world space and cut to integers. Without a node it is used as given.
    void setPressedRect(const stage::Rect& rect, const stage::Node* node);
    const stage::Rect& getPressedRect() const { return pressedRect; }

    void setMyParents(MyButton* parent) { myParents.push_back(parent); }
    bool isMyParents(const MyButton* item) const
    {
        for (const MyButton* parent : myParents) {
            if (parent == item)
                return true;
        }
        return false;
    }
    const std::vector<MyButton*>& getMyParents() const { return myParents; }
    bool isMyselfParent(const MyButton* item) const { return item == mySelfParent; }
    bool isSibling(const MyButton* item) const;

    // Touch state, written by the item's touch handlers.
    int getTouchDownState() const { return touchDownState; }
    int getTouchUpState() const { return touchUpState; }
    // A tap that went down and came up in place, not consumed yet.
    bool hasCompletedTap() const { return touchDownState == 1 && touchUpState == 1; }

    // The picture item behind this state, if it is one (every item of type 12).
    virtual MySprite* asMySprite() { return nullptr; }

    int getType() const override { return itemType; }
    void setType(int value) override { itemType = value; }
    virtual MyButton* getMySelfParent() const { return mySelfParent; }
    virtual void setMySelfParent(MyButton* parent) { mySelfParent = parent; }
    virtual std::string getFlag() const { return flag; }
    virtual void setFlag(std::string value) { flag = std::move(value); }
    virtual bool getIsNotPressed() const { return isNotPressed; }
    virtual void setIsNotPressed(bool value) { isNotPressed = value; }
    virtual bool getIsShowFocus() const { return isShowFocus; }
    virtual void setIsShowFocus(bool value) { isShowFocus = value; }
    virtual bool getIsTouch() const { return isTouch; }
    virtual void setIsTouch(bool value) { isTouch = value; }
    virtual bool getIsEnabled() const { return isEnabled; }
    virtual void setIsEnabled(bool value) { isEnabled = value; }
    virtual std::string getName() const { return name; }
    virtual void setName(std::string value) { name = std::move(value); }
    virtual TabType getTabType() const { return tabType; }
    virtual void setTabType(TabType value) { tabType = value; }
    virtual int getFocusType() const { return focusType; }
    virtual void setFocusType(int value) { focusType = value; }
    virtual int getZValue() const { return zValue; }
    virtual void setZValue(int value) { zValue = value; }

protected:
    // What the focus search reads of every candidate comes first, so that one
    // item costs it one cache line.
    stage::Rect pressedRect;
    int itemType = -1;
    int zValue = 0;
    TabType tabType = TAB_NONE;
    bool isEnabled = true;
    bool select = false;
    // The item's remote picture is on its way (kept here for the search; the
    // picture item sets and clears it).
    bool isWaitingImage = false;
    MyButton* mySelfParent = nullptr;
    std::vector<MyButton*> myParents;

    int touchDownState = -1;
    int touchUpState = -1;
    stage::Vec2 touchDownPoint;
    stage::Vec2 touchUpPoint;
    bool pressed = false;
    int changeFlag = 0;
    std::string flag;
    bool isNotPressed = false;
    bool isShowFocus = true;
    bool isTouch = false;
    std::string name;
    int focusType = 0;

private:
    // The screen that lists this item, and where: setPressedRect keeps that
    // screen's copy of the rectangle current.
    Screen* focusScreen = nullptr;
    size_t focusIndex = 0;

    friend class Screen;
};
