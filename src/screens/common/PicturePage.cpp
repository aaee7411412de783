#include "screens/common/PicturePage.h"

#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

PicturePage::PicturePage(SCREEN_ID id, Page pageValue) : BaseScreen(id), page(std::move(pageValue)) {}

bool PicturePage::init()
{
    if (!BaseScreen::init())
        return false;
    addTitleBar(Texts::display(page.title));
    if (page.request && netHander)
        page.request(*netHander);
    return true;
}

void PicturePage::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (data.empty() || tag != page.endpoint || picture)
        return;
    Json::Value payload;
    const ServiceAnswer::Outcome outcome = ServiceAnswer::read(data, payload);
    if (outcome == ServiceAnswer::Outcome::Refused)
        return;
    stage::RefPtr<ImageObject> image;
    if (outcome == ServiceAnswer::Outcome::Accepted) {
        readPage(payload);
        image = PictureItem::parse(JsonRead::get(payload, "Image"));
    }
    if (!image) {
        // The page is nothing but this picture: an answer without it is a
        // failure the user can retry, not an empty page.
        ServiceAnswer::pageUnreadable(this, tag);
        return;
    }
    stage::RefPtr<MySprite> item =
        PictureItem::create(stage::Vec2(kPictureX, kPictureY), *image, page.directory ? *page.directory : "");
    if (!item)
        return;
    // The page's one picture does not grow under the focus: at its size it
    // would reach the back hint.
    item->setSelectedScale(1.0f);
    addChild(item.get());
    item->setDefaultFocus(true, this);
    picture = item.get();
}

void PicturePage::readPage(const Json::Value& payload) { (void)payload; }

void PicturePage::back() { ScreenManager::backToPreviousScreen(this); }
