// The guides as the guide screen meets them: every game has titles in the
// three categories (one game has no reviews), titles longer than the screen's
// 22 characters, a category with more titles than the column shows, a guide
// with two videos, an entry of an unknown kind and a text long enough to
// scroll.
#include "ServiceFixture.h"

#include <set>

using namespace servicetest;

namespace {

// The column of titles shows seven at a time.
constexpr unsigned kTitlesInView = 7;
// The screen cuts titles to this many characters.
constexpr size_t kShownTitleLength = 22;

}  // namespace

class ServiceGuides : public ServiceFixture {
protected:
    Json::Value titles(const std::string& gameId, int category)
    {
        Reply reply = call("GameStrategyList.ashx", {{"BossId", "vo300"},
                                                     {"GameId", gameId},
                                                     {"StrategyType", std::to_string(category)},
                                                     {"UserId", kDevice},
                                                     {"Version", "3.0"}});
        EXPECT_EQ(reply.result(), 0) << reply.body;
        EXPECT_EQ(reply.code(), 0) << reply.body;
        return reply.data()["StrategyList"];
    }
    Json::Value entries(int category, int strategyId)
    {
        Reply reply = call("GetDataDetails.ashx", {{"BossId", "vo300"},
                                                   {"DataId", std::to_string(strategyId)},
                                                   {"DataType", std::to_string(category)},
                                                   {"UserId", kDevice},
                                                   {"Version", "3.0"}});
        EXPECT_EQ(reply.code(), 0) << reply.body;
        return reply.data()["DataList"];
    }
    // Every game of the catalogue, from the game lists of its types.
    std::vector<std::string> allGames()
    {
        std::vector<std::string> games;
        for (int type = 1; type <= 5; ++type) {
            Reply reply = call("GetGameList.ashx", {{"BossId", "vo300"},
                                                    {"GameType", std::to_string(type)},
                                                    {"UserId", kDevice},
                                                    {"Version", "3.0"}});
            const Json::Value list = reply.data()["GameList"];
            for (const Json::Value& game : list)
                games.push_back(game["GameId"].asString());
        }
        return games;
    }
};

TEST_F(ServiceGuides, EveryGameHasTitlesInEachCategoryButOneHasNoReviews)
{
    const std::vector<std::string> games = allGames();
    ASSERT_GE(games.size(), 40u);
    std::vector<std::string> emptyCategories;
    bool longTitleEverywhere = true;
    for (const std::string& game : games) {
        bool longTitle = false;
        for (int category = 1; category <= 3; ++category) {
            const Json::Value list = titles(game, category);
            if (list.empty())
                emptyCategories.push_back(game + "/" + std::to_string(category));
            for (const Json::Value& title : list)
                longTitle = longTitle || codePoints(title["StrategyName"].asString()) > kShownTitleLength;
        }
        longTitleEverywhere = longTitleEverywhere && longTitle;
    }
    EXPECT_EQ(emptyCategories, std::vector<std::string>{"1004/3"});
    EXPECT_TRUE(longTitleEverywhere) << "every game has a title the screen has to cut";
    // A title of exactly the shown length is shown whole.
    bool exactLength = false;
    for (const Json::Value& title : titles("1001", 2))
        exactLength = exactLength || codePoints(title["StrategyName"].asString()) == kShownTitleLength;
    EXPECT_TRUE(exactLength);
}

TEST_F(ServiceGuides, TheShowcaseGameHasAScrollingColumnTwoVideosAnUnknownEntryAndALongText)
{
    const Json::Value tips = titles("1001", 2);
    EXPECT_GT(tips.size(), kTitlesInView);
    std::set<int> ids;
    for (const Json::Value& title : tips)
        ids.insert(title["StrategyId"].asInt());
    EXPECT_EQ(ids.size(), tips.size()) << "titles are told apart by their id";

    int guidesWithTwoVideos = 0;
    int unknownEntries = 0;
    for (const Json::Value& title : titles("1001", 1)) {
        int videos = 0;
        for (const Json::Value& entry : entries(1, title["StrategyId"].asInt())) {
            const int type = entry["Type"].asInt();
            if (type == 2) {
                ++videos;
                EXPECT_TRUE(entry["Video"]["Url"].isString());
            } else if (type != 1 && type != 3) {
                ++unknownEntries;
            }
        }
        guidesWithTwoVideos += videos == 2;
    }
    EXPECT_EQ(guidesWithTwoVideos, 1);
    EXPECT_EQ(unknownEntries, 1);

    // The first review has paragraphs enough to fill more than the content
    // column (756 high; a paragraph takes at least 30 + 30).
    const Json::Value review = entries(3, titles("1001", 3)[0]["StrategyId"].asInt());
    size_t paragraphs = 0;
    for (const Json::Value& entry : review) {
        if (entry["Type"].asInt() != 3)
            continue;
        const std::string text = entry["Text"]["Text"].asString();
        paragraphs += 1 + size_t(std::count(text.begin(), text.end(), '\n'));
    }
    EXPECT_GE(paragraphs, 10u);
}
