/*
 * Shows a toast: Globe::showHintText traces the text, makes sure the director has a notification
 * node, sweeps out ended toasts and hangs a new one there. create() and init() build the box above
 * the top edge, and setTipStr then fits it to the text and starts two parallel sequences, one for
 * movement and one for opacity. The moving sequence clears background near its end, and that null
 * is how a later call recognises a toast it may remove.
 */
#include "ui/HintDialogue.h"

#include "app/Globe.h"
#include "app/Trace.h"

#include "stage/CallFunc.h"
#include "stage/Delay.h"
#include "stage/Director.h"
#include "stage/Ease.h"
#include "stage/Fade.h"
#include "stage/Label.h"
#include "stage/Move.h"
#include "stage/NineSliceSprite.h"
#include "stage/RemoveSelf.h"
#include "stage/Sequence.h"

#include <vector>

namespace {

// Margin of the box around the text: 30 each side, 15 above and below.
constexpr float kBoxMarginWidth = 60;
constexpr float kBoxMarginHeight = 30;

}  // namespace

stage::RefPtr<HintDialogue> HintDialogue::create()
{
    stage::RefPtr<HintDialogue> hint = stage::make<HintDialogue>();
    return hint->init() ? hint : nullptr;
}

bool HintDialogue::init()
{
    if (!stage::Node::init())
        return false;
    stage::RefPtr<stage::NineSliceSprite> box = stage::NineSliceSprite::create("public/a001_img_tips.png");
    if (!box) {
        // Without its picture the toast still shows its text.
        box = stage::NineSliceSprite::create();
        if (!box)
            return false;
    }
    // The text fades with its box.
    box->setCascadeOpacityEnabled(true);
    box->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    box->setPosition(kShownX, kHiddenY);
    // A plain pointer that owns nothing: the child list holds the box, so this must be cleared
    // when the box goes.
    background = box.get();
    addChild(box.get());
    return true;
}

void HintDialogue::update(float dt) { (void)dt; }

void HintDialogue::setTipStr(const std::string& text, float seconds)
{
    if (!background)
        return;
    yanChiTime = seconds;
    background->setOpacity(0);

    stage::RefPtr<stage::Label> label = stage::Label::createWithTTF(
        text, Globe::FONTNAME, float(fontSize), stage::Size(), stage::TextHAlignment::Center,
        stage::TextVAlignment::Center);
    stage::Size textSize;
    if (label) {
        label->setTextColor(stage::Color4B(0, 0, 0, 255));
        label->setBold(true);
        label->setLineHeight(float(fontSize + 5));
        label->setMaxLineWidth(float(fontSize * hangNum));
        label->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        // Measured after bold, line height and wrap width are set, since these can change the
        // size. With the default values lines wrap at 30 * 30 = 900.
        textSize = label->getContentSize();
        background->addChild(label.get());
    }
    // A text of 400 by 35 gives a box of 460 by 65. Without a label only the margins remain, 60 by
    // 30.
    const stage::Size boxSize(textSize.width + kBoxMarginWidth, textSize.height + kBoxMarginHeight);
    background->setPreferredSize(boxSize);
    if (label)
        label->setPosition(boxSize.width / 2, boxSize.height / 2);

    const stage::Vec2 shown(kShownX, kShownY);
    const stage::Vec2 hidden(kShownX, kHiddenY);
    stage::Node* box = background;
    // The box removes itself at the end; forget it then.
    stage::RefPtr<HintDialogue> self(this);
    // The captured reference keeps this object alive as long as the action exists. It must run
    // before RemoveSelf, or background would be left pointing at a removed box.
    stage::RefPtr<stage::CallFunc> forget = stage::CallFunc::create([self] { self->background = nullptr; });
    box->runAction(stage::Sequence::create({
        stage::Ease::sineIn(stage::Move::to(speedTimeIn, shown).get()),
        stage::Delay::create(yanChiTime),
        stage::Ease::sineOut(stage::Move::to(speedTimeOut, hidden).get()),
        forget,
        stage::RemoveSelf::create(),
    }));
    // Same three durations as the movement, 0.3 + 2 + 0.6 = 2.9 seconds with showHintText's
    // values, so opacity and position stay in step.
    box->runAction(stage::Sequence::create({
        stage::Ease::sineIn(stage::Fade::in(speedTimeIn).get()),
        stage::Delay::create(yanChiTime),
        stage::Ease::sineOut(stage::Fade::out(speedTimeOut).get()),
    }));
}

void Globe::showHintText(const std::string& text)
{
    Trace::toast(text);
    stage::Director& director = stage::Director::getInstance();
    stage::Node* notification = director.getNotificationNode();
    if (!notification) {
        stage::RefPtr<stage::Node> node = stage::Node::create();
        director.setNotificationNode(node.get());
        notification = director.getNotificationNode();
    }
    if (!notification)
        return;
    // Toasts that have ended leave an empty node behind; sweep them here,
    // outside any running animation.
    std::vector<stage::RefPtr<stage::Node>> ended;
    for (stage::Node* child : notification->getChildren()) {
        auto* old = dynamic_cast<HintDialogue*>(child);
        if (old && !old->getBackground())
            ended.emplace_back(old);
    }
    // Removal waits for this second loop because it changes the child list that the first one
    // walks.
    for (const stage::RefPtr<stage::Node>& node : ended)
        node->removeFromParent();

    stage::RefPtr<HintDialogue> hint = HintDialogue::create();
    if (!hint)
        return;
    hint->setTipStr(text, 2.0f);
    notification->addChild(hint.get());
}
