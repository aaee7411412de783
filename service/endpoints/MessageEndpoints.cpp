// The answers of the user's messages.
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
            // To the minute, as the broadcasts are dated.
            items.push_back({message.created, message.type, message.name, message.text,
                             formatTime(message.created).substr(0, 16)});
    if (m_catalogue.receivesBroadcasts(query.get("UserId")))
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
