#include "ui/RecordList.h"

#include "app/VisibleRect.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The title bar above the standard list.
constexpr float kTitleHeight = 200;

}  // namespace

stage::RefPtr<RecordList> RecordList::create(Screen* screen, const stage::Size& size)
{
    stage::RefPtr<RecordList> list = stage::make<RecordList>();
    if (!list->init(screen))
        return nullptr;
    list->setContentSize(size);
    return list;
}

RecordList* RecordList::addUnderTitle(Screen* screen, int z)
{
    if (!screen)
        return nullptr;
    const stage::Size visible = VisibleRect::getVisibleRect().size;
    stage::RefPtr<RecordList> list = create(screen, stage::Size(visible.width, visible.height - kTitleHeight));
    if (!list)
        return nullptr;
    list->setAnchorPoint(stage::Vec2(0, 1));
    list->setPosition(0, visible.height - kTitleHeight);
    screen->addChild(list.get(), z);
    return list.get();
}

RecordList* RecordList::addCentred(Screen* screen, const stage::Size& size, const stage::Vec2& centre,
                                   const std::string& backgroundFile, int z)
{
    if (!screen)
        return nullptr;
    stage::RefPtr<RecordList> list = create(screen, size);
    if (!list)
        return nullptr;
    list->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    list->setPosition(centre);
    if (!backgroundFile.empty())
        list->setBackgroundPicture(backgroundFile);
    screen->addChild(list.get(), z);
    return list.get();
}

RecordList::RecordList() = default;

RecordList::~RecordList() = default;

bool RecordList::init(Screen* owner)
{
    if (!owner || !MyScrollView::init())
        return false;
    screen = owner;
    // The first list of a screen is the one whose position it keeps.
    if (!screen->getRecordedList())
        screen->setRecordedList(this);
    return true;
}

float RecordList::takeRow(float height, float gap)
{
    const float centre = cursor - height / 2;
    cursor -= height + gap;
    return centre;
}

void RecordList::setBackgroundPicture(const std::string& file)
{
    if (background) {
        background->removeFromParent();
        background = nullptr;
    }
    stage::RefPtr<stage::Sprite> picture = stage::Sprite::create(file);
    if (!picture)
        return;
    const stage::Size size = getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    // Below the inner node, which holds the records.
    stage::ClippingLayout::addChild(picture.get(), -1);
    background = picture;
}

void RecordList::setEmptyPicture(const std::string& file, const stage::Vec2& position)
{
    emptyFile = file;
    emptyPosition = position;
}

void RecordList::addRecord(MySprite* record, const stage::Vec2& position)
{
    if (!record)
        return;
    // A layout box worked out before (a load size given first) moves with
    // the record; otherwise the focus would look for it where it was made.
    const stage::Rect box = record->getStoredFactRect();
    if (box != stage::Rect::zero()) {
        const stage::Vec2 shift = position - record->getPosition();
        record->setFactRect(stage::Rect(box.origin + shift, box.size));
    }
    record->setPosition(position);
    addRecord(record);
}

void RecordList::addRecord(MySprite* record)
{
    if (!record)
        return;
    addItem(record);
    records.push_back(record);
    if (!finished)
        return;
    // A record that comes after the list was finished joins at once.
    if (screen)
        screen->addMySprite(record);
    showEmptyPicture(false);
    setUpdateInnerSize(true);
}

float RecordList::topInnerY() const { return getContentSize().height; }

float RecordList::bottomInnerY() const
{
    // The records are not registered yet when this is first needed, so their
    // layout boxes stand in for the pressed rectangles the list goes by later.
    float lowest = 0;
    for (const stage::RefPtr<MySprite>& item : getItems())
        lowest = std::min(lowest, item->getPositionY() - item->getFactRect().size.height / 2);
    return std::max(std::fabs(lowest) + getBottomPadding(), topInnerY());
}

void RecordList::restorePosition()
{
    if (positionRestored || !screen || screen->getRecordedList() != this)
        return;
    positionRestored = true;
    const stage::Vec2 kept = screen->getScrollViewPos();
    // (0, 0) is no position of a vertical list (its top is at the view's
    // height): nothing was kept.
    if (kept == stage::Vec2(0, 0))
        return;
    setInnerPosition(stage::Vec2(0, std::min(std::max(kept.y, topInnerY()), bottomInnerY())));
}

void RecordList::finishRecords()
{
    restorePosition();
    if (!finished && screen) {
        for (MySprite* record : records)
            screen->addMySprite(record);
    }
    finished = true;
    updateInnerSize();
    if (screen) {
        // Every record had its chance to take the focus the screen kept; a
        // record that is gone must not leave the screen without any focus.
        screen->dropUnmatchedFocusRecord();
        // Only where nothing has the focus yet: a list finished again after
        // more records came must not take it from where the user put it.
        if (focusFirstRecord && !records.empty() && !screen->getFocusButton())
            records.front()->setDefaultFocus(true, screen);
    }
    showEmptyPicture(records.empty());
}

void RecordList::clearRecords()
{
    for (MySprite* record : records) {
        if (screen)
            screen->removeMySprite(record);
        Screen::clearDownLoadSprite(record);
    }
    records.clear();
    removeAllItem();
    resetInnerPosition();
    cursor = 0;
    finished = false;
    showEmptyPicture(false);
    setUpdateInnerSize(true);
}

void RecordList::showEmptyPicture(bool show)
{
    if (!show) {
        if (emptySprite)
            emptySprite->setVisible(false);
        return;
    }
    if (emptyFile.empty() || !screen)
        return;
    if (!emptySprite) {
        stage::RefPtr<stage::Sprite> picture = stage::Sprite::create(emptyFile);
        if (!picture)
            return;
        picture->setPosition(emptyPosition);
        // Above the list, which may have a background of its own.
        screen->addChild(picture.get(), getLocalZOrder() + 1);
        emptySprite = picture;
    }
    emptySprite->setVisible(true);
}
