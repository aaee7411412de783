#include "ui/Screen.h"

#include "app/Globe.h"
#include "app/Trace.h"
#include "net/NetHander.h"
#include "screens/home/ErrorHintScreen.h"
#include "ui/MyPageView.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/RequestGate.h"

#include "stage/ClippingNode.h"
#include "stage/DrawNode.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"

#include <algorithm>

unsigned Screen::s_keyIntervalTime = 0;

namespace {

// Keys closer than this to the last accepted key are dropped (auto-repeat too).
constexpr unsigned kKeyIntervalMs = 100;

// The bounding box of a node in world space.
stage::Rect worldBoundingBox(const stage::Node* node)
{
    stage::Rect box = node->getBoundingBox();
    const stage::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().apply(box) : box;
}

}  // namespace

Screen::Screen() = default;

Screen::Screen(SCREEN_ID id) : screenId(id) { takeOverRecordedState(); }

Screen::~Screen()
{
    // A subclass that forgot its clear() must not leave an open NetHander
    // behind: a late answer would reach a destroyed screen.
    Screen::clear();
    // The items outlive this body (they are children, released after it).
    unlinkFocusItems();
    for (RequestGate* gate : requestGates)
        gate->forgetOwner();
}

void Screen::unlinkFocusItems()
{
    for (MyButton* button : canTouchPoints) {
        if (button->focusScreen == this)
            button->focusScreen = nullptr;
    }
}

bool Screen::init()
{
    if (!stage::Layer::init())
        return false;

    stage::RefPtr<NetHander> hander = NetHander::create();
    if (!hander)
        return false;
    hander->setCallBack(&answerEntry);
    netHander = hander.get();
    stage::Layer::addChild(hander.get());

    stage::RefPtr<stage::DrawNode> stencil = stage::DrawNode::create();
    stage::RefPtr<stage::ClippingNode> clipping = stage::ClippingNode::create(stencil.get());
    if (!stencil || !clipping)
        return false;
    stencilNode = stencil.get();
    focusClipping = clipping.get();
    stage::Layer::addChild(clipping.get(), 150);
    resetFocusLayout();

    stage::RefPtr<stage::NineSliceSprite> frame =
        stage::NineSliceSprite::create("public/foucs.png", stage::Rect(40, 40, 342, 342));
    if (!frame) {
        // Without its picture the frame still exists, so the focus logic and
        // the screen work; nothing is drawn for it.
        frame = stage::NineSliceSprite::create();
        if (!frame)
            return false;
    }
    frame->setPosition(-1000, -1000);
    frame->setVisible(false);
    frame->setTag(0);
    focus = frame.get();
    focusClipping->addChild(frame.get());
    return true;
}

// Leaving and input hooks.

void Screen::clear()
{
    if (netHander)
        netHander->close();
}

void Screen::back() {}

void Screen::upKeyPressed() { moveFocus(DIRECTION_UP); }

void Screen::downKeyPressed() { moveFocus(DIRECTION_DOWN); }

void Screen::leftKeyPressed() { moveFocus(DIRECTION_LEFT); }

void Screen::rightKeyPressed() { moveFocus(DIRECTION_RIGHT); }

void Screen::enterKeyPressed()
{
    if (MyButton* button = getFocusButton())
        button->setPressed();
}

void Screen::backKeyPressed() { back(); }

void Screen::numberKeyPressed(stage::KeyCode keyCode) { (void)keyCode; }

void Screen::setVideoVisible(bool visible) { (void)visible; }

void Screen::setScreenEnabled(bool enabled) { setVideoVisible(enabled); }

void Screen::call(const std::string& data, const std::string& tag)
{
    (void)tag;
    if (!data.empty())
        return;
    openErrorHint(300);
}

void Screen::deliverAnswer(const std::string& data, const std::string& tag)
{
    // The call may leave the screen (back) and drop the last reference.
    stage::RefPtr<Screen> keep(this);
    // Index loops: a gate may send its waiting request, and call may add or
    // drop gates.
    for (size_t i = 0; i < requestGates.size(); ++i)
        requestGates[i]->answerArrived(tag, !data.empty());
    call(data, tag);
    for (size_t i = 0; i < requestGates.size(); ++i)
        requestGates[i]->answerHandled();
}

void Screen::forgetRequestGate(RequestGate* gate)
{
    requestGates.erase(std::remove(requestGates.begin(), requestGates.end(), gate), requestGates.end());
}

void Screen::openErrorHint(int z)
{
    // Two requests failing together must not stack two dialogs: the user
    // would have to confirm the same reload twice.
    for (stage::Node* child : getChildren()) {
        auto* dialog = dynamic_cast<Screen*>(child);
        if (dialog && dialog->getScreenId() == ERROR_HINT_SCREEN)
            return;
    }
    stage::RefPtr<ErrorHintScreen> dialog = stage::make<ErrorHintScreen>();
    if (!dialog->init()) {
        stage::log("Screen: the network-error dialog could not be built");
        return;
    }
    addScreen(dialog.get(), z);
}

void Screen::updateOnce() {}

void Screen::updateScrollViewPos()
{
    if (!recordedList)
        return;
    // A scroll still running would be recorded half-way by the next frame.
    recordedList->stopInnerAllAction();
    scrollViewPos = recordedList->getInnerPosition();
}

void Screen::setRecordedList(MyScrollView* list) { recordedList = list; }

void Screen::selectButton(MySprite* sprite) { (void)sprite; }

void Screen::unSelectButton(MySprite* sprite) { (void)sprite; }

void Screen::leftNoButton(MyButton* button) { (void)button; }

void Screen::rightNoButton(MyButton* button) { (void)button; }

MySprite* Screen::getTouchNode() const { return touchNode.get(); }

void Screen::setTouchNode(MySprite* value) { touchNode = value; }

// Engine hooks.

void Screen::update(float dt)
{
    updateDownLoad();
    updataFocus();
    keepAFocus(dt);
    updateJavaAction();
    // A video item that resumes after the return to the foreground consumes
    // the flag before this runs; it never outlives one frame.
    MyVideoPlayer::s_isUpdateVideo = false;
}

void Screen::onEnterTransitionDidFinish()
{
    stage::Layer::onEnterTransitionDidFinish();
    if (dynamic_cast<stage::Scene*>(getParent()))
        Trace::screen(getScreenId(), typeid(*this));
    // A dialog may have been laid over the screen while it was still coming
    // in; it stays frozen until the dialog gives the input back.
    if (frozen)
        return;
    scheduleUpdate();
    setKeyboardEnabled(true);
    setTouchEnabled(true);
}

void Screen::onExitTransitionDidStart()
{
    stage::Layer::onExitTransitionDidStart();
    unscheduleUpdate();
    setKeyboardEnabled(false);
    setTouchEnabled(false);
}

void Screen::onKeyPressed(stage::KeyCode code)
{
    // Host time in unsigned 32-bit arithmetic, so a clock that wraps still
    // lets keys through.
    unsigned now = static_cast<unsigned>(Globe::getCurrentTime());
    if (now - s_keyIntervalTime < kKeyIntervalMs) {
        Trace::key(code, false);
        return;
    }
    Trace::key(code, true);
    s_keyIntervalTime = static_cast<unsigned>(Globe::getCurrentTime());

    switch (code) {
    case stage::KeyCode::Back:
        backKeyPressed();
        break;
    case stage::KeyCode::Left:
    case stage::KeyCode::DpadLeft:
        leftKeyPressed();
        break;
    case stage::KeyCode::Right:
    case stage::KeyCode::DpadRight:
        rightKeyPressed();
        break;
    case stage::KeyCode::Up:
    case stage::KeyCode::DpadUp:
        upKeyPressed();
        break;
    case stage::KeyCode::Down:
    case stage::KeyCode::DpadDown:
        downKeyPressed();
        break;
    case stage::KeyCode::DpadCenter:
    case stage::KeyCode::Enter:
        enterKeyPressed();
        break;
    default:
        if (stage::isDigitKey(code))
            numberKeyPressed(code);
        break;
    }
}

void Screen::onKeyReleased(stage::KeyCode code) { (void)code; }

bool Screen::onTouchBegan(const stage::Touch& touch)
{
    stage::Vec2 point = convertToNodeSpace(touch.getLocation());
    // Every item under the finger is pressed; the last one hit gets the release.
    for (size_t i = 0; i < canTouchPoints.size(); ++i) {
        MySprite* sprite = canTouchPoints[i]->asMySprite();
        if (!sprite)
            continue;
        // An item scrolled out of its list cannot be tapped.
        if (MyScrollView* container = sprite->getFather()) {
            if (!worldBoundingBox(container).containsPoint(point))
                continue;
        }
        if (sprite->getPressedRect().containsPoint(point)) {
            touchNode = sprite;
            sprite->pressedAcion(point);
        }
    }
    forwardTouch(stage::TouchPhase::Began, touch);
    return true;
}

void Screen::onTouchMoved(const stage::Touch& touch) { forwardTouch(stage::TouchPhase::Moved, touch); }

void Screen::onTouchEnded(const stage::Touch& touch)
{
    stage::Vec2 point = convertToNodeSpace(touch.getLocation());
    if (stage::RefPtr<MySprite> sprite = touchNode) {
        touchNode = nullptr;
        sprite->releasedAcion(point);
    }
    forwardTouch(stage::TouchPhase::Ended, touch);
    if (backSprite && backSprite->getBoundingBox().containsPoint(point))
        back();
}

void Screen::onTouchCancelled(const stage::Touch& touch)
{
    if (stage::RefPtr<MySprite> sprite = touchNode) {
        touchNode = nullptr;
        sprite->cancelTouch();
    }
    forwardTouch(stage::TouchPhase::Cancelled, touch);
}

void Screen::forwardTouch(stage::TouchPhase phase, const stage::Touch& touch)
{
    // A copy: a follower's handler may end the paging and drop itself.
    std::vector<stage::RefPtr<MyPageView>> followers = touchFollowers;
    for (const stage::RefPtr<MyPageView>& follower : followers) {
        if (!follower->isTouchEnabled() || !follower->isRunning())
            continue;
        switch (phase) {
        case stage::TouchPhase::Began:
            follower->onTouchBegan(touch);
            break;
        case stage::TouchPhase::Moved:
            follower->onTouchMoved(touch);
            break;
        case stage::TouchPhase::Ended:
            follower->onTouchEnded(touch);
            break;
        case stage::TouchPhase::Cancelled:
            follower->onTouchCancelled(touch);
            break;
        }
    }
}

// Decorations.

void Screen::addLayerColor()
{
    stage::RefPtr<stage::LayerColor> dim = stage::LayerColor::create(stage::Color4B(0, 0, 0, 178));
    if (dim)
        stage::Layer::addChild(dim.get());
}

void Screen::addBackSprite()
{
    stage::RefPtr<stage::Sprite> sprite = stage::Sprite::create("public/back.png");
    if (!sprite)
        return;
    sprite->setAnchorPoint(stage::Vec2(1, 0));
    sprite->setPosition(1800, 60);
    stage::Layer::addChild(sprite.get(), 150);
    backSprite = sprite.get();
}

void Screen::addTilteName(const std::string& text, const stage::Color4B& colour, uint8_t opacity)
{
    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
        text, Globe::FONTNAME, 42, stage::Size(672, 42), stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    if (label) {
        label->setTextColor(colour);
        label->setOpacity(opacity);
        label->setBold(true);
        label->setAnchorPoint(stage::Vec2(0, 0.5f));
        label->setPosition(167, 959);
        stage::Layer::addChild(label.get(), 150);
        titleNameLabel = label.get();
    }
    stage::RefPtr<stage::Sprite> underlay = stage::Sprite::create("public/a005_img_tab.png");
    if (underlay) {
        underlay->setPosition(356, 931);
        stage::Layer::addChild(underlay.get(), 150);
    }
}

// Children.

void Screen::addChild(MySprite* sprite)
{
    if (!sprite)
        return;
    stage::Layer::addChild(sprite);
    addMySprite(sprite);
}

void Screen::addChild(MySprite* sprite, int z)
{
    if (!sprite)
        return;
    stage::Layer::addChild(sprite, z);
    sprite->setTempZOrder(z);
    addMySprite(sprite);
}

void Screen::addChild(MySprite* sprite, int z, int tag)
{
    if (!sprite)
        return;
    stage::Layer::addChild(sprite, z, tag);
    sprite->setTempZOrder(z);
    addMySprite(sprite);
}

void Screen::addChildNoButton(MySprite* sprite, int z)
{
    if (!sprite)
        return;
    stage::Layer::addChild(sprite, z);
    sprite->setTempZOrder(z);
}

void Screen::removeMySprite(MySprite* sprite)
{
    if (!sprite)
        return;
    auto it = std::find(canTouchPoints.begin(), canTouchPoints.end(), static_cast<MyButton*>(sprite));
    if (it != canTouchPoints.end())
        eraseFocusEntry(size_t(it - canTouchPoints.begin()));
    if (touchNode.get() == sprite)
        touchNode = nullptr;
}

void Screen::removeChild(MySprite* sprite)
{
    if (!sprite)
        return;
    removeMySprite(sprite);
    stage::Layer::removeChild(sprite, stage::Cleanup::Yes);
}

void Screen::removeAllChildren(stage::Cleanup cleanup)
{
    unlinkFocusItems();
    canTouchPoints.clear();
    focusRects.clear();
    touchNode = nullptr;
    // The fixed parts go with the children; forget them rather than keep
    // pointers to freed nodes.
    if (netHander)
        netHander->close();
    netHander = nullptr;
    focus = nullptr;
    focusClipping = nullptr;
    stencilNode = nullptr;
    titleNameLabel = nullptr;
    backSprite = nullptr;
    recordedList = nullptr;
    stage::Layer::removeAllChildren(cleanup);
}

// Overlays.

MyButton* Screen::takePressedItem()
{
    for (MyButton* button : canTouchPoints) {
        if (button->isPress())
            return button;
    }
    return nullptr;
}

void Screen::addScreen(Screen* child) { addScreen(child, 200); }

void Screen::addScreen(Screen* child, int z)
{
    if (!child)
        return;
    if (!Globe::isTouchVersion && focus)
        focus->setOpacity(0);
    child->setFather(this);
    stage::Layer::addChild(child, z);
    Trace::dialog(child->getScreenId(), typeid(*child), true);
    setFrozen(true);
}

void Screen::removeScreen(Screen* child)
{
    if (!child)
        return;
    stage::RefPtr<Screen> keep(child);
    Trace::dialog(child->getScreenId(), typeid(*child), false);
    if (!Globe::isTouchVersion && focus)
        focus->setOpacity(255);
    setFrozen(false);
    stage::Layer::removeChild(child, stage::Cleanup::Yes);
}

void Screen::setFrozen(bool freeze)
{
    frozen = freeze;
    if (freeze) {
        unscheduleUpdate();
        setKeyboardEnabled(false);
        setTouchEnabled(false);
        setScreenEnabled(false);
    } else {
        scheduleUpdate();
        setTouchEnabled(true);
        setKeyboardEnabled(true);
        setScreenEnabled(true);
    }
}

void Screen::addTouchFollower(MyPageView* follower)
{
    if (!follower)
        return;
    for (const stage::RefPtr<MyPageView>& existing : touchFollowers) {
        if (existing.get() == follower)
            return;
    }
    touchFollowers.emplace_back(follower);
}

void Screen::removeTouchFollower(MyPageView* follower)
{
    touchFollowers.erase(std::remove_if(touchFollowers.begin(), touchFollowers.end(),
                                        [follower](const stage::RefPtr<MyPageView>& f) { return f.get() == follower; }),
                         touchFollowers.end());
}

void Screen::updateJavaAction() {}
