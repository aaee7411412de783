// The answers of the game guides.
#include "Endpoints.h"

#include "Catalogue.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

namespace nimbarra::service {

Endpoints::Answer Endpoints::gameStrategyList(const QueryString& query)
{
    const CatalogueGame* game = m_catalogue.game(query.get("GameId"));
    int strategyType = 0;
    if (!game)
        return refused(kCodeRefused, "游戏不存在");
    if (!parseInt(query.get("StrategyType"), strategyType))
        return refusal(kResultBadRequest, "参数错误");
    Json::Value list(Json::arrayValue);
    for (const CatalogueGuide& guide : m_catalogue.guides()) {
        if (guide.gameId != game->gameId || guide.strategyType != strategyType)
            continue;
        Json::Value item(Json::objectValue);
        item["StrategyId"] = guide.strategyId;
        item["StrategyName"] = guide.strategyName;
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["StrategyList"] = list;
    return success("", data);
}

Endpoints::Answer Endpoints::getDataDetails(const QueryString& query)
{
    int dataId = 0;
    int dataType = 0;
    if (!parseInt(query.get("DataId"), dataId) || !parseInt(query.get("DataType"), dataType))
        return refusal(kResultBadRequest, "参数错误");
    const CatalogueGuide* guide = m_catalogue.guide(dataType, dataId);
    if (!guide)
        return refused(kCodeRefused, "攻略不存在");
    Json::Value list(Json::arrayValue);
    int index = 0;
    for (const CatalogueGuideEntry& entry : guide->entries) {
        ++index;
        Json::Value item(Json::objectValue);
        item["Type"] = entry.type;
        const std::string pictureKey = (entry.picture.empty() ? "shot" : entry.picture) + "-" + guide->gameId;
        if (entry.type == 1) {
            item["Image"] = image(pictureKey, 1000, 560);
        } else if (entry.type == 2) {
            Json::Value video(Json::objectValue);
            video["Type"] = 1;
            video["VideoId"] = guide->strategyId * 10 + index;
            video["W"] = 1000;
            video["H"] = 560;
            video["Name"] = guide->strategyName;
            video["Url"] = videoUrl(entry.video);
            video["Image"] = image("shot-" + guide->gameId, 1000, 560);
            item["Video"] = video;
        } else {
            // A text entry, and an entry of a kind clients may not know yet
            // (they skip it by its "Type", whatever it carries).
            Json::Value text(Json::objectValue);
            text["Type"] = 1;
            text["TextId"] = guide->strategyId * 10 + index;
            text["Name"] = guide->strategyName;
            text["Text"] = entry.text;
            item["Text"] = text;
        }
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["DataList"] = list;
    return success("", data);
}

}  // namespace nimbarra::service
