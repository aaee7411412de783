/*
 * Requests the topics when the layer is set up and builds the tiles from the answer, first the
 * recommended row, then the grid below it. Both are placed downwards from contentTopOffset, and
 * the scroll view is measured again once they are in. Afterwards update() looks for a pressed item
 * each frame and onPress() picks the target by the item's flag.
 */
#include "screens/home/SubjectLayer.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "screens/home/HomeNavigation.h"
#include "screens/home/HomeTiles.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ServiceAnswer.h"

namespace {

constexpr float kFirstTileX = 514;
constexpr float kSecondTileX = 1406;
// The vertical offsets and steps are distances down from contentTopOffset, so the code subtracts
// them.
constexpr float kRowOffset = 238;
constexpr float kGridX = 366;
constexpr float kGridColumnStep = 594;
constexpr float kGridFirstOffset = 640;
constexpr float kGridRowStep = 286;
constexpr int kGridColumns = 3;

}  // namespace

SubjectLayer::SubjectLayer() = default;

SubjectLayer::~SubjectLayer() = default;

bool SubjectLayer::init(Screen* screen)
{
    if (!MyLayer::init(screen))
        return false;
    netHander->getSubjectList();
    return true;
}

void SubjectLayer::call(const std::string& data, const std::string& tag)
{
    MyLayer::call(data, tag);
    if (data.empty())
        return;
    Json::Value payload;
    // The tag is tested first, so readPage() does not see answers to other requests.
    if (tag != "GetSubjectList.ashx" ||
        !ServiceAnswer::readPage(curScreen, data, tag, payload, ServiceAnswer::kLayerErrorDialogZ))
        return;
    // The loaders take JSON text, so each list is written out here and parsed again there.
    loadRecommendData(JsonRead::toStyledString(JsonRead::get(payload, "RecommendList")));
    loadSubjectListData(JsonRead::toStyledString(JsonRead::get(payload, "SubjectList")));
    // Must follow both loaders, or the new tiles would be missing from the measured size.
    scrollView->updateInnerSize();
    isSetParent = true;
}

void SubjectLayer::loadRecommendData(const std::string& json)
{
    const float y = float(contentTopOffset) - kRowOffset;
    std::vector<MyVideoPlayer*> made = HomeTiles::loadRecommendTiles(
        this, json, stage::Vec2(kFirstTileX, y), stage::Vec2(kSecondTileX, y), Globe::subjectLayerSavePath);
    videoTiles.insert(videoTiles.end(), made.begin(), made.end());
}

void SubjectLayer::loadSubjectListData(const std::string& json)
{
    // Text that is not an array adds no tiles.
    Json::Value list;
    if (!JsonRead::parse(json, list) || !list.isArray())
        return;
    const float top = float(contentTopOffset);
    for (unsigned i = 0; i < JsonRead::size(list); ++i) {
        const Json::Value& entry = JsonRead::at(list, i);
        stage::RefPtr<ImageObject> picture = HomeTiles::parseImage(JsonRead::getObject(entry, "Image"));
        if (!picture)
            continue;
        stage::RefPtr<MySprite> item = HomeTiles::placeholderItem(*picture);
        if (!item)
            continue;
        item->setFlag("subject");
        item->setSubjectId(JsonRead::getInt(entry, "SubjectId", -1));
        // Column is i % 3 and row is i / 3 in whole numbers: entry 4 lies in column 1, row 1, at x
        // = 366 + 594 = 960 and y = top - 640 - 286. The index counts entries, not tiles, so a
        // skipped entry leaves its cell empty.
        const stage::Vec2 position(kGridX + kGridColumnStep * float(i % kGridColumns),
                                   top - kGridFirstOffset - kGridRowStep * float(i / kGridColumns));
        HomeTiles::placePictureItem(this, item.get(), position, *picture, Globe::subjectLayerSavePath);
    }
}

void SubjectLayer::update(float dt)
{
    MyLayer::update(dt);
    for (MySprite* item : items) {
        if (item->isPress()) {
            onPress(item);
            // One press a frame: the handler may open another screen, so the loop does not touch
            // the items again.
            return;
        }
    }
}

void SubjectLayer::onPress(MySprite* item)
{
    const std::string flag = item->getFlag();
    if (flag == "recommendImage")
        HomeTiles::openRecommendTarget(item, curScreen);
    else if (flag == "subject")
        HomeNavigation::openSubjectDetails(curScreen, item->getSubjectId());
}

void SubjectLayer::clear()
{
    MyLayer::clear();
    // These are plain pointers that own nothing; dropping them keeps getVideoTiles() from handing
    // out old tiles.
    videoTiles.clear();
}
