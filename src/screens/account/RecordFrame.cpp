/*
 * Builds the frame of a record screen and reduces an answer to its list of months. The two steps
 * are separate: add makes the list once, and readMonths tells the caller whether there are months
 * to lay out in it.
 */
#include "screens/account/RecordFrame.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "ui/BaseScreen.h"
#include "ui/RecordList.h"
#include "ui/ServiceAnswer.h"

#include "stage/Sprite.h"

namespace {

// Where the network-error dialog lies over a screen.
constexpr int kErrorDialogZOrder = 300;

}  // namespace

const stage::Color4B RecordFrame::kAmountColour(0, 180, 255, 255);

RecordList* RecordFrame::add(BaseScreen* screen, TextId title)
{
    if (!screen)
        return nullptr;
    screen->addTitleBar(Texts::display(title));
    // The panel is only a background; if its picture cannot be made, the list is still added.
    if (stage::RefPtr<stage::Sprite> panel = stage::Sprite::create("public/a006_bg_2.png")) {
        panel->setPosition(960, 442);
        screen->addChild(panel.get());
    }
    return RecordList::addUnderTitle(screen);
}

// When this returns false, months is left as the caller passed it.
bool RecordFrame::readMonths(Screen* screen, const std::string& data, Json::Value& months)
{
    Json::Value payload;
    switch (ServiceAnswer::read(data, payload)) {
    case ServiceAnswer::Outcome::Accepted:
        break;
    case ServiceAnswer::Outcome::Unreadable:
        if (screen)
            screen->openErrorHint(kErrorDialogZOrder);
        return false;
    case ServiceAnswer::Outcome::Failed:
    case ServiceAnswer::Outcome::Refused:
        return false;
    }
    const Json::Value& list = JsonRead::get(payload, "MonthList");
    // No list at all is no record; a list of another type is no answer.
    if (!list.isNull() && !list.isArray()) {
        if (screen)
            screen->openErrorHint(kErrorDialogZOrder);
        return false;
    }
    // A missing list becomes an empty array, so the caller can loop over it as usual and lays out
    // nothing.
    months = list.isArray() ? list : Json::Value(Json::arrayValue);
    return true;
}

std::string RecordFrame::caption(const std::string& text)
{
    // The cut is made in place, so it works on a copy.
    std::string shown = text;
    Globe::substrUtf32String(shown, kCaptionCharacters);
    return shown;
}
