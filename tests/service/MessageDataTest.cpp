// The messages an account reads: its own and the catalogue's broadcasts,
// newest first, with what it has read already; and an account that takes no
// broadcasts, whose lists are empty.
#include "ServiceFixture.h"

using namespace servicetest;

namespace {

constexpr const char* kDemoPhone = "13700137000";
constexpr const char* kQuietPhone = "13700137002";

}  // namespace

class ServiceMessages : public ServiceFixture {
protected:
    Json::Value messages(const std::string& userId)
    {
        return call("GetUserMessage.ashx", {{"BossId", "vo300"}, {"Type", "2"}, {"UserId", userId}, {"Version", "3.0"}})
            .data()["MessageList"];
    }
    Json::Value homeTabs(const std::string& userId) { return callSimple("GetMenuTab.ashx", userId).data(); }
};

TEST_F(ServiceMessages, TheDemonstrationAccountHasMoreThanAScreenNewestFirstWithTheNewestUnread)
{
    // After the last broadcast, as a run today is.
    advanceClock(90 * 86400);
    loginWithPhone(kDemoPhone);
    // Its newest message came after what it has read.
    EXPECT_TRUE(homeTabs(kDemoPhone)["IsNeedRead"].asBool());

    const Json::Value list = messages(kDemoPhone);
    // Five cards fill the message screen's list; more make it scroll.
    ASSERT_GE(list.size(), 8u);
    EXPECT_NE(list[0]["Text"].asString().find("黄金会员"), std::string::npos) << "the seed's newest message leads";
    bool longOne = false;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(list[i]["Text"].asString().empty());
        EXPECT_FALSE(list[i]["UpdateTime"].asString().empty());
        if (i > 0) {
            EXPECT_GE(list[i - 1]["UpdateTime"].asString(), list[i]["UpdateTime"].asString()) << i;
        }
        // Past the three lines of a message card: about 90 characters, of
        // three bytes each.
        longOne = longOne || list[i]["Text"].asString().size() > 90 * 3;
    }
    EXPECT_TRUE(longOne);

    // Read now: the home page stops announcing them.
    EXPECT_FALSE(homeTabs(kDemoPhone)["IsNeedRead"].asBool());
}

TEST_F(ServiceMessages, AnAccountWithoutBroadcastsHasNone)
{
    loginWithPhone(kQuietPhone);
    EXPECT_EQ(messages(kQuietPhone).size(), 0u);
    const Json::Value tabs = homeTabs(kQuietPhone);
    EXPECT_EQ(tabs["MessageList"].size(), 0u) << "no running message line either";
    EXPECT_FALSE(tabs["IsNeedRead"].asBool());

    // Every other account has the broadcasts.
    loginWithPhone(kPhone);
    EXPECT_GE(messages(kPhone).size(), 3u);
    EXPECT_GE(homeTabs(kPhone)["MessageList"].size(), 3u);
}
