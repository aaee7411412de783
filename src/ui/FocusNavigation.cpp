// The focus of a screen: which registered item holds it, where a direction key
// moves it (a weighted geometric search restricted by layers, parents and
// tabs), and the per-frame update that moves the frame and animates items.
//
// All geometry uses the items' pressed rectangles: world coordinates, y up,
// origins cut to integers, refreshed every frame by updataFocus.
//
// The search runs over every registered item on each key press. It walks a
// contiguous copy of the pressed rectangles (kept in step by setPressedRect)
// and reads an item's own fields, directly rather than through its virtual
// accessors, only when its rectangle would make it the best so far. An item
// is listed by one screen at a time.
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

#include <algorithm>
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

// A floor for geometricWeight that asks for the exact value, negative ones too.
constexpr float kExactWeight = -std::numeric_limits<float>::infinity();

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

// The overlap of [a1, a2] and [b1, b2]; 0 when they only touch. Intervals are
// never reversed here (setPressedRect keeps sizes at 0 or more), so this is
// getChonghe without its branches.
inline int overlapOf(int a1, int a2, int b1, int b2) { return std::max(0, std::min(a2, b2) - std::max(a1, b1)); }

// Towards zero, as the conversion does (std::trunc is a library call on the
// baseline instruction set, and this runs several times per candidate). The
// pressed rectangles are kept finite and within range (setPressedRect), so the
// conversion is always defined.
inline int cut(float value) { return static_cast<int>(value); }

// overlap x factor / gap. A weight that cannot beat `floor` may come back as 0
// without its division; the margin leaves every close call to the division.
inline float inLineWeight(int overlap, bool preferred, int gap, float floor)
{
    if (gap == 0)
        return kTouchingWeight;
    const float scaled = float(overlap) * (preferred ? 2.0f : 1.0f);
    // A negative gap (the two overlap along the way) gives a negative weight,
    // which never wins.
    if (floor >= 0 && (gap < 0 || scaled < floor * float(gap) * 0.9999f))
        return 0;
    return scaled / float(gap);
}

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
    if (!button)
        return;
    // Listed twice, or still listed by another screen: those copies are
    // rebuilt before their next search.
    if (button->focusScreen == this)
        focusRectsDirty = true;
    else if (button->focusScreen)
        button->focusScreen->focusRectsDirty = true;
    canTouchPoints.push_back(button);
    focusRects.push_back(button->pressedRect);
    button->focusScreen = this;
    button->focusIndex = canTouchPoints.size() - 1;
}

void Screen::syncFocusRect(MyButton* button)
{
    const size_t index = button->focusIndex;
    if (!focusRectsDirty && index < canTouchPoints.size() && canTouchPoints[index] == button &&
        focusRects.size() == canTouchPoints.size())
        focusRects[index] = button->pressedRect;
    else
        focusRectsDirty = true;
}

void Screen::eraseFocusEntry(size_t index)
{
    MyButton* button = canTouchPoints[index];
    canTouchPoints.erase(canTouchPoints.begin() + long(index));
    if (focusRects.size() > index)
        focusRects.erase(focusRects.begin() + long(index));
    if (button->focusScreen == this && button->focusIndex == index)
        button->focusScreen = nullptr;
    for (size_t i = index; i < canTouchPoints.size(); ++i) {
        if (canTouchPoints[i]->focusScreen == this)
            canTouchPoints[i]->focusIndex = i;
    }
    if (focusRects.size() != canTouchPoints.size())
        focusRectsDirty = true;
}

void Screen::forgetFocusItem(MyButton* button)
{
    for (size_t i = canTouchPoints.size(); i-- > 0;) {
        if (canTouchPoints[i] == button)
            eraseFocusEntry(i);
    }
    if (button->focusScreen == this)
        button->focusScreen = nullptr;
}

void Screen::rebuildFocusRects()
{
    focusRects.resize(canTouchPoints.size());
    bool duplicates = false;
    for (MyButton* button : canTouchPoints) {
        if (button->focusScreen == this)
            button->focusIndex = canTouchPoints.size();  // not placed yet in this pass
    }
    for (size_t i = 0; i < canTouchPoints.size(); ++i) {
        MyButton* button = canTouchPoints[i];
        focusRects[i] = button->pressedRect;
        if (button->focusScreen == this && button->focusIndex < canTouchPoints.size())
            duplicates = true;
        else if (button->focusScreen && button->focusScreen != this)
            button->focusScreen->focusRectsDirty = true;
        button->focusScreen = this;
        button->focusIndex = i;
    }
    // With an item listed twice only one entry follows it; keep checking.
    focusRectsDirty = duplicates;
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
    if (hasPressedFocusBuf() && needSaveDefaultFocas) {
        noteDefaultFocusRequest(button);
        return;
    }
    // A focus the screen only fell back to gives way to the one it asks for
    // (two selected items would leave the frame on one and the keys on the other).
    if (fallbackFocused && fallbackFocused != button && fallbackFocused == getFocusButton())
        fallbackFocused->setSelect(false);
    fallbackFocused = nullptr;
    button->setSelect(true);
}

bool Screen::hasPressedFocusBuf() const
{
    if (pressedFocusBuf != stage::Rect::zero())
        return true;
    return isHasDeafultFoucs;
}

void Screen::dropUnmatchedFocusRecord()
{
    if (pressedFocusBuf != stage::Rect::zero())
        pressedFocusBuf = stage::Rect::zero();
}

int Screen::getChonghe(int a1, int a2, int b1, int b2)
{
    if (b1 < a1)
        return b2 < a1 ? 0 : std::min(a2, b2) - a1;
    return b1 >= a2 ? 0 : std::min(a2, b2) - b1;
}

float Screen::getNearQuanzhi(MyButton* current, MyButton* candidate, int direction, bool anyLayer)
{
    if (!current || !candidate)
        return 0;
    const CurrentEdges a(current->pressedRect);
    switch (direction) {
    case DIRECTION_UP:
        return weighToward<DIRECTION_UP>(a, current, candidate, anyLayer);
    case DIRECTION_DOWN:
        return weighToward<DIRECTION_DOWN>(a, current, candidate, anyLayer);
    case DIRECTION_LEFT:
        return weighToward<DIRECTION_LEFT>(a, current, candidate, anyLayer);
    case DIRECTION_RIGHT:
        return weighToward<DIRECTION_RIGHT>(a, current, candidate, anyLayer);
    default:
        return 0;
    }
}

template <int Direction>
inline bool Screen::rulesAllow(const MyButton* current, const MyButton* candidate, bool anyLayer)
{
    constexpr bool horizontal = Direction == DIRECTION_LEFT || Direction == DIRECTION_RIGHT;

    // Between an item and its parent the parent's tab type decides which
    // directions connect them.
    int tabType = MyButton::TAB_NONE;
    if (candidate->isMyParents(current) || candidate->mySelfParent == current)
        tabType = current->tabType;
    else if (current->isMyParents(candidate) || current->mySelfParent == candidate)
        tabType = candidate->tabType;
    if (tabType == (horizontal ? MyButton::TAB_VERTICAL_ONLY : MyButton::TAB_HORIZONTAL_ONLY))
        return false;

    if (!anyLayer) {
        if (current->zValue != -1 && current->zValue != candidate->zValue)
            return false;
        if (current->isMyParents(candidate))
            return false;
    }

    return true;
}

template <int Direction>
inline float Screen::geometricWeight(const CurrentEdges& a, const stage::Rect& candidateRect, float floor)
{
    const Edges b(candidateRect);
    // Ahead and overlapping: in line, weighted by overlap and nearness.
    if constexpr (Direction == DIRECTION_UP || Direction == DIRECTION_DOWN) {
        const bool ahead = Direction == DIRECTION_UP ? b.midY > a.midY : b.midY < a.midY;
        if (ahead) {
            const int overlap = overlapOf(a.cutLeft, a.cutRight, cut(b.left), cut(b.right));
            if (overlap != 0) {
                const int gap = Direction == DIRECTION_UP ? cut(b.bottom - a.top) : cut(a.bottom - b.top);
                return inLineWeight(overlap, a.midX >= b.midX, gap, floor);
            }
        }
        // Otherwise the fallback: clearly further that way, weighted by distance.
        const bool further = Direction == DIRECTION_UP ? b.top - a.top > 5 : a.bottom - b.bottom > 5;
        if (!further || !(std::fabs(b.midY - a.midY) > 2))
            return 0;
    } else {
        const bool ahead = Direction == DIRECTION_LEFT ? b.right < a.left : b.midX > a.midX;
        if (ahead) {
            const int overlap = overlapOf(a.cutBottom, a.cutTop, cut(b.bottom), cut(b.top));
            if (overlap != 0) {
                const int gap = Direction == DIRECTION_LEFT ? cut(a.left - b.right) : cut(b.left - a.right);
                return inLineWeight(overlap, a.midY <= b.midY, gap, floor);
            }
        }
        const bool further = Direction == DIRECTION_LEFT ? a.left - b.left > 5 : b.right - a.right > 5;
        if (!further || !(std::fabs(b.midX - a.midX) > 2))
            return 0;
    }
    // The fallback weighs 0.5 at most (the centres lie more than 2 apart).
    if (floor >= 0.5f)
        return 0;
    const int distance = cut(std::fabs(a.midX - b.midX) + std::fabs(a.midY - b.midY));
    if (floor > 0 && float(distance) * floor > 1.0001f)
        return 0;
    return 1.0f / float(distance);
}

template <int Direction>
inline float Screen::weighToward(const CurrentEdges& a, const MyButton* current, const MyButton* candidate, bool anyLayer)
{
    if (!rulesAllow<Direction>(current, candidate, anyLayer))
        return 0;
    return geometricWeight<Direction>(a, candidate->pressedRect, kExactWeight);
}

bool Screen::isFocusCandidate(const MyButton* button, const MyButton* current)
{
    if (button == current || button->itemType != MyButton::kSpriteType || !button->isEnabled)
        return false;
    // Only an item still waiting for its picture needs a closer look.
    if (!button->isWaitingImage)
        return true;
    MySprite* sprite = const_cast<MyButton*>(button)->asMySprite();
    return !(sprite && sprite->isAwaitingLayout());
}

template <int Direction>
MyButton* Screen::searchToward(MyButton* current)
{
    if (focusRectsDirty || focusRects.size() != canTouchPoints.size())
        rebuildFocusRects();
    const CurrentEdges a(current->pressedRect);
    const size_t count = canTouchPoints.size();
    const stage::Rect* rects = focusRects.data();

    // First pass: the item's own layer. Ties keep the earlier item. An item's
    // own state is looked at only when its rectangle would make it the best.
    float best = 0;
    MyButton* chosen = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const float weight = geometricWeight<Direction>(a, rects[i], best);
        if (!(weight > best))
            continue;
        MyButton* button = canTouchPoints[i];
        if (!isFocusCandidate(button, current) || !rulesAllow<Direction>(current, button, false))
            continue;
        best = weight;
        chosen = button;
    }
    if (best != 0)
        return chosen;

    // Second pass, over every layer: only to learn whether anything lies in
    // that direction. The focus leaves a layer through its self parent.
    MyButton* selfParent = current->mySelfParent;
    MyButton* grandparent = nullptr;
    if (noOneFather && Direction == DIRECTION_UP && selfParent)
        grandparent = selfParent->mySelfParent;
    best = 0;
    for (size_t i = 0; i < count; ++i) {
        MyButton* button = canTouchPoints[i];
        if (grandparent && button == grandparent && isFocusCandidate(button, current))
            return grandparent;
        const float weight = geometricWeight<Direction>(a, rects[i], best);
        if (weight > best && isFocusCandidate(button, current) && rulesAllow<Direction>(current, button, true))
            best = weight;
    }
    if (best == 0 || !selfParent)
        return current;
    // A disabled self parent cannot take the focus; moving to it would leave
    // the screen without any.
    if (!selfParent->isEnabled)
        return current;
    if (weighToward<Direction>(a, current, selfParent, true) == 0)
        return current;
    return selfParent;
}

MyButton* Screen::getNearBotton(MyButton* current, int direction)
{
    if (!current || current->itemType != MyButton::kSpriteType)
        return current;
    switch (direction) {
    case DIRECTION_UP:
        return searchToward<DIRECTION_UP>(current);
    case DIRECTION_DOWN:
        return searchToward<DIRECTION_DOWN>(current);
    case DIRECTION_LEFT:
        return searchToward<DIRECTION_LEFT>(current);
    case DIRECTION_RIGHT:
        return searchToward<DIRECTION_RIGHT>(current);
    default:
        return current;
    }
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
    ++userFocusMoves;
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
