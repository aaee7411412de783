#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace nimbarra::service {

namespace {

// SMS codes live five minutes and allow five wrong tries; a new code may be
// asked for once a minute, as the login dialog's countdown expects.
constexpr int64_t kSmsLifetime = 300;
constexpr int64_t kSmsResendInterval = 60;
constexpr int kSmsMaxFailures = 5;
// Times are shown as a user in the service's market reads them (UTC+8).
constexpr int64_t kDisplayZoneOffset = 8 * 3600;
constexpr int kMaxSearchResults = 20;
constexpr size_t kMaxNickNameCharacters = 8;

std::string writeJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

struct CivilTime {
    int year, month, day, hour, minute, second;
};

CivilTime civil(int64_t seconds)
{
    const time_t shifted = time_t(seconds + kDisplayZoneOffset);
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::string formatTime(int64_t seconds)
{
    if (seconds <= 0)
        return {};
    const CivilTime t = civil(seconds);
    char buffer[80];  // room for any int fields, so the formatter never truncates
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

std::string formatDate(int64_t seconds)
{
    const CivilTime t = civil(seconds);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buffer;
}

std::string formatMonth(int64_t seconds)
{
    const CivilTime t = civil(seconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d年%02d月", t.year, t.month);
    return buffer;
}

// A record with the time it is listed under.
struct DatedItem {
    int64_t time;
    Json::Value item;
};

// Month groups, newest first, each listing its records under `listKey`.
// Records are ordered by the time they show, not by when they were written:
// a purchase is written when it is paid but shown at its order's time, so a
// grant written in between would otherwise split a month in two.
Json::Value groupByMonth(std::vector<DatedItem> records, const char* listKey)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const DatedItem& a, const DatedItem& b) { return a.time > b.time; });
    Json::Value months(Json::arrayValue);
    for (DatedItem& record : records) {
        const std::string month = formatMonth(record.time);
        if (months.empty() || months[months.size() - 1]["MonthTime"].asString() != month) {
            Json::Value entry(Json::objectValue);
            entry["MonthTime"] = month;
            entry[listKey] = Json::Value(Json::arrayValue);
            months.append(entry);
        }
        months[months.size() - 1][listKey].append(std::move(record.item));
    }
    return months;
}

// "YYYY-MM-DD HH:MM" in UTC+8 to seconds; 0 when it is not such a text.
int64_t parseDisplayTime(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) < 3)
        return 0;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return int64_t(timegm(&parts)) - kDisplayZoneOffset;
}

bool isPhoneNumber(const std::string& text)
{
    if (text.size() != 11 || text[0] != '1')
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Strict decimal: no sign games, no trailing junk, within int range.
bool parseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return false;
    long long result = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        result = result * 10 + (text[i] - '0');
    }
    if (start)
        result = -result;
    if (result < INT32_MIN || result > INT32_MAX)
        return false;
    value = int(result);
    return true;
}

// Code points of a valid UTF-8 text; -1 for invalid bytes or control characters.
long countCharacters(const std::string& text)
{
    long count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (c < 0x80) {
            length = 1;
            codePoint = c;
        } else if ((c & 0xe0) == 0xc0) {
            length = 2;
            codePoint = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            length = 3;
            codePoint = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return -1;
        }
        if (i + length > text.size())
            return -1;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return -1;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return -1;
        if (codePoint < 0x20 || codePoint == 0x7f)
            return -1;
        i += length;
        ++count;
    }
    return count;
}

std::string upperAscii(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string vipName(int vipType)
{
    switch (vipType) {
    case 1:
        return "白银会员";
    case 2:
        return "黄金会员";
    case 3:
        return "白金会员";
    default:
        return "";
    }
}

std::string smsDigest(const std::string& phone, const std::string& code) { return sha256Hex("sms:" + phone + ":" + code); }

}  // namespace

Endpoints::Endpoints(const Catalogue& catalogue, const PictureStore& pictures, ServiceState& state, Clock clock,
                     Logger log)
    : m_catalogue(catalogue), m_pictures(pictures), m_state(state), m_clock(std::move(clock)), m_log(std::move(log))
{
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

std::string Endpoints::envelope(int result, int code, const std::string& description, const std::string& data)
{
    Json::Value value(Json::objectValue);
    value["Result"] = result;
    value["Code"] = code;
    value["Description"] = description;
    value["Data"] = data;
    return writeJson(value);
}

Endpoints::Answer Endpoints::refusal(int result, const std::string& description, int status)
{
    return {status, envelope(result, 0, description)};
}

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

std::string Endpoints::videoUrl(const std::string& name, double lengthSeconds)
{
    char length[32];
    std::snprintf(length, sizeof length, "%.1f", lengthSeconds);
    return "sim-video://" + name + "?length=" + length;
}

Endpoints::Answer Endpoints::answer(const std::string& endpoint, const QueryString& query)
{
    auto found = m_handlers.find(endpoint);
    if (found == m_handlers.end())
        return refusal(kResultUnknownEndpoint, "接口不存在", 404);
    return (this->*(found->second))(query);
}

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

Json::Value Endpoints::trailer(const std::string& gameId, const std::string& posterKey, int width, int height) const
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
    value["Url"] = videoUrl("trailer-" + game->gameId, game->trailerLength);
    value["Image"] = image(posterKey, width, height);
    return value;
}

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
    // The menu's two tiles sit left of the play-history column, so they are
    // narrower than the topic tab's, which has the row to itself.
    const int width = subjectTab ? 860 : 560;
    const int height = 400;
    Json::Value list(Json::arrayValue);
    for (const CatalogueRecommend& entry : entries) {
        const std::string posterKey = std::string(subjectTab ? "banner-subject-" : "banner-menu-") +
                                      std::to_string(entry.orderId);
        Json::Value item(Json::objectValue);
        item["PageId"] = entry.pageId;
        item["PageData"] = entry.pageData;
        item["OrderId"] = entry.orderId;
        if (entry.kind == "video") {
            // A topic's video is the trailer of its first game.
            std::string gameId = entry.pageData;
            if (entry.pageId == 2) {
                int subjectId = 0;
                const CatalogueTopic* topic = parseInt(entry.pageData, subjectId) ? m_catalogue.topic(subjectId) : nullptr;
                gameId = topic && !topic->games.empty() ? topic->games.front() : "";
            }
            item["DataType"] = 1;
            item["Video"] = trailer(gameId, posterKey, width, height);
        } else {
            item["DataType"] = 2;
            item["Image"] = image(posterKey, width, height);
        }
        list.append(item);
    }
    return list;
}

// --- Configuration and accounts -------------------------------------------------

Endpoints::Answer Endpoints::getConfig(const QueryString&)
{
    const CatalogueConfig& config = m_catalogue.config();
    Json::Value value(Json::objectValue);
    value["LoginBindPhone"] = config.loginBindPhone;
    value["IsVideoPlay"] = config.isVideoPlay;
    value["IsMenuVideoPlay"] = config.isMenuVideoPlay;
    value["GaveDiamond"] = config.gaveDiamond;
    value["LoginGaveDiamond"] = config.loginGaveDiamond;
    const struct {
        const char* member;
        const char* picture;
        const char* extraKey;
        std::string extraValue;
    } codes[] = {{"RCodePopImage", "code-pop", "CodeUrl", config.codeUrl},
                 {"RCodeQQQunImage", "code-qqqun", "QQQuanKey", config.qqQuanKey},
                 {"RCodeTaoBaoImage", "code-taobao", "CodeUrl", m_catalogue.taoBaoUrl()}};
    for (const auto& code : codes) {
        Json::Value entry(Json::objectValue);
        if (const PictureStore::Picture* picture = m_pictures.find(code.picture)) {
            entry["ImageId"] = picture->imageId;
            entry["MD5"] = picture->md5;
            entry["Url"] = m_origin + "/res/" + picture->fileName;
        }
        entry[code.extraKey] = code.extraValue;
        value[code.member] = entry;
    }
    value["TVControlUrl"] = m_origin + config.tvControlPath;
    value["QQQunText"] = config.qqQunText;
    Json::Value notice(Json::objectValue);
    notice["Text"] = config.usersNotice;
    value["UsersNotice"] = notice;
    // This answer carries its payload in "Description".
    return {200, envelope(0, 0, writeJson(value))};
}

Endpoints::Answer Endpoints::getVerificationCode(const QueryString& query)
{
    const std::string phone = query.get("PhoneNum");
    if (!isPhoneNumber(phone))
        return refused(kCodeRefused, "手机号码格式不正确");
    const int64_t time = now();
    if (auto previous = m_state.smsCode(phone); previous && time - previous->sentAt < kSmsResendInterval)
        return refused(kCodeRefused, "验证码已发送，请稍后再试");
    const std::string code = m_demoSmsCode.empty() ? randomDigits(6) : m_demoSmsCode;
    if (!m_state.setSmsCode(phone, smsDigest(phone, code), time))
        return refused(kCodeRefused, "验证码发送失败，请稍后再试");
    m_lastSmsCodes[phone] = code;
    // The service's log stands in for the SMS gateway.
    m_log("SMS to " + phone + ": verification code " + code);
    return refused(0, "验证码已发送");
}

Endpoints::Answer Endpoints::login(const QueryString& query)
{
    const std::string phone = query.get("PhoneNum");
    const std::string device = query.get("HardwareAccount");
    const std::string code = query.get("VerificationCode");
    if (!isPhoneNumber(phone))
        return refused(kCodeRefused, "手机号码格式不正确");
    if (query.get("UserId") != phone || device.empty())
        return refusal(kResultBadRequest, "参数错误");
    std::optional<SmsCode> sent = m_state.smsCode(phone);
    const int64_t time = now();
    if (!sent)
        return refused(kCodeRefused, "请先获取验证码");
    if (time - sent->sentAt > kSmsLifetime || sent->failedAttempts >= kSmsMaxFailures) {
        m_state.removeSmsCode(phone);
        return refused(kCodeRefused, "验证码已失效，请重新获取");
    }
    if (!constantTimeEquals(sent->codeHash, smsDigest(phone, code))) {
        m_state.noteFailedSmsAttempt(phone);
        return refused(kCodeRefused, "验证码错误");
    }

    Database::Transaction transaction(m_state.database());
    // A code is good for one login only.
    m_state.removeSmsCode(phone);
    std::optional<Account> existing = m_state.account(phone);
    if (existing && existing->kind != Account::Kind::Phone)
        return refused(kCodeRefused, "该号码无法登录");
    const bool isNew = !existing;
    if (isNew) {
        Account account;
        account.userId = phone;
        account.kind = Account::Kind::Phone;
        account.nickName = "玩家" + phone.substr(7);
        account.diamond = m_catalogue.config().loginGaveDiamond;
        account.gaveAllDiamond = account.diamond;
        account.created = time;
        if (!m_state.createAccount(account))
            return refused(kCodeRefused, "登录失败，请稍后再试");
        if (account.diamond > 0)
            m_state.addDiamondRecord(phone, {2, "新用户登录赠送", "", 0, time, account.diamond});
    }
    const std::string token = randomHex(16);
    if (!m_state.setToken(phone, device, sha256Hex(token), time) || !transaction.commit())
        return refused(kCodeRefused, "登录失败，请稍后再试");

    Json::Value data(Json::objectValue);
    data["isNewAccount"] = isNew;
    data["UserId"] = phone;
    data["Password"] = token;
    return success("登录成功", data);
}

Endpoints::Answer Endpoints::autoLogin(const QueryString& query)
{
    const std::string userId = query.get("UserId");
    const std::string device = query.get("HardwareAccount");
    const std::string userType = query.get("UserType");
    if (userId.empty() || device.empty())
        return refusal(kResultBadRequest, "参数错误");
    const int64_t time = now();
    std::optional<Account> existing = m_state.account(userId);

    if (userType == "0") {
        // The tourist account is the device's own: another account id here would
        // let any device act as any user without a password.
        if (userId != device || (existing && existing->kind != Account::Kind::Tourist))
            return refused(kCodeRefused, "游客登录失败，请重新登录");
        const bool isNew = !existing;
        if (isNew) {
            Account account;
            account.userId = userId;
            account.kind = Account::Kind::Tourist;
            account.nickName = "游客" + (userId.size() > 4 ? userId.substr(userId.size() - 4) : userId);
            account.diamond = m_catalogue.config().gaveDiamond;
            account.gaveAllDiamond = account.diamond;
            account.created = time;
            Database::Transaction transaction(m_state.database());
            if (!m_state.createAccount(account))
                return refused(kCodeRefused, "游客登录失败，请稍后再试");
            if (account.diamond > 0)
                m_state.addDiamondRecord(userId, {2, "游客赠送", "", 0, time, account.diamond});
            transaction.commit();
        }
        Json::Value data(Json::objectValue);
        data["isNewAccount"] = isNew;
        // The logged-in user id travels in "Description".
        return {200, envelope(0, 0, userId, writeJson(data))};
    }
    if (userType == "1") {
        std::optional<std::string> stored = m_state.tokenHash(userId, device);
        const std::string offered = sha256Hex(query.get("PassWord"));
        if (!existing || existing->kind != Account::Kind::Phone || !stored || query.get("PassWord").empty() ||
            !constantTimeEquals(*stored, offered))
            return refused(kCodeRefused, "登录已失效，请重新登录");
        Json::Value data(Json::objectValue);
        data["isNewAccount"] = false;
        return {200, envelope(0, 0, userId, writeJson(data))};
    }
    return refusal(kResultBadRequest, "参数错误");
}

Endpoints::Answer Endpoints::logout(const QueryString& query)
{
    const std::string userId = query.get("UserId");
    const std::string device = query.get("HardwareAccount");
    // The token of this device stops working; other devices stay logged in.
    if (std::optional<Account> account = m_state.account(userId); account && account->kind == Account::Kind::Phone)
        m_state.removeToken(userId, device);
    return refused(0, "已退出登录");
}

Endpoints::Answer Endpoints::getUserData(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    const bool member = account.vipType > 0 && account.vipEnd > now();
    Json::Value data(Json::objectValue);
    data["UserId"] = account.userId;
    data["NickName"] = account.nickName;
    data["Diamond"] = Json::Int64(account.diamond);
    data["GaveAllDiamond"] = Json::Int64(account.gaveAllDiamond);
    data["VipType"] = member ? account.vipType : 0;
    data["UserType"] = int(account.kind);
    // One level for each hour played, so the card has something to show.
    const int64_t grade = 1 + account.playMinutes / 60;
    data["UserGrade"] = Json::Int64(grade);
    data["LvExp"] = Json::Int64(account.playMinutes % 60);
    data["SexType"] = 0;
    data["LvExpAll"] = 60;
    data["UserIcon"] = image("icon-" + std::to_string(account.iconOrderId), 200, 200);
    data["UserVipTime"] = member ? formatDate(account.vipEnd) + "到期" : "";
    return success("", data);
}

// --- Home page and catalogue ----------------------------------------------------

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
    for (auto it = m_catalogue.messages().rbegin(); it != m_catalogue.messages().rend(); ++it) {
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
        item["Image"] = image("cover-" + gameId, 420, 260);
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
        item["Image"] = image("tile-topic-" + std::to_string(topic.subjectId), 570, 270);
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
        item["Image"] = image("poster-" + game.gameId, 330, 500);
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
        item["Image"] = image("poster-" + gameId, 330, 500);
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
        item["LastPlayTime"] = formatTime(entry.lastPlay);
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
    data["Video"] = trailer(game->gameId, "shot-" + game->gameId, 1000, 560);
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

// --- Store ------------------------------------------------------------------------

Endpoints::Answer Endpoints::getShopList(const QueryString&)
{
    Json::Value list(Json::arrayValue);
    for (const CatalogueProduct& product : m_catalogue.products()) {
        Json::Value item(Json::objectValue);
        item["Type"] = product.type;
        item["Name"] = product.name;
        item["ProductId"] = product.productId;
        item["RMBNun"] = product.rmb;
        item["PropNum"] = product.propNum;
        item["IsVipBuy"] = product.isVipBuy;
        item["Image"] = image("product-" + product.productId, 1300, 180);
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["ShopList"] = list;
    return success("", data);
}

Endpoints::Answer Endpoints::getRechargeMoney(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    const CatalogueProduct* product = m_catalogue.product(query.get("ProductId"));
    if (!product)
        return refused(kCodeRefused, "商品不存在");
    const int64_t time = now();
    if (product->isVipBuy && !(account.vipType > 0 && account.vipEnd > time))
        return refused(kCodeRefused, "该价格为会员专享价格，请先成为会员。");
    const CivilTime t = civil(time);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    Order order;
    order.orderCode = "NB" + std::string(stamp) + randomDigits(6);
    order.userId = account.userId;
    order.productId = product->productId;
    order.created = time;
    const std::string notifySecret = randomHex(16);
    order.notifyHash = sha256Hex(notifySecret);
    if (!m_state.createOrder(order))
        return refused(kCodeRefused, "下单失败，请稍后再试");
    Json::Value value(Json::objectValue);
    value["OrderCode"] = order.orderCode;
    value["BuyBackUrl"] =
        m_origin + "/VO300_Api/Nimbarra/BuyBack.ashx?OrderCode=" + order.orderCode + "&Notify=" + notifySecret;
    // This answer carries its payload in "Description".
    return {200, envelope(0, 0, writeJson(value))};
}

Endpoints::Answer Endpoints::buyBack(const QueryString& query)
{
    std::optional<Order> order = m_state.order(query.get("OrderCode"));
    if (!order || !constantTimeEquals(order->notifyHash, sha256Hex(query.get("Notify"))))
        return refusal(kResultBadSignature, "通知校验失败", 403);
    const int64_t time = now();
    const CatalogueProduct* product = m_catalogue.product(order->productId);
    // A repeated notification changes nothing: the order is granted once.
    if (order->stage != Order::Stage::Open || !product)
        return {200, envelope(0, 0, std::to_string(int(order->stage)))};
    Database::Transaction transaction(m_state.database());
    if (query.get("PayResult") == "1") {
        m_state.setOrderStage(order->orderCode, Order::Stage::Failed, time);
        transaction.commit();
        return {200, envelope(0, 0, "1")};
    }
    if (!m_state.setOrderStage(order->orderCode, Order::Stage::Paid, time))
        return refused(kCodeRefused, "订单状态错误");
    if (product->type == 2) {
        std::optional<Account> account = m_state.account(order->userId);
        const int64_t start = account && account->vipEnd > time ? account->vipEnd : time;
        const int64_t end = start + int64_t(product->propNum) * 86400;
        const int grade = std::max(product->vipType, account && account->vipEnd > time ? account->vipType : 0);
        m_state.setMembership(order->userId, grade, end);
        m_state.addVipRecord(order->userId,
                             {product->type, product->name, order->orderCode, order->created, start, end,
                              vipName(product->vipType)});
    } else {
        m_state.addDiamonds(order->userId, product->propNum, false);
        m_state.addDiamondRecord(order->userId, {1, product->name, order->orderCode, order->created, 0, product->propNum});
    }
    m_state.addMessage(order->userId, {2, "充值", "充值成功：" + product->name, time});
    if (!transaction.commit())
        return refused(kCodeRefused, "订单状态错误");
    m_log("order " + order->orderCode + " paid");
    return {200, envelope(0, 0, "0")};
}

Endpoints::Answer Endpoints::getOrderStage(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    std::optional<Order> order = m_state.order(query.get("OrderCode"));
    // Another user's order is reported as missing, not as someone else's.
    if (!order || order->userId != account.userId)
        return refused(kCodeRefused, "订单不存在");
    // The stage itself is the "Description": "0" paid, "1" failed, "2" open.
    return {200, envelope(0, 0, std::to_string(int(order->stage)))};
}

Endpoints::Answer Endpoints::getUserVipData(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    std::vector<DatedItem> records;
    for (const VipRecord& record : m_state.vipRecords(account.userId)) {
        Json::Value item(Json::objectValue);
        item["Type"] = record.type;
        item["Name"] = record.name;
        item["OrderCode"] = record.orderCode;
        item["OrderCodeCreateTime"] = formatTime(record.orderTime);
        item["VipCreateTime"] = formatTime(record.vipStart);
        item["VipEndTime"] = formatTime(record.vipEnd);
        item["VipBuyType"] = record.vipBuyType;
        records.push_back({record.orderTime, std::move(item)});
    }
    Json::Value data(Json::objectValue);
    data["MonthList"] = groupByMonth(std::move(records), "VipList");
    return success("", data);
}

Endpoints::Answer Endpoints::getUserDiamondData(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    std::vector<DatedItem> records;
    for (const DiamondRecord& record : m_state.diamondRecords(account.userId)) {
        Json::Value item(Json::objectValue);
        item["ShowType"] = record.showType;
        item["Name"] = record.name;
        item["OrderCode"] = record.orderCode;
        item["OrderCodeCreateTime"] = formatTime(record.orderTime);
        item["DiamondGaveTime"] = formatTime(record.gaveTime);
        // Diamonds do not expire.
        item["DiamondEndTime"] = record.showType == 2 ? "长期有效" : "";
        item["DiamondNum"] = Json::Int64(record.diamondNum);
        records.push_back({record.showType == 1 ? record.orderTime : record.gaveTime, std::move(item)});
    }
    Json::Value data(Json::objectValue);
    data["MonthList"] = groupByMonth(std::move(records), "DiamondList");
    return success("", data);
}

// --- Profile -----------------------------------------------------------------------

Endpoints::Answer Endpoints::getPrefIcon(const QueryString&)
{
    Json::Value icons(Json::arrayValue);
    for (const CatalogueIcon& icon : m_catalogue.icons()) {
        Json::Value item(Json::objectValue);
        item["PropName"] = icon.propName;
        item["OrderId"] = icon.orderId;
        item["PropIcon"] = image("icon-" + std::to_string(icon.orderId), 163, 163);
        icons.append(item);
    }
    Json::Value data(Json::objectValue);
    data["IconList"] = icons;
    return success("", data);
}

Endpoints::Answer Endpoints::saveUserIcon(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    int orderId = 0;
    if (!parseInt(query.get("OrderId"), orderId) || !m_catalogue.icon(orderId))
        return refused(kCodeRefused, "头像不存在");
    m_state.setIcon(account.userId, orderId);
    return refused(0, "修改头像成功");
}

Endpoints::Answer Endpoints::saveNickName(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    const std::string nickName = trimmed(query.get("NickName"));
    const long characters = countCharacters(nickName);
    if (characters < 0)
        return refused(kCodeRefused, "昵称含有不支持的字符");
    if (characters == 0)
        return refused(kCodeRefused, "昵称不能为空！");
    if (size_t(characters) > kMaxNickNameCharacters)
        return refused(kCodeRefused, "昵称最长8位");
    m_state.setNickName(account.userId, nickName);
    return refused(0, "修改昵称成功");
}

// --- Shop pages, codes and messages -----------------------------------------------------

Endpoints::Answer Endpoints::getTaoBaoData(const QueryString&)
{
    Json::Value data(Json::objectValue);
    data["Url"] = m_catalogue.taoBaoUrl();
    data["Image"] = image("page-taobao", 1200, 700);
    return success("", data);
}

Endpoints::Answer Endpoints::receiveCodeAward(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    const std::string code = upperAscii(trimmed(query.get("VerifyCode")));
    const CatalogueRedeemCode* entry = m_catalogue.redeemCode(code);
    const int64_t time = now();
    if (!entry)
        return refused(kCodeRefused, "兑换码无效");
    if (!entry->validUntil.empty() && formatDate(time) > entry->validUntil)
        return refused(kCodeRefused, "兑换码已过期");
    if (m_state.hasRedeemed(code, account.userId))
        return refused(kCodeRefused, "您已兑换过该兑换码");
    if (m_state.redeemCount(code) >= entry->maxUses)
        return refused(kCodeRefused, "兑换码已被领完");
    Database::Transaction transaction(m_state.database());
    m_state.recordRedeem(code, account.userId, time);
    m_state.addDiamonds(account.userId, entry->diamonds, true);
    m_state.addDiamondRecord(account.userId, {2, "兑换码奖励", "", 0, time, entry->diamonds});
    if (!transaction.commit())
        return refused(kCodeRefused, "兑换失败，请稍后再试");
    return refused(0, "兑换成功，获得" + std::to_string(entry->diamonds) + "颗钻石");
}

Endpoints::Answer Endpoints::getMiscellaneous(const QueryString& query)
{
    int type = 0;
    parseInt(query.get("Type"), type);
    const char* key = type == 1 ? "page-gamepad" : type == 2 ? "page-feedback" : nullptr;
    if (!key)
        return refused(kCodeRefused, "参数错误");
    Json::Value data(Json::objectValue);
    data["Image"] = image(key, 1200, 700);
    return success("", data);
}

Endpoints::Answer Endpoints::getUserMessage(const QueryString& query)
{
    std::optional<Account> account = m_state.account(query.get("UserId"));
    struct Item {
        int64_t time;
        int type;
        std::string name, text, updateTime;
    };
    std::vector<Item> items;
    if (account)
        for (const UserMessage& message : m_state.messages(account->userId))
            items.push_back({message.created, message.type, message.name, message.text, formatTime(message.created)});
    for (const CatalogueMessage& message : m_catalogue.messages())
        items.push_back({parseDisplayTime(message.updateTime), message.type, message.name, message.text,
                         message.updateTime});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.time > b.time; });
    Json::Value list(Json::arrayValue);
    for (const Item& item : items) {
        Json::Value value(Json::objectValue);
        value["Type"] = item.type;
        value["Name"] = item.name;
        value["Text"] = item.text;
        value["UpdateTime"] = item.updateTime;
        list.append(value);
    }
    if (account)
        m_state.setMessagesReadUpTo(account->userId, std::max(now(), items.empty() ? 0 : items.front().time));
    Json::Value data(Json::objectValue);
    data["MessageList"] = list;
    return success("", data);
}

// --- Guides, search and servers -------------------------------------------------------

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
            video["Url"] = videoUrl(entry.video, entry.length);
            video["Image"] = image("shot-" + guide->gameId, 1000, 560);
            item["Video"] = video;
        } else if (entry.type == 3) {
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

Endpoints::Answer Endpoints::getSearchList(const QueryString& query)
{
    const std::string keyword = trimmed(query.get("SearchInfo"));
    const std::string upper = upperAscii(keyword);
    Json::Value list(Json::arrayValue);
    if (!keyword.empty())
        for (const CatalogueGame& game : m_catalogue.games()) {
            if (int(list.size()) >= kMaxSearchResults)
                break;
            // The key grid types initials; a name or id typed elsewhere matches too.
            if (upperAscii(game.initials).find(upper) != std::string::npos ||
                game.name.find(keyword) != std::string::npos || game.gameId == keyword)
                list.append(gameSummary(game.gameId));
        }
    Json::Value data(Json::objectValue);
    data["SearchList"] = list;
    return success("", data);
}

Endpoints::Answer Endpoints::getGpuList(const QueryString&)
{
    Json::Value list(Json::arrayValue);
    int id = 0;
    for (const CatalogueGpuServer& server : m_catalogue.gpuServers()) {
        Json::Value item(Json::objectValue);
        item["Id"] = ++id;
        item["Name"] = server.name;
        item["Url"] = server.url;
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["GPUList"] = list;
    return success("", data);
}

}  // namespace nimbarra::service
