// What the service remembers per account: favourites, play history, the
// nickname and picture, redeemed codes and the diamonds they move.
#include "ServiceFixture.h"

#include <atomic>
#include <thread>

using namespace servicetest;

// The helpers act for the phone account unless another user is named; tests of tourists pass
// kDevice.
class ServiceUserState : public ServiceFixture {
protected:
    // Sends the one parameter that differs between endpoints, placed between BossId and UserId.
    Reply with(const std::string& endpoint, const std::string& name, const std::string& value,
               const std::string& userId = kPhone)
    {
        return call(endpoint, {{"BossId", "vo300"}, {name, value}, {"UserId", userId}, {"Version", "3.0"}});
    }
    // VerifyCode comes after UserId here, a position that with() cannot give its extra parameter.
    Reply redeem(const std::string& code, const std::string& userId = kPhone)
    {
        return call("ReceiveCodeAward.ashx",
                    {{"BossId", "vo300"}, {"UserId", userId}, {"VerifyCode", code}, {"Version", "3.0"}});
    }
    // Asks the service for the balance each time, so a test sees the stored amount and not one it
    // worked out itself.
    int diamonds(const std::string& userId = kPhone)
    {
        return callSimple("GetUserData.ashx", userId).data()["Diamond"].asInt();
    }
};

TEST_F(ServiceUserState, FavouriteTogglesAndIsListedNewestFirst)
{
    touristLogin();
    Reply added = with("SetGameFavoriteStatus.ashx", "GameId", "1003", kDevice);
    ASSERT_EQ(added.code(), 0) << added.body;
    EXPECT_FALSE(added.description().empty());
    EXPECT_TRUE(added.data()["IsFavorite"].asBool());
    // Moving the clock gives the two favourites different times; without it the newest-first order
    // below would rest on a tie.
    advanceClock(5);
    with("SetGameFavoriteStatus.ashx", "GameId", "1010", kDevice);
    EXPECT_TRUE(with("GetGameDetails.ashx", "GameId", "1003", kDevice).data()["IsFavorite"].asBool());

    Json::Value list =
        with("GetGameFavoriteList.ashx", "FavoriteType", "4", kDevice).data()["GameList"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["GameId"].asString(), "1010");
    EXPECT_EQ(list[1]["GameId"].asString(), "1003");
    EXPECT_TRUE(list[0]["Image"].isObject());

    // The same request again takes the favourite back: the endpoint toggles and has no separate
    // call for removal.
    Reply removed = with("SetGameFavoriteStatus.ashx", "GameId", "1003", kDevice);
    EXPECT_FALSE(removed.data()["IsFavorite"].asBool());
    EXPECT_EQ(with("GetGameFavoriteList.ashx", "FavoriteType", "4", kDevice).data()["GameList"].size(), 1u);
    EXPECT_NE(with("SetGameFavoriteStatus.ashx", "GameId", "nope", kDevice).code(), 0);
}

TEST_F(ServiceUserState, AStartedGameEntersThePlayHistory)
{
    loginWithPhone();
    // The history has to start empty, or the counts below would include older games.
    EXPECT_EQ(callSimple("GetMyGameHistory.ashx", kPhone).data()["GameList"].size(), 0u);
    // The token request names no game: it is the one whose details were shown.
    Reply noGame = callSimple("GetGameToken.ashx", kPhone);
    EXPECT_NE(noGame.code(), 0);

    // Taken before the start, so that the charge can be checked as a difference whatever the
    // account began with.
    const int before = diamonds();
    // Asking for the details is what chooses the game for the token request that follows; the
    // order of the two calls matters.
    ASSERT_EQ(with("GetGameDetails.ashx", "GameId", "1002").code(), 0);
    Reply token = callSimple("GetGameToken.ashx", kPhone);
    ASSERT_EQ(token.code(), 0) << token.body;
    EXPECT_GE(token.data()["UserToken"].asString().size(), 32u);
    // The first minute is billed at the game's price (3 diamonds a minute).
    EXPECT_EQ(diamonds(), before - 3);

    advanceClock(600);
    // These details replace 1002 as the remembered game, so the next token is for 1009.
    with("GetGameDetails.ashx", "GameId", "1009");
    callSimple("GetGameToken.ashx", kPhone);
    Json::Value history = callSimple("GetMyGameHistory.ashx", kPhone).data()["GameList"];
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["GameId"].asString(), "1009");
    EXPECT_EQ(history[1]["GameId"].asString(), "1002");
    // The clock has moved by 600 since this game was started, yet its play time is still the one
    // minute that was billed.
    EXPECT_EQ(history[1]["PlayTime"].asInt(), 1);
    EXPECT_EQ(history[1]["LastPlayTime"].asString(), "2024-07-01 10:13");
    EXPECT_TRUE(history[0]["Image"].isObject());

    // The menu carries the same history in the same order, so the two answers must not drift
    // apart.
    Json::Value menuHistory = callSimple("GetMenu.ashx", kPhone).data()["MyGameHistory"];
    ASSERT_EQ(menuHistory.size(), 2u);
    EXPECT_EQ(menuHistory[0]["GameId"].asString(), "1009");
}

TEST_F(ServiceUserState, TouristsAndEmptyWalletsCannotStartAGame)
{
    touristLogin();
    // The details are shown first, so that the refusal is about the tourist account and not about
    // a missing game.
    with("GetGameDetails.ashx", "GameId", "1001", kDevice);
    Reply tourist = callSimple("GetGameToken.ashx", kDevice);
    EXPECT_NE(tourist.code(), 0);
    EXPECT_EQ(tourist.description(), "请登录账号！");

    loginWithPhone();
    // The most expensive game drains 300 diamonds in 60 starts.
    with("GetGameDetails.ashx", "GameId", "1008");
    // Each start costs 300 / 60 = 5 diamonds. The limit of 60 ends the loop even if the balance
    // did not fall, and the check for zero keeps a refused start out of the assertion.
    for (int i = 0; i < 60 && diamonds() > 0; ++i)
        ASSERT_EQ(callSimple("GetGameToken.ashx", kPhone).code(), 0);
    EXPECT_EQ(diamonds(), 0);
    Reply empty = callSimple("GetGameToken.ashx", kPhone);
    EXPECT_NE(empty.code(), 0);
    EXPECT_EQ(empty.description(), "钻石不足！请去充值");
}

TEST_F(ServiceUserState, NickNamesAreCheckedBeforeTheyAreSaved)
{
    loginWithPhone();
    // Length is counted in characters, not bytes: the eight Chinese characters are accepted
    // although they take 24 bytes in UTF-8, and a ninth is too many. Quotes are ordinary
    // characters here and have to come back unchanged.
    const struct {
        const char* name;
        std::string nick;
        bool accepted;
    } cases[] = {
        {"eight Chinese characters", "八个字的好名字呀", true},
        {"ascii", "Player 1", true},
        {"nine characters", "九个字的名字太长了", false},
        {"empty", "", false},
        {"only spaces", "   ", false},
        {"control character", "a\x01b", false},
        {"invalid utf-8", "\xff\xfe", false},
        {"sql-looking but short", "a'b\"c", true},
        {"the service's name, any case", "NimBarra1", false},
        {"posing as staff", "官方客服", false},
        {"reserved word inside", "myadmin", false},
    };
    for (const auto& c : cases) {
        Reply reply = with("SaveNickName.ashx", "NickName", c.nick);
        // A refused name is shown to the user: Result 0, Code not 0.
        EXPECT_EQ(reply.result(), 0) << c.name;
        EXPECT_EQ(reply.code() == 0, c.accepted) << c.name << ": " << reply.body;
        if (c.accepted) {
            // An accepted name is read back, which would show a name that was altered or cut on
            // its way into storage.
            EXPECT_EQ(callSimple("GetUserData.ashx", kPhone).data()["NickName"].asString(), c.nick) << c.name;
        }
    }
    // The tourist's name has four characters, well within the length accepted above, and is still
    // refused.
    touristLogin();
    EXPECT_NE(with("SaveNickName.ashx", "NickName", "游客改名", kDevice).code(), 0);
}

TEST_F(ServiceUserState, ChosenPictureBecomesTheUsersIcon)
{
    loginWithPhone();
    const Json::Value icons = callSimple("GetPrefIcon.ashx", kPhone).data()["IconList"];
    Reply saved = with("SaveUserIcon.ashx", "OrderId", "5");
    ASSERT_EQ(saved.code(), 0) << saved.body;
    const Json::Value icon = callSimple("GetUserData.ashx", kPhone).data()["UserIcon"];
    // OrderId counts from one and the JSON list from zero, so picture 5 is entry 4.
    EXPECT_EQ(icon["Url"].asString(), icons[4]["PropIcon"]["Url"].asString());
    EXPECT_EQ(icon["MD5"].asString(), icons[4]["PropIcon"]["MD5"].asString());
    for (const char* bad : {"0", "10", "-1", "x", ""})
        EXPECT_NE(with("SaveUserIcon.ashx", "OrderId", bad).code(), 0) << bad;
}

TEST_F(ServiceUserState, RedeemCodesGrantDiamondsOncePerUserAndWithinTheirLimits)
{
    loginWithPhone();
    const int before = diamonds();
    // The code is typed in small letters here and in capitals three lines on. Both are the same
    // code, so changing the case must not earn the diamonds twice.
    Reply first = redeem("nimbarra2024");
    EXPECT_EQ(first.code(), 0) << first.body;
    EXPECT_EQ(diamonds(), before + 100);
    EXPECT_NE(redeem("NIMBARRA2024").code(), 0);
    EXPECT_EQ(diamonds(), before + 100);

    const struct {
        const char* name;
        const char* code;
    } refused[] = {{"unknown", "NOSUCHCODE"}, {"expired", "SUMMER2020"}, {"empty", ""}};
    // Like a refused nickname, a refused code is a message for the user: Result stays 0, Code is
    // not 0, and a description is there to show.
    for (const auto& c : refused) {
        Reply reply = redeem(c.code);
        EXPECT_EQ(reply.result(), 0) << c.name;
        EXPECT_NE(reply.code(), 0) << c.name;
        EXPECT_FALSE(reply.description().empty()) << c.name;
    }

    // A code for one use only is gone after the first user.
    EXPECT_EQ(redeem("WELCOME888").code(), 0);
    // The second account separates the two limits: WELCOME888 is used up for everybody, while
    // NIMBARRA2024 is used up only for the account that redeemed it.
    loginWithPhone("13900139000", "99999999222");
    EXPECT_NE(redeem("WELCOME888", "13900139000").code(), 0);
    EXPECT_EQ(redeem("NIMBARRA2024", "13900139000").code(), 0);

    Json::Value records = callSimple("GetUserDiamondData.ashx", kPhone).data()["MonthList"][0]["DiamondList"];
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0]["ShowType"].asInt(), 2);
    EXPECT_FALSE(records[0]["DiamondGaveTime"].asString().empty());
    EXPECT_FALSE(records[0]["DiamondEndTime"].asString().empty());
}

TEST_F(ServiceUserState, MessagesAreListedNewestFirstWithTheirTime)
{
    touristLogin();
    Json::Value messages =
        with("GetUserMessage.ashx", "Type", "2", kDevice).data()["MessageList"];
    ASSERT_GE(messages.size(), 3u);
    // A missing field would read as an empty string or fail the type check, so the loop also
    // proves that the fields are present.
    for (const Json::Value& message : messages) {
        EXPECT_FALSE(message["Text"].asString().empty());
        EXPECT_FALSE(message["UpdateTime"].asString().empty());
        EXPECT_TRUE(message["Type"].isInt());
        EXPECT_TRUE(message["Name"].isString());
    }
    // The times are compared as text, which follows time order only while the year comes first and
    // each part has a fixed width. Equal times are allowed.
    EXPECT_GE(messages[0]["UpdateTime"].asString(), messages[1]["UpdateTime"].asString());
}

TEST_F(ServiceUserState, ConcurrentRequestsForAOneUseCodeGrantItOnce)
{
    // Eight accounts race for the code that only one may have.
    std::vector<std::string> phones;
    // The accounts are logged in one after another before any thread starts, so the redeeming
    // alone is raced.
    for (int i = 0; i < 8; ++i) {
        phones.push_back("1390013900" + std::to_string(i));
        loginWithPhone(phones.back(), "9999999900" + std::to_string(i));
    }
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    // The threads only count their successes. The counter is atomic because several of them may
    // add to it at once, and the expectation waits until they are done.
    for (const std::string& phone : phones)
        threads.emplace_back([&, phone] {
            if (redeem("WELCOME888", phone).code() == 0)
                ++granted;
        });
    // All threads are joined before the counter is read; a std::thread destroyed while still
    // joinable would end the whole program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(granted.load(), 1);
}

TEST_F(ServiceUserState, MalformedParametersAreRefusedAsBadRequests)
{
    // The numbers fail in different ways: no digits, too large for 32 bits (99999999999 against
    // 2147483647), empty, a fraction, a negative id and digits with a letter behind them. The last
    // two cases are text that is not valid UTF-8 and stray percent signs.
    const struct {
        const char* endpoint;
        const char* name;
        const char* value;
    } cases[] = {
        {"GetGameList.ashx", "GameType", "x"},          {"GetGameList.ashx", "GameType", "99999999999"},
        {"GetGameList.ashx", "GameType", ""},           {"GetSubjectDetails.ashx", "SubjectId", "1.5"},
        {"GetSubjectDetails.ashx", "SubjectId", "-1"},  {"GetMiscellaneous.ashx", "Type", "1x"},
        {"GetGameDetails.ashx", "GameId", "\xff\xfe"},  {"GetSearchList.ashx", "SearchInfo", "%%%"},
    };
    touristLogin();
    for (const auto& c : cases) {
        Reply reply = with(c.endpoint, c.name, c.value, kDevice);
        // A null envelope means that the answer was not the service's JSON at all.
        ASSERT_FALSE(reply.envelope.isNull()) << c.endpoint << " " << c.value;
        // Refused, or an empty result; never a crash or a served error page.
        if (std::string(c.endpoint) != "GetSearchList.ashx") {
            EXPECT_TRUE(reply.result() != 0 || reply.code() != 0) << c.endpoint << " " << c.value;
        }
        // Holds for the search too, whichever way it answers: Data is empty exactly when the
        // request was refused.
        EXPECT_EQ(reply.envelope["Data"].asString().empty(), reply.result() != 0 || reply.code() != 0);
    }
}
