// Screen: the base of every full screen and every dialog.
//
// The framework polls. A key or a tap never calls screen logic: it moves the
// focus or marks an item pressed, and each screen's per-frame update (after
// Screen::update) acts on the first registered item that reports a press.
// Answers of the screen's NetHander arrive as call(data, tag).
//
// The focus search and focus update live in FocusNavigation.cpp, the picture
// hand-over in RemoteImage.cpp, the remembered state in ScreenRecord.cpp.
//
// Threads: everything here runs on the user-interface thread, except that the
// download workers mark records of vecDownLoadRes finished; that list is only
// touched under DownloadResTemplate::listMutex().
#pragma once

#include "download/DownloadResTemplate.h"
#include "net/Callback.h"
#include "ui/HostActionReceiver.h"
#include "ui/ScreenId.h"

#include "stage/Layer.h"

#include <map>
#include <string>
#include <vector>

class MyButton;
class MyPageView;
class MyScrollView;
class MySprite;
class NetHander;
class RequestGate;

namespace stage {
class ClippingNode;
class DrawNode;
class Label;
class NineSliceSprite;
class Sprite;
}  // namespace stage

class Screen : public stage::Layer, public Callback, public HostActionReceiver {
public:
    // Directions of the focus search.
    enum Direction { DIRECTION_UP = 0, DIRECTION_DOWN = 1, DIRECTION_LEFT = 2, DIRECTION_RIGHT = 3 };

    Screen();
    ~Screen() override;

    // The creation step: the NetHander, the clipped focus frame. Subclasses
    // call it first and stop when it fails.
    bool init() override;

    // Leaving and input hooks.
    virtual void clear();
    virtual void back();
    virtual void upKeyPressed();
    virtual void downKeyPressed();
    virtual void leftKeyPressed();
    virtual void rightKeyPressed();
    virtual void enterKeyPressed();
    virtual void backKeyPressed();
    virtual void numberKeyPressed(stage::KeyCode keyCode);
    virtual void setVideoVisible(bool visible);
    virtual void setScreenEnabled(bool enabled);
    // An empty answer (a failed request) opens the network-error dialog.
    void call(const std::string& data, const std::string& tag) override;
    // The way in of every answer of this screen's NetHander: the screen's
    // request gates for the tag open first (RequestGate.h), then call runs.
    // A test that plays an answer to a screen with gates calls this.
    void deliverAnswer(const std::string& data, const std::string& tag);
    virtual void updateOnce();
    // Copies the scroll position to keep into scrollViewPos: by default the
    // list named by setRecordedList, if any.
    virtual void updateScrollViewPos();
    virtual void selectButton(MySprite* sprite);
    virtual void unSelectButton(MySprite* sprite);
    virtual void leftNoButton(MyButton* button);
    virtual void rightNoButton(MyButton* button);

    virtual Screen* getFather() const { return father; }
    virtual void setFather(Screen* value) { father = value; }
    virtual int getScreenId() const { return screenId; }
    virtual void setScreenId(int value) { screenId = value; }
    virtual bool getNeedSaveDefaultFocas() const { return needSaveDefaultFocas; }
    virtual void setNeedSaveDefaultFocas(bool value) { needSaveDefaultFocas = value; }
    virtual bool getHasSelectFocus() const { return hasSelectFocus; }
    virtual void setHasSelectFocus(bool value) { hasSelectFocus = value; }
    virtual stage::NineSliceSprite* getFocus() const { return focus; }
    virtual void setFocus(stage::NineSliceSprite* frame) { focus = frame; }
    virtual NetHander* getNetHander() const { return netHander; }
    virtual void setNetHander(NetHander* value) { netHander = value; }
    virtual stage::ClippingNode* getFocusClipping() const { return focusClipping; }
    virtual void setFocusClipping(stage::ClippingNode* value) { focusClipping = value; }
    virtual stage::DrawNode* getStencilNode() const { return stencilNode; }
    virtual void setStencilNode(stage::DrawNode* value) { stencilNode = value; }
    virtual MySprite* getTouchNode() const;
    virtual void setTouchNode(MySprite* value);
    virtual bool getNoOneFather() const { return noOneFather; }
    virtual void setNoOneFather(bool value) { noOneFather = value; }
    virtual stage::Label* getTitleNameLabel() const { return titleNameLabel; }
    virtual void setTitleNameLabel(stage::Label* value) { titleNameLabel = value; }
    virtual stage::Vec2 getScrollViewPos() const { return scrollViewPos; }
    virtual void setScrollViewPos(stage::Vec2 value) { scrollViewPos = value; }
    virtual bool getIsHasDeafultFoucs() const { return isHasDeafultFoucs; }
    virtual void setIsHasDeafultFoucs(bool value) { isHasDeafultFoucs = value; }
    // The list whose position this screen keeps when it opens a child
    // (updateScrollViewPos), and gets back on its return (RecordList).
    void setRecordedList(MyScrollView* list);
    MyScrollView* getRecordedList() const { return recordedList.get(); }

    // Engine hooks.
    // The per-frame update of Screen: picture hand-over, focus, host action.
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onKeyPressed(stage::KeyCode code) override;
    void onKeyReleased(stage::KeyCode code) override;
    bool onTouchBegan(const stage::Touch& touch) override;
    void onTouchMoved(const stage::Touch& touch) override;
    void onTouchEnded(const stage::Touch& touch) override;
    void onTouchCancelled(const stage::Touch& touch) override;

    // Decorations.
    void addLayerColor();
    void addBackSprite();
    void addTilteName(const std::string& text, const stage::Color4B& colour, uint8_t opacity);
    stage::Sprite* getBackSprite() const { return backSprite; }

    // Children. The MySprite forms register the item for focus and touch.
    using stage::Layer::addChild;
    using stage::Layer::removeChild;
    void addChild(MySprite* sprite);
    void addChild(MySprite* sprite, int z);
    void addChild(MySprite* sprite, int z, int tag);
    void addChildNoButton(MySprite* sprite, int z);
    void removeMySprite(MySprite* sprite);
    void removeChild(MySprite* sprite);
    void removeAllChildren(stage::Cleanup cleanup = stage::Cleanup::Yes) override;
    const std::vector<MyButton*>& getCanTouchPoints() const { return canTouchPoints; }
    // The first registered item that reports a press, its press taken; null
    // when none does. A screen acts on one press a frame.
    MyButton* takePressedItem();

    // Overlays. addScreen lays a dialog over this screen, which stops taking
    // input; removeScreen is the dialog's way back: input returns here and the
    // dialog is removed.
    void addScreen(Screen* child);
    void addScreen(Screen* child, int z);
    void removeScreen(Screen* child);
    // The network-error dialog over this screen at z; at most one at a time.
    void openErrorHint(int z);
    // Layers that see every touch this screen gets, after its own dispatch
    // (the page view of a paged screen). Kept until the screen ends.
    void addTouchFollower(MyPageView* follower);
    void removeTouchFollower(MyPageView* follower);

    // Host actions: called every frame; nothing to do in this version.
    void updateJavaAction();

    // Focus (FocusNavigation.cpp).
    void addMySprite(MySprite* sprite);
    void addCanTouchPoint(MyButton* button);
    MyButton* getFocusButton() const;
    bool changeFocus(MyButton* button);
    // A default-focus request; ignored while a restored focus is pending or applied.
    void setFocus(MyButton* button);
    bool hasPressedFocusBuf() const;
    // How often the user has moved the focus with the keys on this screen: a
    // default focus asked for earlier does not take the focus back from
    // where the user has moved it since.
    unsigned getUserFocusMoves() const { return userFocusMoves; }
    // Gives up a recorded focus that no item has matched (the item is gone),
    // so the screen's own default focus is taken instead of none at all.
    void dropUnmatchedFocusRecord();
    // A default focus asked for but not given yet: ignored for a restored
    // focus, or waiting for the item's picture. The fallback prefers it.
    void noteDefaultFocusRequest(MyButton* button);

    // A screen that takes keys and has items to focus never stays without a
    // focused item: once nothing it waits for is in flight and it has gone
    // this long without one, it gives up a restored focus that matched no
    // item and focuses fallbackFocus(). The grace covers the home page's
    // 0.3 s page slide, at whose end a tab layer picks its first focus.
    static constexpr float kFocusGraceSeconds = 0.5f;
    // On unless the simulator's --no-focus-fallback turns it off, which
    // brings back the state the fall-back prevents, for the simulator's own
    // stuck-state check to be tested on. A product build never changes it.
    static bool s_focusFallback;
    // The item to focus then: by default the last default-focus request that
    // was not granted, if that item is still here and can take the focus,
    // else the first item in registration order that can.
    virtual MyButton* fallbackFocus();
    // Whether `button` can take the focus now: listed here, enabled, of the
    // focusable type, laid out and shown.
    bool canTakeFocus(MyButton* button) const;
    MyButton* getNearBotton(MyButton* current, int direction);
    float getNearQuanzhi(MyButton* current, MyButton* candidate, int direction, bool anyLayer);
    static int getChonghe(int a1, int a2, int b1, int b2);
    void updataFocus();
    void resetFocusLayout();
    void setFocusShowRect(MyScrollView* container);

    // The focus search's copy of the items' pressed rectangles, kept in step
    // by MyButton::setPressedRect and the registration operations.
    void syncFocusRect(MyButton* button);
    // Drops every entry of an item that is going away.
    void forgetFocusItem(MyButton* button);

    // Remembered state (ScreenRecord.cpp).
    void saveFocus();
    void recordScreenData();
    void clearScreenData();
    static void clearRecordById(SCREEN_ID id);
    static void clearAllRecordData();
    // The recorded rectangle handed in at construction (zero once matched).
    const stage::Rect& getPressedFocusBuf() const { return pressedFocusBuf; }

    // Remote pictures (RemoteImage.cpp).
    static DownloadResTemplate* getResDownTemplate(const std::string& key);
    static void updateDownLoad();
    static void clearDownLoadSprite(MySprite* sprite);

    static std::map<int, stage::Rect> s_recordFocusRect;
    static std::map<int, stage::Vec2> s_recordScrollViewPos;
    // The download records of the run; see DownloadResTemplate for its lock.
    static DownloadResTemplate::List& vecDownLoadRes;
    // Items waiting for a remote picture (not owned).
    static std::vector<MySprite*> vecDownLoadSprite;
    // Host time of the last accepted key, in milliseconds.
    static unsigned s_keyIntervalTime;

protected:
    // Sets the id and takes over what was remembered for it: the focus
    // rectangle and the scroll position.
    explicit Screen(SCREEN_ID id);
    void takeOverRecordedState();
    // Freezes or thaws this screen under a dialog.
    void setFrozen(bool freeze);
    // Shared by the four direction keys.
    void moveFocus(int direction);
    // The edges of a pressed rectangle as the focus search sees them.
    struct Edges {
        float left, right, top, bottom, midX, midY;
        explicit Edges(const stage::Rect& r)
            : left(r.getMidX() - r.size.width / 2), right(r.getMidX() + r.size.width / 2),
              top(r.getMidY() + r.size.height / 2), bottom(r.getMidY() - r.size.height / 2), midX(r.getMidX()),
              midY(r.getMidY())
        {
        }
    };
    // The moving item's edges, also cut towards zero as the overlap takes them.
    struct CurrentEdges : Edges {
        int cutLeft, cutRight, cutTop, cutBottom;
        explicit CurrentEdges(const stage::Rect& r)
            : Edges(r), cutLeft(int(left)), cutRight(int(right)), cutTop(int(top)), cutBottom(int(bottom))
        {
        }
    };
    // The search, one instance per direction; the current item's edges are
    // worked out once per search.
    template <int Direction>
    static float weighToward(const CurrentEdges& a, const MyButton* current, const MyButton* candidate, bool anyLayer);
    // The two halves of a weight: the relation rules (tabs, layers) and the geometry.
    template <int Direction>
    static bool rulesAllow(const MyButton* current, const MyButton* candidate, bool anyLayer);
    template <int Direction>
    static float geometricWeight(const CurrentEdges& a, const stage::Rect& candidateRect, float floor);
    template <int Direction>
    MyButton* searchToward(MyButton* current);
    static bool isFocusCandidate(const MyButton* button, const MyButton* current);
    // Part of the per-frame update (FocusKeeping.cpp).
    void keepAFocus(float dt);
    void forwardTouch(stage::TouchPhase phase, const stage::Touch& touch);

    // The registered items. Read it freely; change it only through
    // addMySprite, addCanTouchPoint, removeMySprite and removeAllChildren.
    std::vector<MyButton*> canTouchPoints;
    Screen* father = nullptr;
    int screenId = -1;
    bool needSaveDefaultFocas = true;
    bool hasSelectFocus = false;
    stage::NineSliceSprite* focus = nullptr;
    NetHander* netHander = nullptr;
    stage::ClippingNode* focusClipping = nullptr;
    stage::DrawNode* stencilNode = nullptr;
    // Held between touch-down and touch-up, so a tapped item that is removed
    // meanwhile is still safe to release.
    stage::RefPtr<MySprite> touchNode;
    bool noOneFather = false;
    stage::Label* titleNameLabel = nullptr;
    stage::Vec2 scrollViewPos;
    bool isHasDeafultFoucs = false;
    stage::Rect pressedFocusBuf;
    stage::Sprite* backSprite = nullptr;

private:
    friend class RequestGate;
    // The NetHander's receiver: it hands every answer to deliverAnswer.
    class AnswerEntry : public Callback {
    public:
        explicit AnswerEntry(Screen* screen) : screen(screen) {}
        void call(const std::string& data, const std::string& tag) override { screen->deliverAnswer(data, tag); }

    private:
        Screen* screen;
    };

    void eraseFocusEntry(size_t index);
    void unlinkFocusItems();
    void rebuildFocusRects();

    // focusRects[i] is canTouchPoints[i]->getPressedRect(): the search walks
    // this contiguous copy and looks at an item itself only when its
    // rectangle makes it the best so far.
    std::vector<stage::Rect> focusRects;
    // Set when the copy may be out of step (an item listed twice, or the list
    // changed behind the registration operations); the next search rebuilds it.
    bool focusRectsDirty = false;
    // True while a dialog lies over the screen.
    bool frozen = false;
    std::vector<stage::RefPtr<MyPageView>> touchFollowers;
    AnswerEntry answerEntry{this};
    // The gates of this screen (members of it, not owned here).
    std::vector<RequestGate*> requestGates;
    void forgetRequestGate(RequestGate* gate);
    stage::RefPtr<MyScrollView> recordedList;
    // How long the screen has been settled without a focused item.
    float focuslessSeconds = 0;
    // The default focus noted by noteDefaultFocusRequest, and the item the
    // fallback focused (a later default request replaces it). Compared, and
    // read only while listed in canTouchPoints.
    MyButton* pendingDefaultFocus = nullptr;
    MyButton* fallbackFocused = nullptr;
    unsigned userFocusMoves = 0;
};
