// The answers of the shop pages, redeem codes and messages.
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

}  // namespace nimbarra::service
