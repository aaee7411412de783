// The answers of the diamond and membership records.
#include "Endpoints.h"

#include "ServiceState.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <utility>
#include <vector>

namespace nimbarra::service {

// Turns an account's stored membership and diamond records into JSON lists grouped by month. Both
// answers take the same path: the account is resolved first, each record becomes a JSON item
// paired with a time, and groupByMonth builds the month list from those pairs. A failed account
// check ends the call with the answer that check filled in.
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
        // Days: a membership runs from one day to another, and the expiry
        // sits at the right edge of its card with no room for the hour.
        item["VipCreateTime"] = formatDate(record.vipStart);
        item["VipEndTime"] = formatDate(record.vipEnd);
        item["VipBuyType"] = record.vipBuyType;
        // The item is moved away here, so it has to be complete. The order time decides the month
        // a membership is listed under, not the day the membership starts.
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
        // Purchases (ShowType 1) are dated by their order, the rest by the time they were given. A
        // purchase is stored with a given time of 0 and a code award with an order time of 0, so
        // the wrong field would date the item at time zero.
        records.push_back({record.showType == 1 ? record.orderTime : record.gaveTime, std::move(item)});
    }
    Json::Value data(Json::objectValue);
    data["MonthList"] = groupByMonth(std::move(records), "DiamondList");
    return success("", data);
}

}  // namespace nimbarra::service
