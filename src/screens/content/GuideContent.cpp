/*
 * Builds a guide's entries from top to bottom into a scroll view. The build function walks the
 * list in order and hands each entry by its "Type" to the picture, video or text helper, which
 * parses it, centres an item on the column and passes it to Column::place. One Column is shared by
 * all the helpers: it carries the cursor from entry to entry and gathers the result. An entry that
 * cannot be parsed or made is skipped and takes no space.
 */
#include "screens/content/GuideContent.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/ParseTools.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/PictureItem.h"
#include "utils/StringUtil.h"

#include "stage/Label.h"
#include "stage/Log.h"

namespace {

// The cursor falls as entries are placed, so an entry of height h is centred at cursor - h / 2.
// From a cursor of 0, an entry 200 high is centred at -100 and the next one starts at -200 - kGap.
struct Column {
    MyScrollView* list;
    float middle;  // the x every entry is centred on
    float cursor;  // the top of the next entry
    GuideContent::Built built;

    // Moves the cursor on, so the entry must have been positioned from the old cursor before this
    // call.
    void place(MySprite* entry, float height)
    {
        list->addItem(entry);
        built.entries.push_back(entry);
        cursor -= height + GuideContent::kGap;
    }
};

void addPicture(Column& column, const Json::Value& entry)
{
    stage::RefPtr<ImageObject> picture = PictureItem::parse(JsonRead::get(entry, "Image"));
    if (!picture)
        return;
    const float height = float(picture->height);
    stage::RefPtr<MySprite> item = PictureItem::create(stage::Vec2(column.middle, column.cursor - height / 2), *picture,
                                                       Globe::strategyDetailsScreenSavePath);
    if (!item)
        return;
    item->setSelectedScale(1.0f);
    column.place(item.get(), height);
}

void addVideo(Column& column, const Json::Value& entry)
{
    const Json::Value& member = JsonRead::get(entry, "Video");
    // The parser takes text, so the member is serialised again; anything but a JSON object counts
    // as no video.
    stage::RefPtr<VideoObject> video =
        member.isObject() ? ParseTools::parseVideoObject(JsonRead::toStyledString(member)) : nullptr;
    if (!video)
        return;
    // The poster gives the space the video takes. A video without one is
    // sized by its own record; with no size at all there is nothing to show.
    stage::RefPtr<ImageObject> poster = video->image;
    if (!poster) {
        poster = stage::make<ImageObject>();
        poster->width = video->width;
        poster->height = video->height;
    }
    // Both sides must exceed the inset that is taken off below, or the player would be left with a
    // zero or negative size.
    if (poster->width <= GuideContent::kVideoInset || poster->height <= GuideContent::kVideoInset) {
        stage::log("GuideContent: a video without a size is not shown (%s)", video->url.c_str());
        return;
    }
    // Read before the inset comes off: the row keeps the poster's full height, and the smaller
    // player sits centred in it.
    const float height = float(poster->height);
    stage::RefPtr<MyVideoPlayer> player = MyVideoPlayer::create(PictureItem::kPlaceholder);
    if (!player)
        return;
    player->setVideoUrl(video->url);
    poster->width -= int(GuideContent::kVideoInset);
    poster->height -= int(GuideContent::kVideoInset);
    PictureItem::load(player.get(), stage::Vec2(column.middle, column.cursor - height / 2), *poster,
                      Globe::choicenessLayerSavePath);
    column.place(player.get(), height);
    // A player is listed twice, among all entries by place() and here among the videos alone.
    column.built.videos.push_back(player.get());
}

void addText(Column& column, const Json::Value& entry)
{
    const Json::Value& member = JsonRead::get(entry, "Text");
    stage::RefPtr<TextObject> text =
        member.isObject() ? ParseTools::parseTextObject(JsonRead::toStyledString(member)) : nullptr;
    if (!text)
        return;
    // Each paragraph becomes its own item, so one text entry can move the cursor several times; a
    // paragraph whose label or item cannot be made is dropped alone.
    for (const std::string& paragraph : GuideContent::paragraphs(text->text)) {
        stage::RefPtr<stage::Label> label =
            stage::Label::createWithTTF(paragraph, Globe::FONTNAME, GuideContent::kTextSize,
                                        stage::Size(GuideContent::kTextWidth, 0), stage::TextHAlignment::Left,
                                        stage::TextVAlignment::Center);
        stage::RefPtr<MySprite> item = MySprite::create();
        if (!label || !item)
            continue;
        // Must precede the size reading, since the box has no fixed height and the measured one
        // sets both the item's centre and the cursor's step.
        label->setLineHeight(GuideContent::kTextLineHeight);
        const stage::Size size = label->getContentSize();
        item->setContentSize(size);
        item->setSelectedScale(1.0f);
        item->setPosition(column.middle, column.cursor - size.height / 2);
        label->setPosition(size.width / 2, size.height / 2);
        item->addChild(label.get());
        column.place(item.get(), size.height);
    }
}

// The carriage return counts as blank because splitting CRLF text at the newline leaves "\r" on an
// otherwise empty line.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

// For "\nA\n\nB" this returns two paragraphs, A with the indent and B without; a text of blank
// lines alone returns none.
std::vector<std::string> GuideContent::paragraphs(const std::string& text)
{
    std::vector<std::string> parts;
    StringUtil::Split(parts, text, '\n');
    std::vector<std::string> shown;
    for (std::string& part : parts) {
        // A blank line would be an entry of no height: a stop for the focus
        // with nothing to see. The gap between paragraphs separates them anyway.
        if (!isBlank(part))
            shown.push_back(std::move(part));
    }
    // The indent goes to the first paragraph shown, also when the text
    // begins with a blank line.
    if (!shown.empty())
        shown.front().insert(0, kFirstLineIndent);
    return shown;
}

GuideContent::Built GuideContent::build(const Json::Value& list, MyScrollView* column, float cursor)
{
    // Entries are centred on half the view's width; a null view gives an empty result.
    Column state{column, column ? column->getContentSize().width / 2 : 0, cursor, {}};
    if (!column)
        return state.built;
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        switch (JsonRead::getInt(entry, "Type", 0)) {
        case ENTRY_PICTURE:
            addPicture(state, entry);
            break;
        case ENTRY_VIDEO:
            addVideo(state, entry);
            break;
        case ENTRY_TEXT:
            addText(state, entry);
            break;
        // An unknown type adds nothing and leaves the cursor where it was, so no hole appears in
        // the column.
        default:
            break;
        }
    }
    return state.built;
}
