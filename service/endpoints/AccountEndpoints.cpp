// The answers of configuration, login and account requests.
#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"
#include "SeedAccounts.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

namespace {

// SMS codes live five minutes and allow five wrong tries; a new code may be
// asked for once a minute, as the login dialog's countdown expects.
constexpr int64_t kSmsLifetime = 300;
constexpr int64_t kSmsResendInterval = 60;
constexpr int kSmsMaxFailures = 5;

std::string smsDigest(const std::string& phone, const std::string& code) { return sha256Hex("sms:" + phone + ":" + code); }

}  // namespace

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
        const CatalogueSeedAccount* seed = m_catalogue.seedAccount(phone);
        Account account;
        account.userId = phone;
        account.kind = Account::Kind::Phone;
        account.nickName = "玩家" + phone.substr(7);
        account.diamond = seed && !seed->loginGift ? 0 : m_catalogue.config().loginGaveDiamond;
        account.gaveAllDiamond = account.diamond;
        account.created = time;
        if (!m_state.createAccount(account))
            return refused(kCodeRefused, "登录失败，请稍后再试");
        if (account.diamond > 0)
            m_state.addDiamondRecord(phone, {2, "新用户登录赠送", "", 0, time, account.diamond});
        if (seed && !applySeedAccount(m_state, phone, *seed, time))
            return refused(kCodeRefused, "登录失败，请稍后再试");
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

}  // namespace nimbarra::service
