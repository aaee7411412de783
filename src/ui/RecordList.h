// A vertical list of focusable records (products, diamond and membership
// records, messages, game tiles): the focus moves through them and the list
// scrolls with it (MyScrollView). On top of the plain list it
//  - keeps a layout cursor for records laid out one below the other,
//  - shows an empty-list picture on the screen when a list read from the
//    service holds no records,
//  - gives the default focus to the first record actually built (an entry
//    that is skipped takes nothing with it),
//  - brings back the scroll position the screen kept when it opened a child
//    (Screen::getScrollViewPos), clamped to the list as it is now, so a list
//    that shrank meanwhile does not open scrolled past its end, and records
//    the position again when the screen opens the next child.
//
// List coordinates: y = 0 is the top edge, content lies at negative y.
//
//     list = RecordList::addUnderTitle(this);               // creation step
//     list->setEmptyPicture("public/a027_img_default.png", stage::Vec2(960, 540));
//
//     // in call, once the answer is read:
//     list->setCursor(-14);
//     for (each entry) {
//         if (!image) continue;                              // skipped: no record
//         item = PictureItem::create(stage::Vec2(960, list->takeRow(H, 4)), *image, dir);
//         list->addRecord(item.get());
//     }
//     list->finishRecords();                                 // focus, position, empty picture
//
// Records are registered with the screen (Screen::addMySprite) by
// finishRecords, after the restored position is applied: the focus the screen
// kept is found again by where the record lies on the screen, which depends
// on how far the list is scrolled. Records added after finishRecords are
// registered at once. A refused or failed answer calls nothing: the list
// stays empty without the empty-list picture.
//
// User-interface thread only.
#pragma once

#include "ui/MyScrollView.h"

#include "stage/Sprite.h"

#include <string>
#include <vector>

class Screen;

class RecordList : public MyScrollView {
public:
    // A list of `size` for `screen`, which keeps its scroll position. The
    // caller places it and adds it to the screen.
    static stage::RefPtr<RecordList> create(Screen* screen, const stage::Size& size);
    // The list of most record screens: the visible width, the visible height
    // less 200 for the title, anchored at its top-left corner at
    // (0, visible height - 200), added to `screen` at `z`.
    static RecordList* addUnderTitle(Screen* screen, int z = 0);
    // A list of `size` centred at `centre` on `screen` at `z`, with the
    // picture `background` (if any) filling it behind the records.
    static RecordList* addCentred(Screen* screen, const stage::Size& size, const stage::Vec2& centre,
                                  const std::string& background = "", int z = 0);

    RecordList();
    ~RecordList() override;
    bool init(Screen* screen);

    // The layout cursor, in list coordinates; 0 at first.
    void setCursor(float y) { cursor = y; }
    float getCursor() const { return cursor; }
    // The centre y of a row `height` high at the cursor; the cursor moves
    // below the row and `gap` further.
    float takeRow(float height, float gap);

    // A picture centred in the list behind the records; it does not scroll.
    void setBackgroundPicture(const std::string& file);
    stage::Sprite* getBackgroundPicture() const { return background.get(); }

    // Shown centred at `position` on the screen when finishRecords finds no
    // record; none by default.
    void setEmptyPicture(const std::string& file, const stage::Vec2& position);
    // Whether finishRecords gives the first record the default focus (on by
    // default; off where another item keeps it, as a profile card above).
    void setFocusFirstRecord(bool on) { focusFirstRecord = on; }

    // A record, already placed (its position in list coordinates). The list
    // keeps a reference to it.
    void addRecord(MySprite* record);
    // A record placed at `position` first; its layout box moves with it.
    void addRecord(MySprite* record, const stage::Vec2& position);

    // After the last record of an answer: the restored position (the first
    // time), the records' registration, the default focus (when no item of
    // the screen has the focus yet), or the empty-list picture when there is
    // no record. It may run again after more records came.
    void finishRecords();
    // Drops every record (from the screen too) and every other node of the
    // list, hides the empty-list picture, and scrolls back to the top. The
    // cursor goes back to 0; a position restored already is not restored again.
    void clearRecords();

    const std::vector<MySprite*>& getRecords() const { return records; }
    bool isFinished() const { return finished; }
    // The empty-list picture once shown, or null.
    stage::Sprite* getEmptyPicture() const { return emptySprite.get(); }
    Screen* getScreen() const { return screen; }

    // Where the inner node may be: from the top (the view's height) to the
    // bottom (the content's height), for the records as they are now.
    float topInnerY() const;
    float bottomInnerY() const;

private:
    // Every list is laid out for its screen: the screenless creation step of
    // the scroll view stays out of reach.
    using MyScrollView::init;

    void restorePosition();
    void showEmptyPicture(bool show);

    Screen* screen = nullptr;
    // The records in the order added; the list's own item list keeps them alive.
    std::vector<MySprite*> records;
    float cursor = 0;
    std::string emptyFile;
    stage::Vec2 emptyPosition;
    stage::RefPtr<stage::Sprite> emptySprite;
    stage::RefPtr<stage::Sprite> background;
    bool focusFirstRecord = true;
    bool finished = false;
    bool positionRestored = false;
};
