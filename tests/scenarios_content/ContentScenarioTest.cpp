// The guides, the play history, the favourites and the topics as a user
// meets them with the remote: nimbarra-sim runs headless in fast mode under a
// script, and its trace (screens, requests, focus rectangles, keys) and its
// log tell what the user saw. Two runs serve all the checks: one as a tourist
// on the simulator's own service, one as the seeded demonstration account on
// a service started here.
#include "ScenarioService.h"
#include "SimRun.h"
#include "TraceReader.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDemoPhone = "13700137000";

float midX(const std::vector<int>& rect) { return rect.size() == 4 ? float(rect[0]) + float(rect[2]) / 2 : -1; }
int top(const std::vector<int>& rect) { return rect.size() == 4 ? rect[1] + rect[3] : -1; }

// Characters, not bytes: every UTF-8 byte but a continuation byte begins one.
size_t characters(const std::string& text)
{
    size_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}
bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// As a tourist: the first game's guides from each of the details' three
// buttons, the empty history and favourites, and the topics.
TEST(ContentScenario, GuidesFromEachButtonEmptyCollectionsAndTopics)
{
    SimRun run;
    const std::string script =
        std::string(SimRun::kDismissTouristOffer) + "until idle 5\n" +
        "# tab 3, the first game list: Down lands on its second game, Left on the first\n"
        "key right\nwait 0.8\nuntil idle 5\nkey right\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey left\nwait 0.5\n"
        "key ok\nuntil screen 7 5\nuntil idle 5\nwait 0.5\n"
        "# the first guide button, four to the right of the start\n"
        "key right\nkey right\nkey right\nkey right\nwait 0.3\n"
        "key ok\nuntil screen 28 5\nuntil idle 5\nwait 0.5\n"
        "# down to the guide, left to its title, down to the next title\n"
        "key down\nwait 0.7\nkey left\nwait 0.3\nkey down\nwait 0.5\nuntil idle 5\n"
        "# right to its first video, down past three paragraphs to the second\n"
        "key right\nwait 0.7\nkey down\nwait 0.7\nkey down\nwait 0.7\nkey down\nwait 0.7\nkey down\nwait 0.7\n"
        "key ok\nwait 1\nscreenshot second-video.png\n"
        "key back\nuntil screen 7 5\nwait 0.5\n"
        "# the tips: the three paragraphs of the first, then its picture\n"
        "key right\nkey ok\nuntil screen 28 5\nuntil idle 5\nwait 0.5\ntexts\n"
        "key down\nwait 0.7\nkey down\nwait 0.7\nkey down\nwait 0.7\nkey down\nwait 0.7\n"
        "key back\nuntil screen 7 5\nwait 0.5\n"
        "# the reviews, and Left to the tips' tab\n"
        "key right\nkey ok\nuntil screen 28 5\nuntil idle 5\nwait 0.5\n"
        "key left\nwait 0.5\nuntil idle 5\nwait 0.3\n"
        "key back\nuntil screen 7 5\nwait 0.5\n"
        "# home, the tab's label, and the personal centre three tabs to the left\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\nkey back\nwait 0.4\n"
        "key left\nwait 0.8\nuntil idle 5\nkey left\nwait 0.8\nuntil idle 5\nkey left\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 15 5\nuntil idle 5\nwait 0.5\nscreenshot history-empty.png\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 16 5\nuntil idle 5\nwait 0.5\nscreenshot favourites-empty.png\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\nkey back\nwait 0.4\n"
        "# the topic tab: its first recommendation is a topic; OK on its first game\n"
        "key right\nwait 0.8\nuntil idle 5\nkey right\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 27 5\nuntil idle 5\nwait 0.5\n"
        "key ok\nuntil screen 7 5\nuntil idle 5\nwait 0.5\n"
        "key back\nuntil screen 27 5\nuntil idle 5\nwait 0.5\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n"
        "# below the recommendations, the topics themselves\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 27 5\nuntil idle 5\nwait 0.5\nscreenshot topic.png\ntexts\n";
    ASSERT_EQ(run.runScript(script, {"--screenshot-dir", run.path("shots")}), 0) << run.err();
    const TraceReader trace(run);

    // The guides, entered three times, each on its button's category.
    const std::vector<int> guides = trace.screens(28);
    ASSERT_EQ(guides.size(), 3u);
    const std::vector<int> details = trace.screens(7);
    const float tabCentres[] = {931, 1297, 1663};
    const float buttonCentres[] = {1328, 1494, 1660};
    for (int category = 1; category <= 3; ++category) {
        SCOPED_TRACE(category);
        const int entered = guides[size_t(category - 1)];
        // The OK that opened it, and the titles and guide that came without another key.
        int ok = -1;
        for (int i : trace.acceptedKeys("ok"))
            if (i < entered)
                ok = i;
        ASSERT_GE(ok, 0);
        const int titles = trace.request("GameStrategyList.ashx", "StrategyType", std::to_string(category), ok);
        ASSERT_GT(titles, ok);
        EXPECT_EQ(SimRun::queryValue(trace.at(titles)["url"].asString(), "GameId"), "1001");
        const std::string firstTitle = std::to_string(100 + 10 * category);
        const int guide = trace.request("GetDataDetails.ashx", "DataId", firstTitle, titles);
        ASSERT_GT(guide, titles);
        EXPECT_EQ(SimRun::queryValue(trace.at(guide)["url"].asString(), "DataType"), std::to_string(category));
        EXPECT_FALSE(trace.keyBetween(ok + 1, guide)) << "loaded without a key";
        const Json::Value* focus = trace.firstFocus(28, entered);
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ((*focus)["flag"], "tab");
        EXPECT_FLOAT_EQ(midX(SimRun::rectOf(*focus)), tabCentres[category - 1]);

        // Back: the details, on the button used.
        int back = -1;
        for (size_t i = 0; i < details.size(); ++i)
            if (details[i] > entered) {
                back = details[i];
                break;
            }
        ASSERT_GT(back, entered);
        const Json::Value* returned = trace.firstFocus(7, back);
        ASSERT_NE(returned, nullptr);
        EXPECT_EQ((*returned)["flag"], "strategy");
        EXPECT_FLOAT_EQ(midX(SimRun::rectOf(*returned)), buttonCentres[category - 1]);
    }

    // In the video guides: Down reached the first video, at the column's
    // top edge (863) but for its 5-unit inset; the next title's guide came
    // as the focus reached the title, without OK.
    const int firstGuideKey = [&] {
        for (int i = 0; i < 200; ++i)
            if (trace.acceptedKey(i) > guides[0])
                return i;
        return -1;
    }();
    ASSERT_GE(firstGuideKey, 0);
    const std::vector<int> firstVideo = trace.restingFocusAfterKey(28, firstGuideKey);
    EXPECT_EQ(firstVideo, (std::vector<int>{670, 308, 990, 550}));
    const int secondTitle = trace.request("GetDataDetails.ashx", "DataId", "111", guides[0]);
    ASSERT_GT(secondTitle, guides[0]);
    for (int i : trace.acceptedKeys("ok"))
        EXPECT_FALSE(i > guides[0] && i < secondTitle) << "OK before the second title's guide";
    // Its second video played, not the first (whatever address the service
    // gives the videos, their names are the guide's).
    std::vector<std::string> played;
    std::istringstream log(run.log());
    for (std::string line; std::getline(log, line);) {
        const size_t at = line.find("StrategyDetailsScreen: plays ");
        if (at != std::string::npos)
            played.push_back(line.substr(at));
    }
    ASSERT_EQ(played.size(), 1u) << run.log();
    EXPECT_NE(played[0].find("guide-111-part2"), std::string::npos) << played[0];

    // The tips begin 30 below the column's top edge; three paragraphs 30
    // apart, as wide as their box, then the picture.
    int tipsKey = -1;
    for (int i = 0; i < 300 && tipsKey < 0; ++i)
        if (trace.acceptedKey(i) > guides[1])
            tipsKey = i;
    ASSERT_GE(tipsKey, 0);
    std::vector<std::vector<int>> entries;
    for (int k = 0; k < 4; ++k)
        entries.push_back(trace.restingFocusAfterKey(28, tipsKey + k));
    EXPECT_EQ(top(entries[0]), 863 - 30);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(entries[size_t(k)].size(), 4u) << k;
        EXPECT_EQ(entries[size_t(k)][0], 1165 - 630) << k;
        EXPECT_EQ(entries[size_t(k)][2], 1260) << k;
        if (k > 0) {
            EXPECT_EQ(top(entries[size_t(k)]), entries[size_t(k - 1)][1] - 30) << k;
        }
    }
    ASSERT_EQ(entries[3].size(), 4u);
    EXPECT_EQ(entries[3][0], 1165 - 500);
    EXPECT_EQ(entries[3][2], 1000);
    EXPECT_EQ(entries[3][3], 560);
    // Only a text's first paragraph begins indented.
    const std::vector<std::string> tipsTexts = trace.texts(guides[1]);
    const auto indented = std::find_if(tipsTexts.begin(), tipsTexts.end(),
                                       [](const std::string& text) { return startsWith(text, "        "); });
    ASSERT_NE(indented, tipsTexts.end());
    ASSERT_NE(indented + 1, tipsTexts.end());
    EXPECT_GT(characters(*indented), 8u);
    EXPECT_NE((indented + 1)->front(), ' ') << *(indented + 1);

    // From the reviews' tab, Left to the tips' tab: its titles and its first
    // guide came without OK.
    const std::vector<int> lefts = trace.acceptedKeys("left", guides[2]);
    ASSERT_FALSE(lefts.empty());
    const int tipsTitles = trace.request("GameStrategyList.ashx", "StrategyType", "2", lefts.front());
    ASSERT_GT(tipsTitles, lefts.front());
    const int tipsGuide = trace.request("GetDataDetails.ashx", "DataId", "120", tipsTitles);
    ASSERT_GT(tipsGuide, tipsTitles);
    EXPECT_EQ(SimRun::queryValue(trace.at(tipsGuide)["url"].asString(), "DataType"), "2");
    EXPECT_FALSE(trace.keyBetween(lefts.front() + 1, tipsGuide)) << "loaded by the focus alone";

    // The tourist's history and favourites are empty: each shows its picture
    // and no tile takes the focus.
    for (int id : {15, 16}) {
        SCOPED_TRACE(id);
        const std::vector<int> entered = trace.screens(id);
        ASSERT_EQ(entered.size(), 1u);
        const Json::Value* focus = trace.firstFocus(id, entered[0]);
        EXPECT_EQ(focus, nullptr);
    }
    EXPECT_GE(trace.request("GetMyGameHistory.ashx", "", ""), 0);
    EXPECT_GE(trace.request("GetGameFavoriteList.ashx", "", ""), 0);
    for (const char* shot : {"second-video.png", "history-empty.png", "favourites-empty.png", "topic.png"})
        EXPECT_TRUE(SimRun::fileExists(run.path("shots/") + shot)) << shot;

    // The topics: the recommendation's topic 4, OK on its first game and
    // Back to that tile, then a topic tile's topic 1.
    const std::vector<int> topics = trace.screens(27);
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_GE(trace.request("GetSubjectDetails.ashx", "SubjectId", "4"), 0);
    const Json::Value* firstTile = trace.firstFocus(27, topics[0]);
    ASSERT_NE(firstTile, nullptr);
    EXPECT_EQ((*firstTile)["flag"], "game");
    EXPECT_EQ(SimRun::rectOf(*firstTile), (std::vector<int>{250, 703, 760, 240}));
    const int game = trace.request("GetGameDetails.ashx", "GameId", "1017", topics[0]);
    ASSERT_GT(game, topics[0]);
    const Json::Value* backOnTile = trace.firstFocus(27, topics[1]);
    ASSERT_NE(backOnTile, nullptr);
    EXPECT_EQ(SimRun::rectOf(*backOnTile), SimRun::rectOf(*firstTile));
    EXPECT_GT(trace.request("GetSubjectDetails.ashx", "SubjectId", "1", topics[1]), topics[1]);

    // What the topic tile's topic showed: its name, its text and its games'
    // names and texts, a text over 72 characters cut to 71 and "...".
    const std::vector<std::string> topicTexts = trace.texts(topics[2]);
    EXPECT_NE(std::find(topicTexts.begin(), topicTexts.end(), "暑期热门精选"), topicTexts.end());
    EXPECT_TRUE(std::any_of(topicTexts.begin(), topicTexts.end(),
                            [](const std::string& text) { return text.find("即点即玩") != std::string::npos; }));
    int cut = 0;
    for (const std::string& text : topicTexts) {
        if (!endsWith(text, "..."))
            continue;
        EXPECT_LE(characters(text), 71u + 3) << text;
        cut += characters(text) == 71 + 3;
    }
    EXPECT_GT(cut, 0) << "a game's text past 72 characters";
}

// As the demonstration account: full grids of four columns, a tile's game
// and the way back to it, and a favourite added in the details.
TEST(ContentScenario, ThePhoneUsersHistoryAndFavouritesLeadToTheirGamesAndBack)
{
    ScenarioService service;
    ASSERT_GT(service.start(), 0);
    SimRun run;
    ASSERT_TRUE(service.storeLoggedIn(run.path("data"), kDemoPhone));
    run.writeFile("host.json", service.hostConfig());
    const std::string script =
        "until screen 1 10\nuntil idle 5\nwait 1\n"
        "# the personal centre: its first entry is the history, the next the favourites\n"
        "key left\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 15 5\nuntil idle 5\nwait 0.5\ntexts\n"
        "# along the first row, then down to the second\n"
        "key right\nwait 0.4\nkey right\nwait 0.4\nkey right\nwait 0.4\nkey down\nwait 0.8\n"
        "screenshot history.png\n"
        "key ok\nuntil screen 7 5\nuntil idle 5\nwait 0.5\n"
        "key back\nuntil screen 15 5\nuntil idle 5\nwait 0.8\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n"
        "key down\nwait 0.5\nkey ok\nuntil screen 16 5\nuntil idle 5\nwait 0.5\n"
        "key right\nwait 0.4\nkey right\nwait 0.4\nkey right\nwait 0.4\n"
        "screenshot favourites.png\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n"
        "# the first game of tab 3 (not a favourite yet): its favourite button\n"
        "key back\nwait 0.4\n"
        "key right\nwait 0.8\nuntil idle 5\nkey right\nwait 0.8\nuntil idle 5\nkey right\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey left\nwait 0.5\n"
        "key ok\nuntil screen 7 5\nuntil idle 5\nwait 0.5\n"
        "key right\nkey right\nkey right\nwait 0.3\nkey ok\nwait 1\n"
        "key back\nuntil screen 1 5\nuntil idle 5\nwait 0.5\n"
        "key back\nwait 0.4\n"
        "key left\nwait 0.8\nuntil idle 5\nkey left\nwait 0.8\nuntil idle 5\nkey left\nwait 0.8\nuntil idle 5\n"
        "key down\nwait 0.5\nkey down\nwait 0.5\nkey ok\nuntil screen 16 5\nuntil idle 5\nwait 0.5\n"
        "key ok\nuntil screen 7 5\nuntil idle 5\nwait 0.5\n";
    ASSERT_EQ(run.runScript(script, {"--host-config", run.path("host.json"), "--screenshot-dir", run.path("shots")}), 0)
        << run.err();
    const TraceReader trace(run);

    // The history: nine games in rows of four, 355 apart.
    const std::vector<int> history = trace.screens(15);
    ASSERT_EQ(history.size(), 2u);
    const Json::Value* first = trace.firstFocus(15, history[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SimRun::rectOf(*first)[2], 310);
    EXPECT_EQ(SimRun::rectOf(*first)[3], 531);
    std::vector<float> columns;
    int historyKey = -1;
    for (int i = 0; i < 300 && historyKey < 0; ++i)
        if (trace.acceptedKey(i) > history[0])
            historyKey = i;
    ASSERT_GE(historyKey, 0);
    columns.push_back(midX(SimRun::rectOf(*first)));
    for (int k = 0; k < 3; ++k)
        columns.push_back(midX(trace.restingFocusAfterKey(15, historyKey + k)));
    EXPECT_EQ(columns, (std::vector<float>{427, 782, 1137, 1492}));
    // Down: the second row's tile below, with the list scrolled to it.
    const std::vector<int> secondRow = trace.restingFocusAfterKey(15, historyKey + 3);
    ASSERT_EQ(secondRow.size(), 4u);
    EXPECT_EQ(midX(secondRow), 1492);
    // OK opened that game; Back came to the same tile at the same place.
    const Json::Value* returned = trace.firstFocus(15, history[1]);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(SimRun::rectOf(*returned), secondRow);
    EXPECT_GT(trace.request("GetGameDetails.ashx", "", "", history[0]), history[0]);
    // Every tile tells how long its game was played and when it last ran;
    // the newest, 1001, was played 47 minutes.
    const std::vector<std::string> historyTexts = trace.texts(history[0]);
    const auto starting = [&historyTexts](const std::string& start) {
        return std::count_if(historyTexts.begin(), historyTexts.end(),
                             [&start](const std::string& text) { return startsWith(text, start); });
    };
    EXPECT_EQ(starting("您已经玩了"), 9);
    EXPECT_EQ(starting("最后运行于：20"), 9);
    EXPECT_NE(std::find(historyTexts.begin(), historyTexts.end(), "您已经玩了47分钟"), historyTexts.end());

    // The favourites: six games, the first row of four 355 apart.
    const std::vector<int> favourites = trace.screens(16);
    ASSERT_EQ(favourites.size(), 2u);
    const Json::Value* firstFavourite = trace.firstFocus(16, favourites[0]);
    ASSERT_NE(firstFavourite, nullptr);
    EXPECT_EQ(SimRun::rectOf(*firstFavourite), (std::vector<int>{272, 400, 310, 440}));
    int favouriteKey = -1;
    for (int i = 0; i < 300 && favouriteKey < 0; ++i)
        if (trace.acceptedKey(i) > favourites[0])
            favouriteKey = i;
    std::vector<float> favouriteColumns{midX(SimRun::rectOf(*firstFavourite))};
    for (int k = 0; k < 3; ++k)
        favouriteColumns.push_back(midX(trace.restingFocusAfterKey(16, favouriteKey + k)));
    EXPECT_EQ(favouriteColumns, (std::vector<float>{427, 782, 1137, 1492}));

    // The first game of tab 3 was marked in its details, and leads the
    // favourites the next time: OK on the first tile opens it.
    const int marked = trace.request("SetGameFavoriteStatus.ashx", "GameId", "1001");
    ASSERT_GT(marked, favourites[0]);
    EXPECT_GT(trace.request("GetGameDetails.ashx", "GameId", "1001", favourites[1]), favourites[1]);
    EXPECT_TRUE(SimRun::fileExists(run.path("shots/history.png")));
    EXPECT_TRUE(SimRun::fileExists(run.path("shots/favourites.png")));
}
