// The answers of the home page's and the game details' requests.
#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

Endpoints::Answer Endpoints::getMenuTab(const QueryString& query)
{
    std::optional<Account> account = m_state.account(query.get("UserId"));
    const int64_t readUpTo = account ? account->messagesReadUpTo : 0;
    bool needRead = false;
    Json::Value messages(Json::arrayValue);
    if (account)
        for (const UserMessage& message : m_state.messages(account->userId)) {
            needRead = needRead || message.created > readUpTo;
            Json::Value item(Json::objectValue);
            item["Text"] = message.text;
            messages.append(item);
        }
    const bool broadcasts = m_catalogue.receivesBroadcasts(query.get("UserId"));
    for (auto it = m_catalogue.messages().rbegin(); broadcasts && it != m_catalogue.messages().rend(); ++it) {
        needRead = needRead || parseDisplayTime(it->updateTime) > readUpTo;
        Json::Value item(Json::objectValue);
        item["Text"] = it->text;
        messages.append(item);
    }
    Json::Value tabs(Json::arrayValue);
    for (size_t i = 0; i < m_catalogue.tabs().size(); ++i) {
        Json::Value tab(Json::objectValue);
        tab["Name"] = m_catalogue.tabs()[i].first;
        tab["Type"] = m_catalogue.tabs()[i].second;
        tab["GameType"] = m_catalogue.tabGameTypes()[i];
        tabs.append(tab);
    }
    Json::Value data(Json::objectValue);
    data["IsNeedRead"] = needRead;
    data["MessageList"] = messages;
    data["TabList"] = tabs;
    return success("", data);
}

Endpoints::Answer Endpoints::getMenu(const QueryString& query)
{
    Json::Value history(Json::arrayValue);
    if (std::optional<Account> account = m_state.account(query.get("UserId"))) {
        // The recommendation tab has room for three recent games.
        for (const HistoryEntry& entry : m_state.history(account->userId)) {
            if (history.size() >= 3)
                break;
            if (m_catalogue.game(entry.gameId))
                history.append(gameSummary(entry.gameId));
        }
    }
    Json::Value games(Json::arrayValue);
    for (const std::string& gameId : m_catalogue.menuGames()) {
        Json::Value item = gameSummary(gameId);
        // Four columns 445 apart and rows 283 apart: a focused cover grows by a
        // tenth and its frame reaches a little further; both clear the next.
        item["Image"] = image("cover-" + gameId, 400, 248);
        games.append(item);
    }
    Json::Value data(Json::objectValue);
    data["RecommendList"] = recommendList(false);
    data["MyGameHistory"] = history;
    data["GameList"] = games;
    return success("", data);
}

Endpoints::Answer Endpoints::getSubjectList(const QueryString&)
{
    Json::Value subjects(Json::arrayValue);
    for (const CatalogueTopic& topic : m_catalogue.topics()) {
        Json::Value item(Json::objectValue);
        item["SubjectName"] = topic.subjectName;
        item["SubjectId"] = topic.subjectId;
        // Three columns 594 apart, rows 286 apart.
        item["Image"] = image("tile-topic-" + std::to_string(topic.subjectId), 540, 256);
        subjects.append(item);
    }
    Json::Value data(Json::objectValue);
    data["RecommendList"] = recommendList(true);
    data["SubjectList"] = subjects;
    return success("", data);
}

Endpoints::Answer Endpoints::getGameList(const QueryString& query)
{
    int gameType = 0;
    if (!parseInt(query.get("GameType"), gameType))
        return refusal(kResultBadRequest, "参数错误");
    Json::Value games(Json::arrayValue);
    for (const CatalogueGame& game : m_catalogue.games()) {
        if (game.gameType != gameType)
            continue;
        Json::Value item = gameSummary(game.gameId);
        // Five columns 358 apart, rows 540 apart, the first row's top below
        // the tab row: a focused poster and its frame clear all of them.
        item["Image"] = image("poster-" + game.gameId, 300, 450);
        games.append(item);
    }
    Json::Value data(Json::objectValue);
    data["GameList"] = games;
    return success("", data);
}

Endpoints::Answer Endpoints::getSubjectDetails(const QueryString& query)
{
    int subjectId = 0;
    const CatalogueTopic* topic = parseInt(query.get("SubjectId"), subjectId) ? m_catalogue.topic(subjectId) : nullptr;
    if (!topic)
        return refused(kCodeRefused, "专题不存在");
    Json::Value games(Json::arrayValue);
    for (const std::string& gameId : topic->games) {
        const CatalogueGame* game = m_catalogue.game(gameId);
        Json::Value item(Json::objectValue);
        item["GameName"] = game->name;
        item["GameId"] = game->gameId;
        item["GameText"] = game->introduce;
        item["Image"] = image("cover-" + gameId, 340, 210);
        games.append(item);
    }
    Json::Value data(Json::objectValue);
    data["Image"] = image("backdrop-topic-" + std::to_string(topic->subjectId), 1920, 1080);
    data["SubjectName"] = topic->subjectName;
    data["SubjectText"] = topic->subjectText;
    data["GameList"] = games;
    return success("", data);
}

Endpoints::Answer Endpoints::getGameFavoriteList(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    Json::Value games(Json::arrayValue);
    for (const std::string& gameId : m_state.favourites(account.userId)) {
        if (!m_catalogue.game(gameId))
            continue;
        Json::Value item = gameSummary(gameId);
        // The history's poster size: in the favourites' grid it leaves the
        // focus frame room between the rows and the columns.
        item["Image"] = image("poster-" + gameId, 310, 440);
        games.append(item);
    }
    Json::Value data(Json::objectValue);
    data["GameList"] = games;
    return success("", data);
}

Endpoints::Answer Endpoints::getMyGameHistory(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    Json::Value games(Json::arrayValue);
    for (const HistoryEntry& entry : m_state.history(account.userId)) {
        if (!m_catalogue.game(entry.gameId))
            continue;
        Json::Value item = gameSummary(entry.gameId);
        // To the minute: the history tile has room for no more.
        item["LastPlayTime"] = formatTime(entry.lastPlay).substr(0, 16);
        item["PlayTime"] = Json::Int64(entry.playMinutes);
        item["Image"] = image("poster-" + entry.gameId, 310, 440);
        games.append(item);
    }
    Json::Value data(Json::objectValue);
    data["GameList"] = games;
    return success("", data);
}

Endpoints::Answer Endpoints::getGameDetails(const QueryString& query)
{
    const CatalogueGame* game = m_catalogue.game(query.get("GameId"));
    if (!game)
        return refused(kCodeRefused, "游戏不存在");
    std::optional<Account> account = m_state.account(query.get("UserId"));
    if (account)
        m_state.setLastViewedGame(account->userId, game->gameId);
    Json::Value data(Json::objectValue);
    data["GameId"] = game->gameId;
    data["GameName"] = game->name;
    data["CloudGameId"] = game->cloudGameId;
    data["CloudGameData"] = game->cloudGameData;
    data["GameIntroduce"] = game->introduce;
    data["GameType"] = m_catalogue.gameTypeName(game->gameType);
    data["ConsumeDiamondNum"] = game->consumeDiamondNum;
    data["IsFavorite"] = account ? m_state.isFavourite(account->userId, game->gameId) : false;
    data["Video"] = trailer(game->gameId, "trailer-" + game->gameId, "shot-" + game->gameId, 1000, 560);
    return success("", data);
}

Endpoints::Answer Endpoints::setGameFavoriteStatus(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    const CatalogueGame* game = m_catalogue.game(query.get("GameId"));
    if (!game)
        return refused(kCodeRefused, "游戏不存在");
    const bool favourite = m_state.toggleFavourite(account.userId, game->gameId, now());
    Json::Value data(Json::objectValue);
    data["IsFavorite"] = favourite;
    return success(favourite ? "收藏成功" : "已取消收藏", data);
}

Endpoints::Answer Endpoints::getGameToken(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    // The request names no game: it is the one whose details the user opened last.
    const CatalogueGame* game = m_catalogue.game(account.lastViewedGame);
    if (!game)
        return refused(kCodeRefused, "请先选择游戏");
    if (account.diamond <= 0)
        return refused(kCodeRefused, "钻石不足！请去充值");
    const int64_t time = now();
    Database::Transaction transaction(m_state.database());
    // A start is billed as its first minute; the rest is the host's business.
    m_state.addDiamonds(account.userId, -game->consumeDiamondNum, false);
    m_state.recordPlay(account.userId, game->gameId, time, 1);
    m_state.addPlayMinutes(account.userId, 1);
    if (!transaction.commit())
        return refused(kCodeRefused, "启动失败，请稍后再试");
    Json::Value data(Json::objectValue);
    data["UserToken"] = randomHex(16);
    data["GameId"] = game->gameId;
    data["CloudGameId"] = game->cloudGameId;
    return success("", data);
}

}  // namespace nimbarra::service
