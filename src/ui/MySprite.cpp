#include "ui/MySprite.h"

#include "app/Globe.h"
#include "ui/MyScrollView.h"
#include "ui/Screen.h"

#include "stage/CallFunc.h"
#include "stage/Ease.h"
#include "stage/Image.h"
#include "stage/Scale.h"
#include "stage/Sequence.h"
#include "stage/Texture.h"

#include <cmath>

namespace {

// Touch-down and touch-up closer than this in x and in y make a tap.
constexpr float kTapDistance = 10;

// Raised z-order of an item under the finger or in focus.
constexpr int kRaisedZOrder = 200;

// Decorations and labels sit above the item's own picture.
constexpr int kLabelZOrder = 100;

// What an item shows for a picture that cannot be loaded: a plain panel in
// the dark blue of the screens' backgrounds, a little lighter, so that the
// item reads as a tile and its label stays legible.
const stage::Color4B kPlainColour(38, 58, 92, 255);

float ratio(float part, float whole) { return whole > 0 ? part / whole : 1.0f; }

}  // namespace

stage::RefPtr<MySprite> MySprite::create()
{
    stage::RefPtr<MySprite> sprite = stage::make<MySprite>();
    return sprite->init() ? sprite : nullptr;
}

stage::RefPtr<MySprite> MySprite::create(const std::string& file)
{
    stage::RefPtr<MySprite> sprite = stage::make<MySprite>();
    return sprite->initWithFile(file) ? sprite : nullptr;
}

stage::RefPtr<MySprite> MySprite::createOrBlank(const std::string& file, const stage::Size& blankSize)
{
    if (stage::RefPtr<MySprite> sprite = create(file))
        return sprite;
    return createPlain(blankSize);
}

stage::RefPtr<MySprite> MySprite::createPlain(const stage::Size& size)
{
    stage::RefPtr<MySprite> sprite = stage::make<MySprite>();
    return sprite->initPlain(size) ? sprite : nullptr;
}

MySprite::MySprite() { MyButton::init(kSpriteType); }

MySprite::~MySprite()
{
    // A destroyed item must not stay in the picture wait list, whoever forgot
    // to take it out.
    Screen::clearDownLoadSprite(this);
}

bool MySprite::init() { return stage::Sprite::init(); }

bool MySprite::initWithFile(const std::string& file) { return stage::Sprite::initWithFile(file); }

bool MySprite::initPlain(const stage::Size& size)
{
    if (!stage::Sprite::init())
        return false;
    // One small texture for every plain item of the run, stretched over each.
    static const stage::RefPtr<stage::Texture> plain = [] {
        stage::Image image;
        return image.initWithColor(4, 4, kPlainColour) ? stage::Texture::create(image)
                                                        : stage::RefPtr<stage::Texture>();
    }();
    if (plain) {
        setTexture(plain.get());
        setTextureRect(stage::Rect(0, 0, 4, 4));
    }
    setContentSize(size);
    return true;
}

// Geometry.

stage::Rect MySprite::getFactRect()
{
    if (factRect == stage::Rect::zero()) {
        stage::Rect box = getBoundingBox();
        stage::Size size = getContentSize();
        factRect = stage::Rect(box.getMidX() - size.width / 2, box.getMidY() - size.height / 2, size.width,
                               size.height);
    }
    return factRect;
}

void MySprite::setLoadImageSize(const stage::Size& size)
{
    stage::Vec2 position = getPosition();
    factRect = stage::Rect(position.x - size.width / 2, position.y - size.height / 2, size.width, size.height);
    stage::Size content = getContentSize();
    initScaleX = ratio(size.width, content.width);
    initScaleY = ratio(size.height, content.height);
    setScale(initScaleX, initScaleY);
}

void MySprite::setInitFactRect(const stage::Rect& rect)
{
    stage::Size content = getContentSize();
    initScaleX = ratio(rect.size.width, content.width);
    initScaleY = ratio(rect.size.height, content.height);
    factRect = rect;
}

void MySprite::setInitScale(float scale)
{
    initScaleX = scale;
    initScaleY = scale;
    setScale(scale);
}

void MySprite::changeCxzRect()
{
    stage::Rect box = getBoundingBox();
    stage::Size content = getContentSize();
    float width = content.width * initScaleX;
    float height = content.height * initScaleY;
    factRect = stage::Rect(box.getMidX() - width / 2, box.getMidY() - height / 2, width, height);
}

void MySprite::changeRect(const stage::Rect& rect)
{
    if (factRect.size.width != 0 && factRect.size.height != 0) {
        // The new picture is fitted into the old layout box.
        stage::Size content = getContentSize();
        initScaleX = ratio(factRect.size.width, content.width);
        initScaleY = ratio(factRect.size.height, content.height);
        stage::Vec2 position = getPosition();
        factRect = stage::Rect(position.x - rect.size.width / 2 * initScaleX,
                               position.y - rect.size.height / 2 * initScaleY, rect.size.width * initScaleX,
                               rect.size.height * initScaleY);
    }
    if (downMergeImg)
        layoutDownImage();
    // What was hidden while the picture was on its way shows now; the state
    // decorations keep the visibility their state gives them.
    for (stage::Node* child : getChildren()) {
        if (child == selectedImg || child == currentImg || child == forbiddenImg)
            continue;
        child->setVisible(true);
    }
}

// Touch.

void MySprite::pressedAcion(const stage::Vec2& point)
{
    touchDownState = 1;
    touchDownPoint = point;
    stage::RefPtr<stage::Scale> grow =
        stage::Scale::to(0.05f, selectedScale * initScaleX, selectedScale * initScaleY);
    runAction(stage::Ease::elasticIn(grow.get(), 0.3f));
    // An item already raised (it holds the focus) keeps its real z-order.
    if (getLocalZOrder() != kRaisedZOrder)
        tempZOrder = getLocalZOrder();
    setLocalZOrder(kRaisedZOrder);
}

void MySprite::releasedAcion(const stage::Vec2& point)
{
    stopAllActions();
    touchUpPoint = point;
    stage::RefPtr<stage::Scale> shrink = stage::Scale::to(0.05f, initScaleX, initScaleY);
    // The tap counts only once the release animation is over.
    stage::RefPtr<stage::CallFunc> judge = stage::CallFunc::create([this] {
        if (std::fabs(touchDownPoint.x - touchUpPoint.x) < kTapDistance &&
            std::fabs(touchDownPoint.y - touchUpPoint.y) < kTapDistance)
            touchUpState = 1;
    });
    runAction(stage::Sequence::create({stage::Ease::elasticOut(shrink.get(), 0.3f), judge}));
    setLocalZOrder(tempZOrder);
}

void MySprite::cancelTouch()
{
    stopAllActions();
    touchDownState = -1;
    touchUpState = -1;
    setScale(initScaleX, initScaleY);
    setLocalZOrder(tempZOrder);
}

// Focus.

void MySprite::setFocus(bool on)
{
    if (on) {
        if (isEnabledSelectedImg && selectedImg)
            selectedImg->setVisible(true);
        if (isNotPressed)
            setPressed();
        if (getLocalZOrder() != kRaisedZOrder)
            tempZOrder = getLocalZOrder();
        setLocalZOrder(kRaisedZOrder);
    } else {
        if (isEnabledSelectedImg && selectedImg)
            selectedImg->setVisible(false);
        setLocalZOrder(tempZOrder);
    }
    resetChange();
}

void MySprite::setDefaultFocus(bool wanted, Screen* screen)
{
    if (!screen)
        return;
    // A touch build shows no focus frame, so only items that act on focus
    // (tabs) take a default focus there.
    if (Globe::isTouchVersion && getIsShowFocus() && !getIsNotPressed())
        return;
    ownerScreen = screen;
    if (screen->hasPressedFocusBuf()) {
        screen->noteDefaultFocusRequest(this);
        return;
    }
    if (!isWaitingImage) {
        screen->setFocus(this);
    } else {
        wantsDefaultFocus = wanted;
        userFocusMovesAtRequest = screen->getUserFocusMoves();
        if (wanted)
            screen->noteDefaultFocusRequest(this);
    }
}

void MySprite::setTheDefaultFocus()
{
    if (!ownerScreen || ownerScreen->hasPressedFocusBuf())
        return;
    // The user moved on while the picture was coming: taking the focus back
    // now would jump the frame away from where they are.
    if (ownerScreen->getUserFocusMoves() != userFocusMovesAtRequest && ownerScreen->getFocusButton())
        return;
    for (MyButton* button : ownerScreen->getCanTouchPoints())
        button->setSelect(false);
    setSelect(true);
}

void MySprite::updateScrollView(Screen* screen)
{
    if (!screen)
        return;
    if (!father) {
        screen->resetFocusLayout();
        return;
    }
    screen->setFocusShowRect(father);
    if (father->getViewDirection() != MyScrollView::VERTICAL)
        return;

    // Y is H at the top of the list; content lies at negative y below it.
    const float viewHeight = father->getContentSize().height;
    const float innerY = father->getInnerNode()->getPositionY();
    const float scrolled = innerY - viewHeight;
    // How far the item lies above the middle of the view.
    const float aboveMiddle = innerY - viewHeight / 2 - std::fabs(getPositionY());
    if (aboveMiddle > 0) {
        if (scrolled - aboveMiddle <= 0)
            father->moveInnerAciton(stage::Vec2(0, -scrolled));
        else
            father->moveInnerAciton(stage::Vec2(0, -aboveMiddle));
    } else if (aboveMiddle < 0) {
        const float innerHeight = father->getInnerSize().height;
        if (innerY - aboveMiddle >= innerHeight)
            father->moveInnerAciton(stage::Vec2(0, innerHeight - innerY));
        else
            father->moveInnerAciton(stage::Vec2(0, -aboveMiddle));
    }
}

// Decorations.

MySprite* MySprite::addDecoration(const std::string& file, bool centred)
{
    stage::RefPtr<MySprite> picture = MySprite::create(file);
    if (!picture)
        return nullptr;
    if (centred) {
        stage::Size content = getContentSize();
        picture->setPosition(content.width / 2, content.height / 2);
    } else {
        picture->setAnchorPoint(stage::Vec2(0, 0));
    }
    picture->setVisible(false);
    stage::Sprite::addChild(picture.get());
    return picture.get();
}

void MySprite::addSelectedImg(const std::string& file)
{
    MySprite* picture = addDecoration(file, true);
    if (!picture)
        return;
    selectedImg = picture;
    isEnabledSelectedImg = true;
    setIsShowFocus(false);
}

void MySprite::addCurrentImg(const std::string& file)
{
    if (MySprite* picture = addDecoration(file, true))
        currentImg = picture;
}

void MySprite::setShowCurrentImg(bool show)
{
    if (currentImg)
        currentImg->setVisible(show);
}

void MySprite::addForbiddenImg(const std::string& file)
{
    if (MySprite* picture = addDecoration(file, false))
        forbiddenImg = picture;
}

void MySprite::changeEnabeld(bool on)
{
    if (on == isEnabled)
        return;
    isEnabled = on;
    if (forbiddenImg)
        forbiddenImg->setVisible(!on);
    else
        setImageToGrey(!on);
}

void MySprite::setImageToGrey(bool grey) { setGreyMode(grey); }

void MySprite::addDownImage(MySprite* picture)
{
    if (!picture)
        return;
    if (downMergeImg && downMergeImg != picture)
        downMergeImg->removeFromParent();
    downMergeImg = picture;
    if (picture->getParent() != this)
        stage::Sprite::addChild(picture);
    if (isWaitingImage) {
        // Laid out when the item's own picture arrives (changeRect).
        picture->setVisible(false);
        return;
    }
    layoutDownImage();
}

void MySprite::layoutDownImage()
{
    if (!downMergeImg)
        return;
    const stage::Size content = getContentSize();
    const float below = downMergeImg->getContentSize().height;
    downMergeImg->setPosition(content.width / 2, below / 2 + 5 - content.height / 2);
    downMergeImg->setVisible(true);
    // The item's box takes in the picture below, and the frame surrounds both.
    const stage::Rect box = getBoundingBox();
    factRect = stage::Rect(box.getMidX() - content.width / 2 * initScaleX,
                           box.getMidY() - (content.height / 2 + below) * initScaleY, content.width * initScaleX,
                           (content.height + below) * initScaleY);
    focusOffset = stage::Vec2(factRect.getMidX() - box.getMidX(), factRect.getMidY() - box.getMidY());
}

// Labels.

void MySprite::addLabel(const std::string& text, const std::string& font, int size, const stage::Size& box,
                        const stage::Vec2& position, const stage::Vec2& anchor, stage::TextHAlignment horizontal,
                        stage::TextVAlignment vertical, float lineHeight, const stage::Color3B& colour)
{
    removeButtonLabel();
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF(text, font, float(size), box, horizontal, vertical);
    if (!label)
        return;
    label->setBold(true);
    label->setTextColor(stage::Color4B(colour.r, colour.g, colour.b, 255));
    if (lineHeight > 0)
        label->setLineHeight(lineHeight);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    // The item's own vertical scale must not stretch its text.
    label->setScaleY(ratio(1.0f, initScaleY));
    stage::Sprite::addChild(label.get(), kLabelZOrder);
    buttonLabel = label.get();
}

void MySprite::addButtonLabel(const std::string& text, const std::string& font, int size)
{
    const stage::Size box = getBoundingBox().size;
    addLabel(text, font, size, box, stage::Vec2(box.width / 2, box.height / 2), stage::Vec2(0.5f, 0.5f),
             stage::TextHAlignment::Center, stage::TextVAlignment::Center, 0, stage::Color3B::white());
}

void MySprite::addButtonLabel(const std::string& text, const std::string& font, int size, float margin)
{
    const stage::Size box = getBoundingBox().size;
    addLabel(text, font, size, stage::Size(box.width - 2 * margin, box.height),
             stage::Vec2(box.width / 2, box.height / 2), stage::Vec2(0.5f, 0.5f), stage::TextHAlignment::Left,
             stage::TextVAlignment::Center, 0, stage::Color3B::white());
}

void MySprite::addButtonLabel(const std::string& text, const std::string& font, int size, float margin,
                              float lineHeight, const stage::Color3B& colour, stage::TextHAlignment horizontal,
                              stage::TextVAlignment vertical)
{
    const stage::Size box = getBoundingBox().size;
    const stage::Size area(box.width - 2 * margin, box.height - 2 * margin);
    if (margin != 0) {
        addLabel(text, font, size, area, stage::Vec2(margin, margin * initScaleY), stage::Vec2(0, 0), horizontal,
                 vertical, lineHeight, colour);
    } else {
        addLabel(text, font, size, area, stage::Vec2(area.width / 2, area.height / 2), stage::Vec2(0.5f, 0.5f),
                 horizontal, vertical, lineHeight, colour);
    }
}

void MySprite::removeButtonLabel()
{
    if (!buttonLabel)
        return;
    buttonLabel->removeFromParent();
    buttonLabel = nullptr;
}

void MySprite::setLabelString(const std::string& text)
{
    if (buttonLabel)
        buttonLabel->setString(text);
}
