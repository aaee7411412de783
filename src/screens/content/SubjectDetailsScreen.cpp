/*
 * Requests one topic by its id and builds the page from the answer. init sends the request and
 * sets up the empty column and the text panel; call hands a readable answer to loadDetails, which
 * adds the picture, name and text and fills the column through makeTile. loadDetails uses the
 * column without a check, so it must not run before init has created it. Presses on tiles are
 * picked up in update.
 */
#include "screens/content/SubjectDetailsScreen.h"

#include "app/Globe.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/content/CollectionTiles.h"
#include "ui/MySprite.h"
#include "ui/PictureItem.h"
#include "ui/RecordList.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"

#include "stage/Label.h"
#include "stage/Sprite.h"

// init reads this when it sends the request, so it has to be set before the screen is opened; a
// later change has no effect on that request.
int SubjectDetailsScreen::s_subjectId = -1;

namespace {

const char* const kDetailsTag = "GetSubjectDetails.ashx";

// Centred at x 630, a column 845 wide spans 207.5 to 1052.5, which keeps it left of the name and
// text at x 1133.
const stage::Size kListSize(845, 1080);
const stage::Vec2 kListCentre(630, 540);
constexpr int kListZOrder = 10;
constexpr int kTextZOrder = 15;

}  // namespace

SubjectDetailsScreen::SubjectDetailsScreen() : Screen(SUBJECT_DETAILS_SCREEN) {}

SubjectDetailsScreen::~SubjectDetailsScreen() { clear(); }

bool SubjectDetailsScreen::init()
{
    if (!Screen::init())
        return false;
    netHander->getSubjectDetails(s_subjectId);
    addBackSprite();
    list = RecordList::addCentred(this, kListSize, kListCentre, "SubjectDetailsScreen/a021_bg_2.png", kListZOrder);
    // The games are laid out in this list, so init fails without it; the panel below may be
    // missing.
    if (!list)
        return false;
    if (stage::RefPtr<stage::Sprite> panel = stage::Sprite::create("SubjectDetailsScreen/a021_bg_3.png")) {
        panel->setPosition(1511, 261);
        addChild(panel.get(), kListZOrder);
    }
    return true;
}

// An answer with another tag goes to the base class alone, and one that readPage turns down builds
// nothing.
void SubjectDetailsScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    Json::Value payload;
    if (tag == kDetailsTag && ServiceAnswer::readPage(this, data, tag, payload))
        loadDetails(payload);
}

void SubjectDetailsScreen::loadDetails(const Json::Value& details)
{
    if (stage::RefPtr<ImageObject> image = PictureItem::parse(JsonRead::get(details, "Image"))) {
        if (stage::RefPtr<MySprite> picture =
                PictureItem::create(VisibleRect::center(), *image, Globe::subjectDetailsScreenSavePath)) {
            addChildNoButton(picture.get(), 0);
            topicPicture = picture.get();
        }
    }
    if (stage::RefPtr<stage::Label> name = CollectionTiles::makeLabel(
            JsonRead::getString(details, "SubjectName"), 30, stage::Size(), stage::Vec2(0, 0.5f), stage::Vec2(1133, 379))) {
        addChild(name.get(), kTextZOrder);
        nameLabel = name.get();
    }
    // A box 210 high at 30 a line has room for seven lines, from y 350 down to 140.
    if (stage::RefPtr<stage::Label> text =
            CollectionTiles::makeLabel(JsonRead::getString(details, "SubjectText"), 25, stage::Size(625, 210),
                                       stage::Vec2(0, 1), stage::Vec2(1133, 350))) {
        text->setTextColor(stage::Color4B(134, 211, 241, 255));
        text->setLineHeight(30);
        addChild(text.get(), kTextZOrder);
        textLabel = text.get();
    }
    const Json::Value& games = JsonRead::getArray(details, "GameList");
    const float middle = list->getContentSize().width / 2;
    for (unsigned i = 0; i < JsonRead::size(games); ++i) {
        // Centres go down by index: -257, -517, -777. A game whose tile cannot be made leaves its
        // slot empty, since the next one still counts from i.
        const stage::Vec2 centre(middle, kFirstTileY - kTileStep * float(i));
        if (stage::RefPtr<MySprite> tile = makeTile(JsonRead::at(games, i), centre))
            list->addRecord(tile.get());
    }
    // Runs once after the last tile, and also when the topic has no games.
    list->finishRecords();
}

stage::RefPtr<MySprite> SubjectDetailsScreen::makeTile(const Json::Value& game, const stage::Vec2& centre)
{
    // A game without a picture still gets its tile: the name leads to it.
    stage::RefPtr<MySprite> tile =
        MySprite::createOrBlank("SubjectDetailsScreen/a021_bg_game.png", stage::Size(760, 240));
    if (!tile)
        return nullptr;
    tile->setPosition(centre);
    CollectionTiles::makeGameTile(tile.get(), game);
    CollectionTiles::keepFrameInGrid(tile.get());
    if (stage::RefPtr<ImageObject> image = PictureItem::parse(JsonRead::get(game, "Image"))) {
        if (stage::RefPtr<MySprite> picture =
                PictureItem::create(stage::Vec2(196, 118), *image, Globe::subjectDetailsScreenSavePath))
            tile->addChild(picture.get());
    }
    std::string name = JsonRead::getString(game, "GameName");
    Globe::substrUtf32String(name, kGameNameLength);
    if (stage::RefPtr<stage::Label> label =
            CollectionTiles::makeLabel(name, 21, stage::Size(), stage::Vec2(0, 0.5f), stage::Vec2(386, 187)))
        tile->addChild(label.get());
    std::string text = JsonRead::getString(game, "GameText");
    // Cut before layout: 72 characters, each as wide as the font size 18, fill four lines of 324.
    // At 25 a line that is 100 high, so the text ends near y 57, inside the tile.
    Globe::substrUtf32String(text, kGameTextLength);
    if (stage::RefPtr<stage::Label> label =
            CollectionTiles::makeLabel(text, 18, stage::Size(324, 0), stage::Vec2(0, 1), stage::Vec2(386, 157))) {
        label->setLineHeight(25);
        tile->addChild(label.get());
    }
    return tile;
}

void SubjectDetailsScreen::update(float dt)
{
    // A press may replace the scene and with it this screen.
    stage::RefPtr<SubjectDetailsScreen> self(this);
    Screen::update(dt);
    CollectionTiles::openPressedGame(this);
}

void SubjectDetailsScreen::back() { ScreenManager::backToPreviousScreen(this); }
