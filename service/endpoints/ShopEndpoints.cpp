// The answers of the shop pages and redeem codes.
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

// Answers the picture pages and the redeeming of codes. A picture page just gives the image helper
// a key and a size. Redeeming looks the code up in the catalogue, asks the service state about
// earlier uses, and then writes the use, the diamonds and their record in one transaction.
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
    // "ab12" is looked up and recorded as "AB12", so the use checks below see one form of the
    // code.
    const std::string code = upperAscii(trimmed(query.get("VerifyCode")));
    const CatalogueRedeemCode* entry = m_catalogue.redeemCode(code);
    const int64_t time = now();
    if (!entry)
        return refused(kCodeRefused, "兑换码无效");
    // Compared as text, so validUntil has to be written the way formatDate writes a day. The last
    // day itself still passes, and an empty validUntil means no end.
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
    // The success text goes through refused too, with code 0 in place of kCodeRefused.
    return refused(0, "兑换成功，获得" + std::to_string(entry->diamonds) + "颗钻石");
}

Endpoints::Answer Endpoints::getMiscellaneous(const QueryString& query)
{
    // 0 matches neither page, so a Type that leaves it unchanged is refused.
    int type = 0;
    parseInt(query.get("Type"), type);
    const char* key = type == 1 ? "page-gamepad" : type == 2 ? "page-feedback" : nullptr;
    if (!key)
        return refused(kCodeRefused, "参数错误");
    Json::Value data(Json::objectValue);
    data["Image"] = image(key, 1200, 700);
    return success("", data);
}

}  // namespace nimbarra::service
