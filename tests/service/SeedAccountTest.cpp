// A seeded phone account gets its past at its first login, once, whole; other
// accounts get nothing of it.
#include "ServiceFixture.h"

#include <set>

using namespace servicetest;

namespace {

constexpr const char* kDemoPhone = "13700137000";
constexpr const char* kEmptyPhone = "13700137001";

}  // namespace

// Helpers that read an account's records through the same endpoints as the client. They default to
// the demonstration phone; tests of other accounts must pass the user themselves.
class ServiceSeedAccount : public ServiceFixture {
protected:
    Json::Value records(const std::string& endpoint, const std::string& userId = kDemoPhone)
    {
        return callSimple(endpoint, userId).data()["MonthList"];
    }
    // Adds up the records of every month, so totals can be compared without regard to how they are
    // grouped. An empty month list gives 0.
    size_t count(const Json::Value& months, const char* listKey)
    {
        size_t total = 0;
        for (const Json::Value& month : months)
            total += month[listKey].size();
        return total;
    }
    Json::Value favourites(const std::string& userId = kDemoPhone)
    {
        return call("GetGameFavoriteList.ashx",
                    {{"BossId", "vo300"}, {"FavoriteType", "4"}, {"UserId", userId}, {"Version", "3.0"}})
            .data()["GameList"];
    }
};

TEST_F(ServiceSeedAccount, TheFirstLoginBringsRecordsOfSeveralMonthsNewestFirst)
{
    loginWithPhone(kDemoPhone);
    const Json::Value diamondMonths = records("GetUserDiamondData.ashx");
    ASSERT_GE(diamondMonths.size(), 3u) << diamondMonths;
    std::set<int> kinds;
    bool negative = false;
    for (const Json::Value& month : diamondMonths)
        for (const Json::Value& record : month["DiamondList"]) {
            // A set keeps each ShowType once, so the comparison below demands that kinds 1, 2 and
            // 3 all occur and that no other does.
            kinds.insert(record["ShowType"].asInt());
            negative = negative || record["DiamondNum"].asInt() < 0;
        }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(negative);
    // Month headings run newest first and never repeat.
    std::set<std::string> headings;
    for (Json::ArrayIndex i = 0; i < diamondMonths.size(); ++i) {
        const std::string month = diamondMonths[i]["MonthTime"].asString();
        // insert() returns false in second for a heading seen before, which catches a repeat even
        // when the two are not neighbours.
        EXPECT_TRUE(headings.insert(month).second) << month;
        if (i > 0) {
            // Comparing text works as comparing dates because the year comes first and the month
            // has two digits: "2024年07月" sorts before "2024年08月".
            EXPECT_LT(month, diamondMonths[i - 1]["MonthTime"].asString());
        }
    }

    const Json::Value vipMonths = records("GetUserVipData.ashx");
    // Counts distinct level names over all months; several records of one level count once.
    std::set<std::string> levels;
    for (const Json::Value& month : vipMonths)
        for (const Json::Value& record : month["VipList"])
            levels.insert(record["VipBuyType"].asString());
    EXPECT_EQ(levels.size(), 3u);

    const Json::Value user = callSimple("GetUserData.ashx", kDemoPhone).data();
    EXPECT_EQ(user["Diamond"].asInt(), 1280);
    EXPECT_EQ(user["VipType"].asInt(), 2);
    EXPECT_EQ(user["NickName"].asString(), "云端旅人");
}

TEST_F(ServiceSeedAccount, FavouritesAndPlayHistoryAreFilledAndTheSeedIsGivenOnce)
{
    loginWithPhone(kDemoPhone);
    const Json::Value list = favourites();
    ASSERT_EQ(list.size(), 6u);
    // The seed's first favourite leads the list.
    EXPECT_EQ(list[0]["GameId"].asString(), "1009");
    const Json::Value history = callSimple("GetMyGameHistory.ashx", kDemoPhone).data()["GameList"];
    EXPECT_GE(history.size(), 8u);
    // Taken before the second login as the reference. A seed given again would raise this total
    // even if the favourites stayed at six.
    const size_t diamondRecords = count(records("GetUserDiamondData.ashx"), "DiamondList");

    // A later login on another device is no first login.
    advanceClock(120);
    // The same phone with a different device, so the account has to be recognised by its phone
    // number.
    loginWithPhone(kDemoPhone, "99999999222");
    EXPECT_EQ(favourites().size(), 6u);
    EXPECT_EQ(count(records("GetUserDiamondData.ashx"), "DiamondList"), diamondRecords);
}

TEST_F(ServiceSeedAccount, OtherAccountsGetNothingOfIt)
{
    loginWithPhone(kPhone);
    EXPECT_EQ(favourites(kPhone).size(), 0u);
    EXPECT_EQ(callSimple("GetMyGameHistory.ashx", kPhone).data()["GameList"].size(), 0u);
    // Counts month headings, not records: an account without memberships must not even have an
    // empty month.
    EXPECT_EQ(records("GetUserVipData.ashx", kPhone).size(), 0u);
    // Only the first-login gift.
    EXPECT_EQ(count(records("GetUserDiamondData.ashx", kPhone), "DiamondList"), 1u);
}

// Differs from an ordinary new account, which receives one gift record at its first login. Here
// the diamond list has no month at all and the balance stays 0.
TEST_F(ServiceSeedAccount, AnAccountSeededWithoutAPastHasEmptyRecordListsAndNoGift)
{
    loginWithPhone(kEmptyPhone);
    EXPECT_EQ(records("GetUserDiamondData.ashx", kEmptyPhone).size(), 0u);
    EXPECT_EQ(records("GetUserVipData.ashx", kEmptyPhone).size(), 0u);
    const Json::Value user = callSimple("GetUserData.ashx", kEmptyPhone).data();
    EXPECT_EQ(user["Diamond"].asInt(), 0);
    EXPECT_EQ(user["GaveAllDiamond"].asInt(), 0);
    EXPECT_EQ(user["VipType"].asInt(), 0);
    // The nickname shows that the seed did reach this account, so the empty lists above are its
    // seeded state and not a seed that was skipped.
    EXPECT_EQ(user["NickName"].asString(), "新来的");
}
