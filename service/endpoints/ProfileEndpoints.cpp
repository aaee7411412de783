// The answers of the profile-editing requests.
#include "Endpoints.h"

#include "Catalogue.h"
#include "ServiceState.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <string>

namespace nimbarra::service {

namespace {

constexpr size_t kMaxNickNameCharacters = 8;

// Names that would pass a player off as the service itself. Compared without
// regard to the case of Latin letters.
const char* const kReservedNickNameParts[] = {"ADMIN", "NIMBARRA", "ORBELUNE", "官方", "客服", "管理员"};

bool isReservedNickName(const std::string& nickName)
{
    const std::string upper = upperAscii(nickName);
    for (const char* part : kReservedNickNameParts)
        if (upper.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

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
    if (isReservedNickName(nickName))
        return refused(kCodeRefused, "该昵称不可使用");
    m_state.setNickName(account.userId, nickName);
    return refused(0, "修改昵称成功");
}

}  // namespace nimbarra::service
