// The payload of every answer, read the way the screens read it: "Data" (or,
// for a few endpoints, "Description") parsed a second time, with the keys and
// JSON types each screen expects.
#include "ServiceFixture.h"

#include <regex>
#include <set>

using namespace servicetest;

// The helpers check one kind of object each and take a text saying where it came from, because the
// same helper runs for many entries of a list. An ASSERT inside them leaves only the helper, and
// the calling test goes on.
class ServiceAnswers : public ServiceFixture {
protected:
    void expectImage(const Json::Value& image, const std::string& where)
    {
        // Checked first because jsoncpp treats reading a key from a string or a number as an
        // error. For such a value the helper stops here.
        ASSERT_TRUE(image.isObject()) << where;
        EXPECT_TRUE(image["Type"].isInt()) << where;
        EXPECT_GT(image["ImageId"].asInt(), 0) << where;
        EXPECT_GT(image["W"].asInt(), 0) << where;
        EXPECT_GT(image["H"].asInt(), 0) << where;
        EXPECT_TRUE(image["Name"].isString()) << where;
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // address begins with the service's own origin.
        EXPECT_EQ(image["Url"].asString().rfind(m_service->origin() + "/res/", 0), 0u) << where;
        // regex_match has to cover the whole text, so this demands exactly 32 lower-case hex
        // digits.
        EXPECT_TRUE(std::regex_match(image["MD5"].asString(), std::regex("[0-9a-f]{32}"))) << where;
    }
    void expectVideo(const Json::Value& video, const std::string& where)
    {
        ASSERT_TRUE(video.isObject()) << where;
        EXPECT_TRUE(video["VideoId"].isInt()) << where;
        EXPECT_TRUE(video["W"].isInt()) << where;
        EXPECT_TRUE(video["Name"].isString()) << where;
        // The build's trailer clips, served by the service itself.
        EXPECT_TRUE(std::regex_match(video["Url"].asString(),
                                     std::regex(m_service->origin() + "/video/[A-Za-z0-9-]+\\.mp4")))
            << where << ": " << video["Url"].asString();
        // A video carries its own still picture, checked like any other image; the added word
        // tells the two apart in a failure message.
        expectImage(video["Image"], where + " poster");
    }
    void expectGame(const Json::Value& game, const std::string& where)
    {
        EXPECT_FALSE(game["GameName"].asString().empty()) << where;
        EXPECT_FALSE(game["GameId"].asString().empty()) << where;
        // The cloud fields only have to be strings and may be empty, while the name and the id of
        // a game must have content.
        EXPECT_TRUE(game["CloudGameId"].isString()) << where;
        EXPECT_TRUE(game["CloudGameData"].isString()) << where;
    }
    // Checks that the request was answered and not refused, then returns the parsed payload. It
    // returns even after a failed check, so the caller goes on with whatever was parsed and the
    // body in the message shows what came back.
    Json::Value ok(const Reply& reply, const std::string& where)
    {
        EXPECT_EQ(reply.result(), 0) << where << ": " << reply.body;
        EXPECT_EQ(reply.code(), 0) << where << ": " << reply.body;
        return reply.data();
    }
    Reply with(const std::string& endpoint, const std::string& name, const std::string& value,
               const std::string& userId = kDevice)
    {
        // The extra parameter stands between "BossId" and "UserId", which keeps the names in
        // alphabetical order for those used here: GameId, GameType, SearchInfo, SubjectId and
        // Type. A name that sorts elsewhere needs a call() written out in full.
        return call(endpoint, {{"BossId", "vo300"}, {name, value}, {"UserId", userId}, {"Version", "3.0"}});
    }
};

TEST_F(ServiceAnswers, EveryEnvelopeHasTheFourMembers)
{
    // Logging in creates the account, so GetUserData answers for a user that exists. The unknown
    // endpoint in the list must still answer with the same four members.
    touristLogin();
    for (const char* endpoint : {"GetUserData.ashx", "GetMenuTab.ashx", "GetMenu.ashx", "GetShopList.ashx",
                                 "GetSubjectList.ashx", "GetGPUList.ashx", "NoSuch.ashx"}) {
        Reply reply = callSimple(endpoint, kDevice);
        EXPECT_TRUE(reply.envelope["Result"].isInt()) << endpoint;
        EXPECT_TRUE(reply.envelope["Code"].isInt()) << endpoint;
        EXPECT_TRUE(reply.envelope["Description"].isString()) << endpoint;
        // Data is a string that holds JSON, not a nested object, which is why the payload has to
        // be parsed a second time.
        EXPECT_TRUE(reply.envelope["Data"].isString()) << endpoint;
    }
}

TEST_F(ServiceAnswers, ConfigurationTravelsInDescription)
{
    Reply reply = callSimple("GetConfig.ashx", kDevice);
    ASSERT_EQ(reply.result(), 0);
    // Here the configuration is parsed from the description, the member that holds messages or
    // user ids in other answers.
    const Json::Value config = parseJson(reply.description());
    ASSERT_TRUE(config.isObject()) << reply.body;
    for (const char* key : {"LoginBindPhone", "IsVideoPlay", "IsMenuVideoPlay"})
        EXPECT_TRUE(config[key].isBool()) << key;
    EXPECT_TRUE(config["GaveDiamond"].isInt());
    EXPECT_TRUE(config["LoginGaveDiamond"].isInt());
    EXPECT_EQ(config["TVControlUrl"].asString().rfind(m_service->origin(), 0), 0u);
    EXPECT_TRUE(config["QQQunText"].isString());
    for (const char* key : {"RCodePopImage", "RCodeQQQunImage", "RCodeTaoBaoImage"}) {
        EXPECT_GT(config[key]["ImageId"].asInt(), 0) << key;
        EXPECT_EQ(config[key]["MD5"].asString().size(), 32u) << key;
        EXPECT_FALSE(config[key]["Url"].asString().empty()) << key;
    }
    EXPECT_FALSE(config["RCodePopImage"]["CodeUrl"].asString().empty());
    EXPECT_FALSE(config["RCodeQQQunImage"]["QQQuanKey"].asString().empty());
    const std::string notice = config["UsersNotice"]["Text"].asString();
    // Three line breaks make a notice of at least four lines.
    EXPECT_GE(std::count(notice.begin(), notice.end(), '\n'), 3);

    // The phone-control address answers, so a scanned code leads somewhere.
    EXPECT_EQ(getUrl(config["TVControlUrl"].asString()).status, 200);
}

TEST_F(ServiceAnswers, TabsCoverAllFourLayerTypes)
{
    const Json::Value data = ok(callSimple("GetMenuTab.ashx", kDevice), "GetMenuTab");
    EXPECT_TRUE(data["IsNeedRead"].isBool());
    ASSERT_GE(data["MessageList"].size(), 1u);
    EXPECT_FALSE(data["MessageList"][0]["Text"].asString().empty());
    // Sets drop repeats, so the sizes below count different types however many tabs share one.
    std::set<int> types;
    std::set<int> gameTypes;
    for (const Json::Value& tab : data["TabList"]) {
        types.insert(tab["Type"].asInt());
        if (tab["Type"].asInt() == 4)
            gameTypes.insert(tab["GameType"].asInt());
        // The tab row has pictures for names of one to four characters.
        EXPECT_GE(codePoints(tab["Name"].asString()), 1u);
        EXPECT_LE(codePoints(tab["Name"].asString()), 4u);
    }
    // Equality works both ways: each of the four types must occur, and a fifth would fail.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(gameTypes.size(), 4u);
    // The home page opens on tab index 1: the recommendations.
    EXPECT_EQ(data["TabList"][1]["Type"].asInt(), 2);
}

TEST_F(ServiceAnswers, RecommendationsPointAtGamesAndTopicsWithPicturesAndVideos)
{
    const Json::Value menu = ok(callSimple("GetMenu.ashx", kDevice), "GetMenu");
    const Json::Value subjects = ok(callSimple("GetSubjectList.ashx", kDevice), "GetSubjectList");
    std::set<int> dataTypes;
    std::set<int> pageIds;
    // Both lists go through the same checks. The pointers refer into menu and subjects, which
    // outlive the loop, so nothing is copied.
    for (const Json::Value* list : {&menu["RecommendList"], &subjects["RecommendList"]}) {
        for (const Json::Value& entry : *list) {
            dataTypes.insert(entry["DataType"].asInt());
            pageIds.insert(entry["PageId"].asInt());
            // The target's id travels as a string, whether it names a game or a topic, and is
            // passed on unchanged in the lookups below.
            EXPECT_TRUE(entry["PageData"].isString());
            EXPECT_TRUE(entry["OrderId"].asInt() == 1 || entry["OrderId"].asInt() == 2);
            if (entry["DataType"].asInt() == 1)
                expectVideo(entry["Video"], "recommended video");
            else
                expectImage(entry["Image"], "recommended picture");
            // The target exists.
            if (entry["PageId"].asInt() == 1)
                ok(with("GetGameDetails.ashx", "GameId", entry["PageData"].asString()), "recommended game");
            else
                ok(with("GetSubjectDetails.ashx", "SubjectId", entry["PageData"].asString()), "recommended topic");
        }
    }
    // The branches above treat whatever is not 1 as the other kind. These two checks close that
    // gap: no third value may occur, and both kinds must be present.
    EXPECT_EQ(dataTypes, (std::set<int>{1, 2}));
    EXPECT_EQ(pageIds, (std::set<int>{1, 2}));
    EXPECT_TRUE(menu["MyGameHistory"].isArray());
    ASSERT_GE(menu["GameList"].size(), 8u);
    for (const Json::Value& game : menu["GameList"]) {
        expectGame(game, "menu game");
        expectImage(game["Image"], "menu game");
    }
}

TEST_F(ServiceAnswers, CatalogueHasTheVarietyTheScreensNeed)
{
    // Stored as a value and not as a reference, because the parsed answer it is taken from is a
    // temporary that ends with this statement.
    const Json::Value tabs = ok(callSimple("GetMenuTab.ashx", kDevice), "GetMenuTab")["TabList"];
    std::set<std::string> ids;
    size_t longest = 0;
    bool overNine = false;
    for (const Json::Value& tab : tabs) {
        // Only tabs of type 4 carry a GameType and so a game list to ask for.
        if (tab["Type"].asInt() != 4)
            continue;
        const Json::Value games =
            ok(with("GetGameList.ashx", "GameType", std::to_string(tab["GameType"].asInt())), "GetGameList")["GameList"];
        EXPECT_GE(games.size(), 6u) << tab["Name"].asString();
        for (const Json::Value& game : games) {
            expectGame(game, "game list");
            expectImage(game["Image"], "game list");
            ids.insert(game["GameId"].asString());
            const size_t length = codePoints(game["GameName"].asString());
            longest = std::max(longest, length);
            // True once some name has 10 to 22 characters: 9 is too short and 23 too long.
            // Together with the check that the longest name is over 22, the catalogue must hold
            // names in both ranges.
            overNine = overNine || (length > 9 && length <= 22);
        }
    }
    // Counts different ids, so a game listed under several tabs adds only one.
    EXPECT_GE(ids.size(), 40u);
    EXPECT_TRUE(overNine);
    EXPECT_GT(longest, 22u);

    const Json::Value subjects = ok(callSimple("GetSubjectList.ashx", kDevice), "GetSubjectList")["SubjectList"];
    EXPECT_EQ(subjects.size(), 6u);
    for (const Json::Value& subject : subjects) {
        expectImage(subject["Image"], "topic tile");
        const Json::Value details =
            ok(with("GetSubjectDetails.ashx", "SubjectId", std::to_string(subject["SubjectId"].asInt())), "topic");
        expectImage(details["Image"], "topic picture");
        // The tile and the details page come from different answers and must agree on the topic's
        // name.
        EXPECT_EQ(details["SubjectName"].asString(), subject["SubjectName"].asString());
        EXPECT_FALSE(details["SubjectText"].asString().empty());
        ASSERT_GE(details["GameList"].size(), 5u);
        for (const Json::Value& game : details["GameList"]) {
            EXPECT_FALSE(game["GameId"].asString().empty());
            EXPECT_FALSE(game["GameName"].asString().empty());
            EXPECT_FALSE(game["GameText"].asString().empty());
            expectImage(game["Image"], "topic game");
        }
    }
    // An unknown topic must be refused, not answered with an empty one.
    Reply missing = with("GetSubjectDetails.ashx", "SubjectId", "999");
    EXPECT_NE(missing.code(), 0);
}

TEST_F(ServiceAnswers, GameDetailsCarryPriceIntroductionAndTrailer)
{
    const Json::Value details = ok(with("GetGameDetails.ashx", "GameId", "1001"), "details");
    EXPECT_FALSE(details["GameName"].asString().empty());
    EXPECT_FALSE(details["CloudGameId"].asString().empty());
    EXPECT_GT(codePoints(details["GameIntroduce"].asString()), 40u);
    // The type is text in the details, while the tabs give GameType as a number that goes into the
    // list request.
    EXPECT_TRUE(details["GameType"].isString());
    EXPECT_FALSE(details["GameType"].asString().empty());
    EXPECT_TRUE(details["ConsumeDiamondNum"].isInt());
    EXPECT_TRUE(details["IsFavorite"].isBool());
    expectVideo(details["Video"], "trailer");
    EXPECT_NE(with("GetGameDetails.ashx", "GameId", "nope").code(), 0);
}

TEST_F(ServiceAnswers, GuidesHaveAllThreeCategoriesAndEntryKinds)
{
    // Indexed by category, 1 to 3; slot 0 stays unused.
    std::set<int> kinds[4];
    for (int category = 1; category <= 3; ++category) {
        // Follows the path of the guide screen: the list of a category gives titles, and each
        // title's StrategyId then goes out as DataId, with the category as DataType.
        Reply list = call("GameStrategyList.ashx", {{"BossId", "vo300"},
                                                     {"GameId", "1002"},
                                                     {"StrategyType", std::to_string(category)},
                                                     {"UserId", kDevice},
                                                     {"Version", "3.0"}});
        const Json::Value titles = ok(list, "GameStrategyList")["StrategyList"];
        ASSERT_GE(titles.size(), 1u) << category;
        for (const Json::Value& title : titles) {
            EXPECT_FALSE(title["StrategyName"].asString().empty());
            // "DataId" comes before "DataType" in the request.
            Reply details = call("GetDataDetails.ashx", {{"BossId", "vo300"},
                                                          {"DataId", std::to_string(title["StrategyId"].asInt())},
                                                          {"DataType", std::to_string(category)},
                                                          {"UserId", kDevice},
                                                          {"Version", "3.0"}});
            const Json::Value entries = ok(details, "GetDataDetails")["DataList"];
            for (const Json::Value& entry : entries) {
                const int type = entry["Type"].asInt();
                kinds[category].insert(type);
                // The entry's type decides which member is read: 1 for "Image", 2 for "Video", 3
                // for the text nested inside "Text". Anything else fails the test by itself.
                if (type == 1)
                    expectImage(entry["Image"], "guide picture");
                else if (type == 2)
                    expectVideo(entry["Video"], "guide video");
                else if (type == 3)
                    EXPECT_FALSE(entry["Text"]["Text"].asString().empty());
                else
                    ADD_FAILURE() << "entry type " << type;
            }
        }
    }
    std::set<int> all;
    for (int category = 1; category <= 3; ++category) {
        EXPECT_FALSE(kinds[category].empty()) << category;
        all.insert(kinds[category].begin(), kinds[category].end());
    }
    // The kinds are merged over the categories, so each must occur somewhere, but no single
    // category has to offer all three.
    EXPECT_EQ(all, (std::set<int>{1, 2, 3}));

    // A guide of several lines exists.
    Reply tips = call("GetDataDetails.ashx", {{"BossId", "vo300"}, {"DataId", "220"}, {"DataType", "2"},
                                              {"UserId", kDevice}, {"Version", "3.0"}});
    const std::string text = ok(tips, "tips")["DataList"][0]["Text"]["Text"].asString();
    // Two line breaks mean at least three lines.
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2);
    // The category must match the guide.
    Reply mismatch = call("GetDataDetails.ashx", {{"BossId", "vo300"}, {"DataId", "220"}, {"DataType", "1"},
                                                  {"UserId", kDevice}, {"Version", "3.0"}});
    // Guide 220 was just read under category 2, so the refusal can only come from the category.
    EXPECT_NE(mismatch.code(), 0);
}

TEST_F(ServiceAnswers, ShopIconsPagesAndServers)
{
    const Json::Value shop = ok(callSimple("GetShopList.ashx", kDevice), "shop")["ShopList"];
    ASSERT_EQ(shop.size(), 6u);
    int vipOnly = 0;
    for (const Json::Value& product : shop) {
        EXPECT_TRUE(product["Type"].isInt());
        EXPECT_FALSE(product["Name"].asString().empty());
        EXPECT_FALSE(product["ProductId"].asString().empty());
        EXPECT_GT(product["RMBNun"].asInt(), 0);
        EXPECT_GT(product["PropNum"].asInt(), 0);
        EXPECT_TRUE(product["IsVipBuy"].isBool());
        // A bool adds 0 or 1, which makes this a count of the products reserved for VIPs; exactly
        // one is expected.
        vipOnly += product["IsVipBuy"].asBool();
        expectImage(product["Image"], "product");
    }
    EXPECT_EQ(vipOnly, 1);

    const Json::Value icons = ok(callSimple("GetPrefIcon.ashx", kDevice), "icons")["IconList"];
    ASSERT_EQ(icons.size(), 9u);
    for (Json::ArrayIndex i = 0; i < icons.size(); ++i) {
        // OrderId counts from 1 and follows the position in the list: the first icon has 1, the
        // ninth has 9.
        EXPECT_EQ(icons[i]["OrderId"].asInt(), int(i + 1));
        EXPECT_TRUE(icons[i]["PropName"].isString());
        expectImage(icons[i]["PropIcon"], "icon");
    }

    const Json::Value taobao = ok(callSimple("GetTaoBaoData.ashx", kDevice), "taobao");
    EXPECT_FALSE(taobao["Url"].asString().empty());
    expectImage(taobao["Image"], "taobao");
    // Types 1 and 2 each have a picture, and an unknown type such as 7 must be refused.
    for (const char* type : {"1", "2"})
        expectImage(ok(with("GetMiscellaneous.ashx", "Type", type), "misc")["Image"], type);
    EXPECT_NE(with("GetMiscellaneous.ashx", "Type", "7").code(), 0);

    const Json::Value servers = ok(callSimple("GetGPUList.ashx", kDevice), "gpu")["GPUList"];
    // More than fit on one screen of the choice list (two rows of three), so it scrolls.
    EXPECT_GT(servers.size(), 6u);
    for (const Json::Value& server : servers)
        EXPECT_FALSE(server["Url"].asString().empty());
}

TEST_F(ServiceAnswers, SearchMatchesTheInitialsTypedOnTheKeyGrid)
{
    // Covers initials in upper and lower case, part of a name in Chinese and a game id. "XH" is
    // looked up for a different game than "XHTW", so a short keyword must reach further games that
    // share the beginning.
    const struct {
        const char* keyword;
        const char* expectedGame;
        bool found;
    } cases[] = {
        {"XHTW", "1001", true},  {"xhtw", "1001", true},   {"XH", "1008", true},     {"星火", "1001", true},
        {"1001", "1001", true},  {"ZZZZZ", nullptr, false}, {"", nullptr, false},
    };
    for (const auto& c : cases) {
        const Json::Value list = ok(with("GetSearchList.ashx", "SearchInfo", c.keyword), c.keyword)["SearchList"];
        bool seen = false;
        for (const Json::Value& game : list) {
            expectGame(game, c.keyword);
            // The pointer is tested first because comparing a string with a null pointer is
            // undefined. Once the game is found, seen stays true whatever else the list contains.
            seen = seen || (c.expectedGame && game["GameId"].asString() == c.expectedGame);
        }
        EXPECT_EQ(seen, c.found) << c.keyword;
        // A search without a match is a success with an empty list: ok() has already required Code
        // 0, and the empty keyword must not bring back the whole catalogue.
        if (!c.found) {
            EXPECT_EQ(list.size(), 0u) << c.keyword;
        }
    }
}
