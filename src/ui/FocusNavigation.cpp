// The focus of a screen: which registered item holds it, where a direction key
// moves it (a weighted geometric search restricted by layers, parents and
// tabs), and the per-frame update that moves the frame and animates items.
//
// All geometry uses the items' pressed rectangles: world coordinates, y up,
// origins cut to integers, refreshed every frame by updataFocus.
//
// The search reads the items' fields directly rather than through their
// virtual accessors: it runs over every registered item on each key press.
#include "ui/Screen.h"

#include "app/Globe.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"

#include "stage/Action.h"
#include "stage/ClippingNode.h"
#include "stage/Color4F.h"
#include "stage/Director.h"
#include "stage/DrawNode.h"
#include "stage/NineSliceSprite.h"

#include <cmath>
#include <limits>

namespace {

// A restored focus goes to an item whose centre lies closer than this to the
// recorded one, in x and in y.
constexpr float kRestoreDistance = 20;

// The frame is this much larger than the item (31 units each side).
constexpr float kFrameMargin = 62;

// The weight of a candidate that touches the current item: it beats any other.
constexpr float kTouchingWeight = std::numeric_limits<float>::max();

struct FramePicture {
    const char* file;
    stage::Rect capInsets;
};

// Indexed by the item's focus type.
const FramePicture kFramePictures[] = {
    {"public/foucs.png", stage::Rect(40, 40, 342, 342)},   {"public/foucs01.png", stage::Rect(45, 45, 332, 332)},
    {"public/foucs02.png", stage::Rect(73, 73, 276, 276)}, {"public/foucs03.png", stage::Rect(62, 62, 298, 298)},
    {"public/foucs04.png", stage::Rect(56, 56, 310, 310)}, {"public/foucs05.png", stage::Rect(40, 40, 342, 342)},
    {"public/foucs06.png", stage::Rect(59, 59, 304, 304)}, {"public/foucs10.png", stage::Rect(116, 116, 190, 190)},
};
constexpr int kFramePictureCount = int(sizeof(kFramePictures) / sizeof(kFramePictures[0]));

// The edges of a pressed rectangle as the search sees them.
struct Edges {
    float left, right, top, bottom, midX, midY;
    explicit Edges(const stage::Rect& r)
    {
        midX = r.getMidX();
        midY = r.getMidY();
        left = midX - r.size.width / 2;
        right = midX + r.size.width / 2;
        top = midY + r.size.height / 2;
        bottom = midY - r.size.height / 2;
    }
};

int cut(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

void Screen::addMySprite(MySprite* sprite)
{
    if (!sprite)
        return;
    addCanTouchPoint(sprite);
    sprite->setPressedRect(sprite->getFactRect(), sprite->getParent());

    // A recorded focus goes to the first item that sits where the recorded one sat.
    if (pressedFocusBuf == stage::Rect::zero())
        return;
    const stage::Rect& rect = sprite->getPressedRect();
    if (rect.size != pressedFocusBuf.size)
        return;
    if (std::fabs(rect.getMidX() - pressedFocusBuf.getMidX()) >= kRestoreDistance ||
        std::fabs(rect.getMidY() - pressedFocusBuf.getMidY()) >= kRestoreDistance)
        return;
    pressedFocusBuf = stage::Rect::zero();
    isHasDeafultFoucs = true;
    for (MyButton* button : canTouchPoints)
        button->setSelect(false);
    sprite->setSelect(true);
}

void Screen::addCanTouchPoint(MyButton* button)
{
    if (button)
        canTouchPoints.push_back(button);
}

MyButton* Screen::getFocusButton() const
{
    for (MyButton* button : canTouchPoints) {
        if (button->select)
            return button;
    }
    return nullptr;
}

bool Screen::changeFocus(MyButton* button)
{
    if (!button || !button->getIsEnabled())
        return false;
    for (MyButton* other : canTouchPoints)
        other->setSelect(false);
    button->setSelect(true);
    return true;
}

void Screen::setFocus(MyButton* button)
{
    if (!button)
        return;
    if (hasPressedFocusBuf() && needSaveDefaultFocas)
        return;
    button->setSelect(true);
}

bool Screen::hasPressedFocusBuf() const
{
    if (pressedFocusBuf != stage::Rect::zero())
        return true;
    return isHasDeafultFoucs;
}

int Screen::getChonghe(int a1, int a2, int b1, int b2)
{
    if (b1 < a1)
        return b2 < a1 ? 0 : std::min(a2, b2) - a1;
    return b1 >= a2 ? 0 : std::min(a2, b2) - b1;
}

float Screen::getNearQuanzhi(MyButton* current, MyButton* candidate, int direction, bool anyLayer)
{
    const bool horizontal = direction == DIRECTION_LEFT || direction == DIRECTION_RIGHT;

    // Between an item and its parent the parent's tab type decides which
    // directions connect them.
    int tabType = MyButton::TAB_NONE;
    if (candidate->isMyParents(current) || candidate->mySelfParent == current)
        tabType = current->tabType;
    else if (current->isMyParents(candidate) || current->mySelfParent == candidate)
        tabType = candidate->tabType;
    if (tabType == MyButton::TAB_VERTICAL_ONLY && horizontal)
        return 0;
    if (tabType == MyButton::TAB_HORIZONTAL_ONLY && !horizontal)
        return 0;

    if (!anyLayer) {
        if (current->isMyParents(candidate))
            return 0;
        if (current->zValue != -1 && current->zValue != candidate->zValue)
            return 0;
    }

    const Edges a(current->pressedRect);
    const Edges b(candidate->pressedRect);
    int overlap = 0;
    bool ahead = false;
    int gap = 0;
    bool preferred = false;
    switch (direction) {
    case DIRECTION_UP:
        overlap = getChonghe(cut(a.left), cut(a.right), cut(b.left), cut(b.right));
        ahead = b.midY > a.midY;
        gap = cut(b.bottom - a.top);
        preferred = a.midX >= b.midX;
        break;
    case DIRECTION_DOWN:
        overlap = getChonghe(cut(a.left), cut(a.right), cut(b.left), cut(b.right));
        ahead = b.midY < a.midY;
        gap = cut(a.bottom - b.top);
        preferred = a.midX >= b.midX;
        break;
    case DIRECTION_LEFT:
        overlap = getChonghe(cut(a.bottom), cut(a.top), cut(b.bottom), cut(b.top));
        ahead = b.right < a.left;
        gap = cut(a.left - b.right);
        preferred = a.midY <= b.midY;
        break;
    case DIRECTION_RIGHT:
        overlap = getChonghe(cut(a.bottom), cut(a.top), cut(b.bottom), cut(b.top));
        ahead = b.midX > a.midX;
        gap = cut(b.left - a.right);
        preferred = a.midY <= b.midY;
        break;
    default:
        return 0;
    }

    if (overlap != 0 && ahead) {
        // In line and close weighs most; a negative gap (the two overlap along
        // the way) gives a negative weight, which never wins.
        if (gap == 0)
            return kTouchingWeight;
        return float(overlap) * (preferred ? 2.0f : 1.0f) / float(gap);
    }

    // Not in line: the candidate still counts, weakly, when it reaches
    // clearly further in the direction of travel.
    const float dx = std::fabs(b.midX - a.midX);
    const float dy = std::fabs(b.midY - a.midY);
    bool beyond = false;
    switch (direction) {
    case DIRECTION_UP:
        beyond = b.top - a.top > 5 && dy > 2;
        break;
    case DIRECTION_DOWN:
        beyond = a.bottom - b.bottom > 5 && dy > 2;
        break;
    case DIRECTION_LEFT:
        beyond = a.left - b.left > 5 && dx > 2;
        break;
    case DIRECTION_RIGHT:
        beyond = b.right - a.right > 5 && dx > 2;
        break;
    }
    if (!beyond)
        return 0;
    return 1.0f / float(cut(dx + dy));
}

MyButton* Screen::getNearBotton(MyButton* current, int direction)
{
    if (!current || current->itemType != MyButton::kSpriteType)
        return current;

    auto isCandidate = [current](MyButton* button) {
        if (button == current || button->itemType != MyButton::kSpriteType || !button->isEnabled)
            return false;
        MySprite* sprite = button->asMySprite();
        return !(sprite && sprite->isAwaitingLayout());
    };

    // First pass: the item's own layer. Ties keep the earlier item.
    float best = 0;
    MyButton* chosen = nullptr;
    for (MyButton* button : canTouchPoints) {
        if (!isCandidate(button))
            continue;
        float weight = getNearQuanzhi(current, button, direction, false);
        if (weight > best) {
            best = weight;
            chosen = button;
        }
    }
    if (best != 0)
        return chosen;

    // Second pass, over every layer: only to learn whether anything lies in
    // that direction. The focus leaves a layer through its self parent.
    MyButton* selfParent = current->mySelfParent;
    MyButton* grandparent = nullptr;
    if (noOneFather && direction == DIRECTION_UP && selfParent)
        grandparent = selfParent->mySelfParent;
    best = 0;
    for (MyButton* button : canTouchPoints) {
        if (!isCandidate(button))
            continue;
        if (grandparent && button == grandparent)
            return grandparent;
        float weight = getNearQuanzhi(current, button, direction, true);
        if (weight > best)
            best = weight;
    }
    if (best == 0 || !selfParent)
        return current;
    // A disabled self parent cannot take the focus; moving to it would leave
    // the screen without any.
    if (!selfParent->isEnabled)
        return current;
    if (getNearQuanzhi(current, selfParent, direction, true) == 0)
        return current;
    return selfParent;
}

void Screen::moveFocus(int direction)
{
    MyButton* current = getFocusButton();
    if (!current)
        return;
    MyButton* target = getNearBotton(current, direction);
    if (target == current) {
        if (direction == DIRECTION_LEFT)
            leftNoButton(current);
        else if (direction == DIRECTION_RIGHT)
            rightNoButton(current);
        return;
    }
    current->setSelect(false);
    target->setSelect(true);
}

void Screen::updataFocus()
{
    // A tap on a focus-activated item moves the focus to it; only the first
    // tapped item is looked at, other taps are the screen's to read.
    for (MyButton* button : canTouchPoints) {
        if (!button->hasCompletedTap())
            continue;
        if (button->isNotPressed) {
            button->reset();
            changeFocus(button);
        }
        break;
    }

    MyButton* focused = getFocusButton();
    MySprite* focusedSprite = focused ? focused->asMySprite() : nullptr;
    if (focus) {
        if (!focusedSprite) {
            focus->setVisible(false);
        } else {
            int type = focusedSprite->focusType;
            if (type != focus->getTag()) {
                focus->setTag(type);
                if (type >= 0 && type < kFramePictureCount)
                    focus->setPicture(kFramePictures[type].file, kFramePictures[type].capInsets);
            }
            stage::Vec2 world = focusedSprite->getPosition();
            if (stage::Node* parent = focusedSprite->getParent())
                world = parent->convertToWorldSpace(world);
            world = world + focusedSprite->focusOffset * focusedSprite->selectedScale;
            stage::Node* frameParent = focus->getParent();
            focus->setPosition(frameParent ? frameParent->convertToNodeSpace(world) : world);
        }
    }

    // Index loop: the select hooks of a screen may register or drop items.
    for (size_t i = 0; i < canTouchPoints.size(); ++i) {
        MyButton* button = canTouchPoints[i];
        if (button->itemType != MyButton::kSpriteType)
            continue;
        MySprite* sprite = button->asMySprite();
        if (!sprite)
            continue;
        sprite->setPressedRect(sprite->getFactRect(), sprite->getParent());

        if (button->changeFlag == 1) {
            const float scale = sprite->selectedScale;
            const float width = sprite->getPressedRect().size.width;
            const float height = sprite->getPressedRect().size.height;
            if (!hasSelectFocus) {
                // The first focus of a screen appears at once.
                hasSelectFocus = true;
                if (focus) {
                    if (!Globe::isTouchVersion)
                        focus->setVisible(true);
                    focus->setPreferredSize(stage::Size(width * scale + kFrameMargin, height * scale + kFrameMargin));
                }
                sprite->setScale(sprite->initScaleX * scale, sprite->initScaleY * scale);
            } else {
                if (focus) {
                    focus->stopAllActions();
                    focus->setPreferredSize(stage::Size(width + kFrameMargin, height + kFrameMargin));
                    focus->setScale(1.0f);
                    focus->runAction(Globe::createSelectedAction(0.2f, 1.0f, 1.0f, scale, scale));
                }
                sprite->runAction(Globe::createSelectedAction(0.2f, sprite->initScaleX, sprite->initScaleY,
                                                              sprite->initScaleX * scale, sprite->initScaleY * scale));
            }
            sprite->updateScrollView(this);
            sprite->setFocus(true);
            if (focus) {
                if (sprite->getIsShowFocus())
                    focus->runAction(Globe::createBreathingLightAction());
                if (!Globe::isTouchVersion)
                    focus->setVisible(sprite->getIsShowFocus());
            }
            selectButton(sprite);
        } else if (button->changeFlag == 2) {
            sprite->setFocus(false);
            sprite->runAction(Globe::createSelectedAction(0.2f, sprite->getScaleX(), sprite->getScaleY(),
                                                          sprite->initScaleX, sprite->initScaleY));
            unSelectButton(sprite);
        }
    }
    if (focus && Globe::isTouchVersion)
        focus->setVisible(false);
}

void Screen::resetFocusLayout()
{
    if (!stencilNode)
        return;
    const stage::Director& director = stage::Director::getInstance();
    stage::Vec2 origin = director.getVisibleOrigin();
    stage::Size size = director.getVisibleSize();
    stencilNode->clear();
    stencilNode->drawSolidRect(origin, origin + stage::Vec2(origin.x + size.width, origin.y + size.height),
                               stage::Color4F::white());
}

void Screen::setFocusShowRect(MyScrollView* container)
{
    if (!stencilNode || !container)
        return;
    stage::Vec2 origin = container->getBoundingBox().origin;
    if (stage::Node* parent = container->getParent())
        origin = parent->convertToWorldSpace(origin);
    if (focusClipping)
        origin = focusClipping->convertToNodeSpace(origin);
    stage::Size size = container->getContentSize();
    stencilNode->clear();
    stencilNode->drawSolidRect(origin, origin + stage::Vec2(size.width, size.height), stage::Color4F::white());
}
