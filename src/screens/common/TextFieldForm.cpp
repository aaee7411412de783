#include "screens/common/TextFieldForm.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "ui/ServiceAnswer.h"
#include "ui/VirtualKeyboardScreen.h"

namespace {

const char* const kFieldPicture = "VirtualKeyboardScreen/a005_input_box_t0.png";
const char* const kEditBoxBackground = "ChangeNickNameScreen/a025_inputbox.png";
constexpr int kItemZOrder = 2;
// The edit box lies over its field item's picture.
constexpr int kEditBoxZOrder = 10;
// The size of the pack's buttons, for a button whose picture is missing.
const stage::Size kBlankButton(240, 80);

}  // namespace

TextFieldForm::TextFieldForm(Screen* owner, const std::string& endpoint) : screen(owner), gate(owner, endpoint) {}

bool TextFieldForm::build(const Layout& formLayout, stage::EditBoxDelegate* delegate)
{
    if (!screen)
        return false;
    layout = formLayout;
    const stage::Size fieldSize(kFieldWidth, kFieldHeight);

    stage::RefPtr<MySprite> input = MySprite::createOrBlank(kFieldPicture, fieldSize);
    stage::RefPtr<MySprite> confirmItem = MySprite::createOrBlank(layout.confirmPicture, kBlankButton);
    // A missing background leaves the field usable, only plain.
    stage::RefPtr<stage::EditBox> box = stage::EditBox::create(fieldSize, kEditBoxBackground);
    if (!box)
        box = stage::EditBox::create(fieldSize, "");
    if (!input || !confirmItem || !box)
        return false;

    input->setPosition(kX, kFieldY);
    input->setLoadImageSize(fieldSize);
    input->setSelectedScale(1.0f);
    input->setFlag(layout.fieldFlag);
    input->setFocusType(kFieldFocusType);
    screen->addChild(input.get(), kItemZOrder);
    input->setDefaultFocus(true, screen);
    field = input.get();

    // The box rides on its field: a focused item is raised above the items
    // beside it, so a box laid beside the field would go under its picture
    // and the text typed would not show while the field has the focus.
    const stage::Size content = input->getContentSize();
    box->setPosition(content.width / 2, content.height / 2);
    if (input->getScaleX() > 0 && input->getScaleY() > 0)
        box->setScale(1 / input->getScaleX(), 1 / input->getScaleY());
    box->setPlaceholder(Texts::display(layout.placeholder));
    box->setPlaceholderFontName(Globe::FONTNAME);
    box->setMaxLength(layout.maxLength);
    box->setInputMode(stage::EditBox::InputMode::SingleLine);
    box->setReturnType(stage::EditBox::ReturnType::Done);
    box->setDelegate(delegate);
    input->addChild(box.get(), kEditBoxZOrder);
    editBox = box.get();

    confirmItem->setPosition(kX, kConfirmY);
    confirmItem->setFlag(layout.confirmFlag);
    confirmItem->setFocusType(kConfirmFocusType);
    screen->addChild(confirmItem.get(), kItemZOrder);
    confirmButton = confirmItem.get();
    return true;
}

bool TextFieldForm::handlePress(const std::string& flag)
{
    if (!field)
        return false;
    if (flag == layout.fieldFlag)
        openKeyboard();
    else if (flag == layout.confirmFlag)
        confirm();
    else
        return false;
    return true;
}

void TextFieldForm::openKeyboard()
{
    if (editBox)
        VirtualKeyboardScreen::openOver(screen, editBox);
}

std::string TextFieldForm::getText() const { return editBox ? editBox->getText() : std::string(); }

void TextFieldForm::confirm()
{
    if (!editBox || !layout.send)
        return;
    const std::string text = editBox->getText();
    if (text.empty()) {
        Globe::showHintText(Texts::display(layout.emptyToast));
        return;
    }
    if (layout.check) {
        const std::string refusal = layout.check(text);
        if (!refusal.empty()) {
            Globe::showHintText(refusal);
            return;
        }
    }
    // While the last text is out, a confirm does nothing: the answer decides.
    gate.send([this, &text](NetHander& net) { layout.send(net, text); });
}

bool TextFieldForm::isAccepted(const std::string& data, const std::string& tag)
{
    if (!gate.isCurrentAnswer(tag))
        return false;
    switch (ServiceAnswer::readEnvelope(data)) {
    case ServiceAnswer::Outcome::Accepted:
        return true;
    case ServiceAnswer::Outcome::Unreadable:
        ServiceAnswer::showUnreadable();
        return false;
    case ServiceAnswer::Outcome::Failed:
    case ServiceAnswer::Outcome::Refused:
        break;
    }
    return false;
}
