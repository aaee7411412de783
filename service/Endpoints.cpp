/*
 * Builds the answers of the service API. answer looks an endpoint name up in a table of member
 * functions and calls the match; success, refused and refusal wrap the outcome, all through
 * envelope. The other methods turn catalogue entries and stored pictures into the JSON values that
 * answers carry. Picture and clip URLs start with m_origin, so setOrigin has to run before
 * requests are answered, and setTrailers decides whether videos lead to served clips or to
 * simulated ones.
 */
#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"
#include "TrailerStore.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

// Catalogue, pictures and state are kept as references and must outlive this object.
Endpoints::Endpoints(const Catalogue& catalogue, const PictureStore& pictures, ServiceState& state, Clock clock,
                     Logger log)
    : m_catalogue(catalogue), m_pictures(pictures), m_state(state), m_clock(std::move(clock)), m_log(std::move(log))
{
    // Names are matched exactly, including case and the ".ashx" ending. A handler left out of this
    // table cannot be reached through answer, which replies 404 instead.
    m_handlers = {
        {"GetConfig.ashx", &Endpoints::getConfig},
        {"AutoLogin.ashx", &Endpoints::autoLogin},
        {"Login.ashx", &Endpoints::login},
        {"Logout.ashx", &Endpoints::logout},
        {"GetVerificationCode.ashx", &Endpoints::getVerificationCode},
        {"GetUserData.ashx", &Endpoints::getUserData},
        {"GetMenuTab.ashx", &Endpoints::getMenuTab},
        {"GetMenu.ashx", &Endpoints::getMenu},
        {"GetSubjectList.ashx", &Endpoints::getSubjectList},
        {"GetGameList.ashx", &Endpoints::getGameList},
        {"GetSubjectDetails.ashx", &Endpoints::getSubjectDetails},
        {"GetGameFavoriteList.ashx", &Endpoints::getGameFavoriteList},
        {"GetMyGameHistory.ashx", &Endpoints::getMyGameHistory},
        {"GetGameDetails.ashx", &Endpoints::getGameDetails},
        {"SetGameFavoriteStatus.ashx", &Endpoints::setGameFavoriteStatus},
        {"GetGameToken.ashx", &Endpoints::getGameToken},
        {"GetShopList.ashx", &Endpoints::getShopList},
        {"GetRechargeMoney.ashx", &Endpoints::getRechargeMoney},
        {"GetOrderStage.ashx", &Endpoints::getOrderStage},
        {"GetUserVipData.ashx", &Endpoints::getUserVipData},
        {"GetUserDiamondData.ashx", &Endpoints::getUserDiamondData},
        {"GetPrefIcon.ashx", &Endpoints::getPrefIcon},
        {"SaveUserIcon.ashx", &Endpoints::saveUserIcon},
        {"SaveNickName.ashx", &Endpoints::saveNickName},
        {"GetTaoBaoData.ashx", &Endpoints::getTaoBaoData},
        {"ReceiveCodeAward.ashx", &Endpoints::receiveCodeAward},
        {"GetMiscellaneous.ashx", &Endpoints::getMiscellaneous},
        {"GetUserMessage.ashx", &Endpoints::getUserMessage},
        {"GameStrategyList.ashx", &Endpoints::gameStrategyList},
        {"GetDataDetails.ashx", &Endpoints::getDataDetails},
        {"GetSearchList.ashx", &Endpoints::getSearchList},
        {"GetGPUList.ashx", &Endpoints::getGpuList},
    };
}

// Data is a string even when it holds JSON: the object {"a":1} travels as text with its quotes
// escaped, so a client has to parse twice.
std::string Endpoints::envelope(int result, int code, const std::string& description, const std::string& data)
{
    Json::Value value(Json::objectValue);
    value["Result"] = result;
    value["Code"] = code;
    value["Description"] = description;
    value["Data"] = data;
    return writeJson(value);
}

// The caller's Result value goes out with Code 0, the reverse of refused, which keeps Result at 0
// and sets Code.
Endpoints::Answer Endpoints::refusal(int result, const std::string& description, int status)
{
    return {status, envelope(result, 0, description)};
}

// A null value sends an empty Data string, whereas an empty object or list is not null and is
// still sent as JSON.
Endpoints::Answer Endpoints::success(const std::string& description, const Json::Value& data)
{
    return {200, envelope(0, 0, description, data.isNull() ? std::string() : writeJson(data))};
}

Endpoints::Answer Endpoints::refused(int code, const std::string& description)
{
    return {200, envelope(0, code, description)};
}

std::string Endpoints::lastSmsCode(const std::string& phone) const
{
    auto found = m_lastSmsCodes.find(phone);
    return found == m_lastSmsCodes.end() ? std::string() : found->second;
}

std::string Endpoints::simulatedVideoUrl(const std::string& name, double lengthSeconds)
{
    char length[32];
    std::snprintf(length, sizeof length, "%.1f", lengthSeconds);
    return "sim-video://" + name + "?length=" + length;
}

// A served clip is used only when trailers are set, simulation is off and the store knows the
// name. Otherwise the URL is a simulated one with the catalogue's length, or 10 seconds for a name
// the catalogue lacks.
std::string Endpoints::videoUrl(const std::string& name) const
{
    const TrailerStore::Clip* clip = m_trailers && !m_simulatedVideos ? m_trailers->find(name) : nullptr;
    if (clip)
        return m_origin + "/video/" + clip->fileName;
    const CatalogueVideo* video = m_catalogue.video(name);
    return simulatedVideoUrl(name, video ? video->seconds : 10.0);
}

Endpoints::Answer Endpoints::answer(const std::string& endpoint, const QueryString& query)
{
    auto found = m_handlers.find(endpoint);
    if (found == m_handlers.end())
        return refusal(kResultUnknownEndpoint, "接口不存在", 404);
    return (this->*(found->second))(query);
}

// On false, answer is filled in and account is untouched, so a handler can return answer at once;
// on true it is the other way round. The account handed out is a copy of what m_state returned.
bool Endpoints::requireAccount(const QueryString& query, bool phoneOnly, Account& account, Answer& answer)
{
    const std::string userId = query.get("UserId");
    std::optional<Account> found = userId.empty() ? std::nullopt : m_state.account(userId);
    if (!found) {
        answer = refused(kCodeUnknownAccount, "账号不存在，请重新登录");
        return false;
    }
    if (phoneOnly && found->kind != Account::Kind::Phone) {
        answer = refused(kCodeLoginRequired, "请登录账号！");
        return false;
    }
    account = *found;
    return true;
}

// A width or height of 0 or less means the picture's own, each decided separately: 300 and 0 for a
// 400 x 600 picture give 300 x 600. An unknown key gives null.
Json::Value Endpoints::image(const std::string& key, int width, int height) const
{
    Json::Value value(Json::objectValue);
    const PictureStore::Picture* picture = m_pictures.find(key);
    if (!picture)
        return Json::Value(Json::nullValue);
    value["Type"] = 1;
    value["ImageId"] = picture->imageId;
    value["W"] = width > 0 ? width : picture->width;
    value["H"] = height > 0 ? height : picture->height;
    value["Name"] = picture->key;
    value["Url"] = m_origin + "/res/" + picture->fileName;
    value["MD5"] = picture->md5;
    return value;
}

// Null for an unknown game. Unlike in image, the video's own W and H are sent as given, without a
// fallback. An unknown poster key leaves only the Image member null.
Json::Value Endpoints::trailer(const std::string& gameId, const std::string& videoName, const std::string& posterKey,
                               int width, int height) const
{
    const CatalogueGame* game = m_catalogue.game(gameId);
    if (!game)
        return Json::Value(Json::nullValue);
    int videoId = 0;
    parseInt(gameId, videoId);
    Json::Value value(Json::objectValue);
    value["Type"] = 1;
    value["VideoId"] = videoId;
    value["W"] = width;
    value["H"] = height;
    value["Name"] = game->name;
    value["Url"] = videoUrl(videoName);
    value["Image"] = image(posterKey, width, height);
    return value;
}

// An unknown game gives an empty object rather than null.
Json::Value Endpoints::gameSummary(const std::string& gameId) const
{
    Json::Value value(Json::objectValue);
    if (const CatalogueGame* game = m_catalogue.game(gameId)) {
        value["GameName"] = game->name;
        value["GameId"] = game->gameId;
        value["CloudGameId"] = game->cloudGameId;
        value["CloudGameData"] = game->cloudGameData;
    }
    return value;
}

Json::Value Endpoints::recommendList(bool subjectTab) const
{
    const auto& entries = subjectTab ? m_catalogue.subjectRecommend() : m_catalogue.menuRecommend();
    Json::Value list(Json::arrayValue);
    for (const CatalogueRecommend& entry : entries) {
        const PictureStore::PictureSize size = PictureStore::bannerSize(subjectTab, entry.orderId);
        const int width = size.width;
        const int height = size.height;
        // The key has to be spelled as PictureStore::prepare spells it, for example
        // "banner-menu-1", or image finds nothing. bannerSize is used there too, so W and H match
        // the drawn file.
        const std::string posterKey = std::string(subjectTab ? "banner-subject-" : "banner-menu-") +
                                      std::to_string(entry.orderId);
        Json::Value item(Json::objectValue);
        item["PageId"] = entry.pageId;
        item["PageData"] = entry.pageData;
        item["OrderId"] = entry.orderId;
        if (entry.kind == "video") {
            const CatalogueVideo* video = m_catalogue.video(entry.video);
            item["DataType"] = 1;
            item["Video"] = trailer(video ? video->gameId : "", entry.video, posterKey, width, height);
        } else {
            item["DataType"] = 2;
            item["Image"] = image(posterKey, width, height);
        }
        list.append(item);
    }
    return list;
}

}  // namespace nimbarra::service
