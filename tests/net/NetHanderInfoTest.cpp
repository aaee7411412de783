/*
 * Checks how NetHander fills its static session values from the host application. A scripted
 * HostBridge is installed for the length of a scope, NetHander::getInfo sends its queries through
 * it, and the tests compare both the queries and the stored replies. A second test runs without a
 * host, and a third reads the values present before any query. As the values are static, each test
 * that calls getInfo holds a SavedSession, on which the third test depends.
 */
#include "SessionFixture.h"

#include "app/Globe.h"
#include "app/HostBridge.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers each command by its "order" from a table and records the orders.
class ScriptedHost : public HostBridge {
public:
    // Records the query first, then looks up its reply. An order that is not in the table gets an
    // empty string, so a misspelled one shows up in the list of orders and also as an empty
    // session value.
    std::string call(const std::string& message) override
    {
        Json::Value parsed;
        Json::Reader().parse(message, parsed);
        orders.push_back(parsed["order"].asString());
        infos.push_back(parsed["info"].asString());
        auto reply = replies.find(orders.back());
        return reply == replies.end() ? "" : reply->second;
    }
    std::map<std::string, std::string> replies;
    std::vector<std::string> orders;
    std::vector<std::string> infos;
};

TEST(NetHanderInfo, AsksTheSixteenQueriesInOrderAndStoresTheReplies)
{
    SavedSession session;
    ScriptedHost host;
    host.replies = {
        {"appId", "2000000000000002"},
        {"appKey", "FEDCBA9876543210FEDCBA9876543210"},
        {"regionIdList", "[{\"id\":1}]"},
        {"getVersionCode", "31"},
        {"getVersionName", "3.1"},
        {"getUserId", "77700001"},
        {"getBossId", "vo301"},
        {"getServerUrl", "http://127.0.0.1:8500/VO300_Api/Nimbarra/"},
        {"getThirdUserId", "third-9"},
        {"getHotVersion", "12"},
        {"getDeviceType", "2"},
        {"getDeviceMode", "Acme :TV Box 4"},
        {"getSystemVersion", "9"},
        {"getYunServer", "https://checkup.example"},
        {"getNetworkOperator", "net-op"},
        {"getSimOperator", "sim-op"},
    };
    // The host must be declared before the scope, so that it is still alive when the scope ends.
    HostBridge::Scope scope(&host);
    NetHander::getInfo();

    // Compares the complete list, so a query that is missing, repeated or out of place fails.
    EXPECT_EQ(host.orders,
              (std::vector<std::string>{"appId", "appKey", "regionIdList", "getVersionCode", "getVersionName",
                                        "getUserId", "getBossId", "getServerUrl", "getThirdUserId", "getHotVersion",
                                        "getDeviceType", "getDeviceMode", "getSystemVersion", "getYunServer",
                                        "getNetworkOperator", "getSimOperator"}));
    // Each of the sixteen queries carries an empty "info" text.
    EXPECT_EQ(host.infos, std::vector<std::string>(16, ""));
    EXPECT_EQ(NetHander::appId, "2000000000000002");
    EXPECT_EQ(NetHander::appKey, "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(NetHander::regionIdList, "[{\"id\":1}]");
    EXPECT_EQ(NetHander::apkVersonCode, "31");
    EXPECT_EQ(NetHander::apkVersionName, "3.1");
    EXPECT_EQ(NetHander::factUserId, "77700001");
    // There is no query of its own for userId; it takes the reply to getUserId, just as factUserId
    // does.
    EXPECT_EQ(NetHander::userId, "77700001") << "the device account is the first user";
    EXPECT_EQ(NetHander::bossId, "vo301");
    EXPECT_EQ(NetHander::serverUrl, "http://127.0.0.1:8500/VO300_Api/Nimbarra/");
    EXPECT_EQ(NetHander::thirdUserId, "third-9");
    EXPECT_EQ(NetHander::hotVersion, "12");
    EXPECT_EQ(NetHander::deviceType, "2");
    EXPECT_EQ(NetHander::deviceMode, "Acme :TV Box 4");
    EXPECT_EQ(NetHander::systemVersion, "9");
    // The reply is only the base address, and getInfo appends the fixed path. The reply therefore
    // has to come without a trailing slash.
    EXPECT_EQ(NetHander::brisoltUrl, "https://checkup.example/api.php/Checkup/gamestart/");
    EXPECT_EQ(NetHander::networkOperator, "net-op");
    EXPECT_EQ(NetHander::simOperator, "sim-op");
    EXPECT_TRUE(Globe::isTourist());
}

TEST(NetHanderInfo, HostWithoutTheBridgeLeavesTheValuesEmpty)
{
    SavedSession session;
    // A null host stands for a platform without the bridge. getInfo must still run through, and it
    // overwrites the built-in values with empty ones.
    HostBridge::Scope scope(nullptr);
    NetHander::getInfo();
    // Walks over pointers to the static members, so one loop covers the sixteen strings that must
    // be empty.
    for (const std::string* value :
         {&NetHander::appId, &NetHander::appKey, &NetHander::regionIdList, &NetHander::apkVersonCode,
          &NetHander::apkVersionName, &NetHander::factUserId, &NetHander::userId, &NetHander::bossId,
          &NetHander::serverUrl, &NetHander::thirdUserId, &NetHander::hotVersion, &NetHander::deviceType,
          &NetHander::deviceMode, &NetHander::systemVersion, &NetHander::networkOperator, &NetHander::simOperator})
        EXPECT_EQ(*value, "");
    // Just the fixed path is left, because it is appended to an empty base.
    EXPECT_EQ(NetHander::brisoltUrl, "/api.php/Checkup/gamestart/");
    EXPECT_EQ(NetHander::portVersion, "3.0") << "not queried";
    EXPECT_EQ(NetHander::key.size(), 32u) << "not queried";
}

TEST(NetHanderSession, ValuesAtLoadComeFromTheBuild)
{
    // Runs in a process where nothing asked the host yet (SavedSession of the
    // other tests puts the values back).
    EXPECT_EQ(NetHander::bossId, "vo300");
    EXPECT_EQ(NetHander::factUserId, "99999999111");
    EXPECT_EQ(NetHander::userId, "");
    EXPECT_EQ(NetHander::thirdUserId, "99999999111");
    EXPECT_EQ(NetHander::portVersion, "3.0");
    EXPECT_EQ(NetHander::apkVersonCode, "1");
    EXPECT_EQ(NetHander::apkVersionName, "1.0");
    EXPECT_EQ(NetHander::hotVersion, "1");
    EXPECT_EQ(NetHander::deviceType, "1");
    EXPECT_EQ(NetHander::deviceMode, "OPPO :OPPO R11");
    EXPECT_EQ(NetHander::systemVersion, "5.1.1");
    EXPECT_EQ(NetHander::gameId, "1");
    EXPECT_EQ(NetHander::regionId, "-1");
    // Endpoint names are appended directly to serverUrl, so the slash at the end is required.
    EXPECT_EQ(NetHander::serverUrl.back(), '/');
    // The expected tail is 20 characters long. Comparing only the tail leaves the host and port
    // free to differ.
    EXPECT_EQ(NetHander::serverUrl.substr(NetHander::serverUrl.size() - 20), "/VO300_Api/Nimbarra/");
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(NetHander::brisoltUrl.rfind("https://", 0), 0u);
    // Only the lengths are checked for the two application values, so their contents can change.
    EXPECT_EQ(NetHander::appId.size(), 16u);
    EXPECT_EQ(NetHander::appKey.size(), 32u);

    Json::Value regions;
    // regionIdList is kept as JSON text, so it has to be parsed before its fields can be read.
    ASSERT_TRUE(Json::Reader().parse(NetHander::regionIdList, regions));
    ASSERT_TRUE(regions.isArray());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]["id"].asInt(), 755);
    // The literal is split before "1" because a hex escape would otherwise take that digit as its
    // own.
    EXPECT_EQ(regions[0]["name"].asString(), "\xE6\xB7\xB1\xE5\x9C\xB3" "1\xE5\x8C\xBA");  // 深圳1区
    EXPECT_EQ(regions[0]["gsm_addr"], regions[0]["gsm_addr_backup"]);
    EXPECT_EQ(regions[0]["gsm_port"].asInt(), 9049);
}

}  // namespace
