// Cost of one frame of the home page with the recommendation tab loaded: two
// recommended tiles (one a playing video), five history entries and forty
// games, the eight tabs and the top bar. A frame is the director's step
// (per-frame updates, timers, actions) without drawing. The answers are
// handed to the screens directly and no request leaves the process.
#include "net/NetHander.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MySprite.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"

#include <json/json.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace {

// The pictures the home page and the recommendation tab load, as plain
// pictures of their sizes in a scratch resource directory.
struct Picture {
    const char* name;
    int width;
    int height;
};

const Picture kPictures[] = {
    {"public/foucs.png", 422, 422},
    {"public/foucs05.png", 422, 422},
    {"public/foucs06.png", 422, 422},
    {"public/laoding.png", 400, 300},
    {"public/default_head_img.png", 200, 200},
    {"public/a001_icon_play.png", 160, 160},
    {"public/a001_logo.png", 300, 80},
    {"HomePageScreen/a002_topshadow.png", 1920, 160},
    {"HomePageScreen/a001_title_1.png", 680, 54},
    {"HomePageScreen/a001_title_1_r.png", 680, 54},
    {"HomePageScreen/a001_title_2.png", 180, 54},
    {"HomePageScreen/a001_title_2_r.png", 180, 54},
    {"HomePageScreen/a001_title_3.png", 220, 54},
    {"HomePageScreen/a001_title_3_r.png", 220, 54},
    {"HomePageScreen/a001_button_pay.png", 80, 54},
    {"HomePageScreen/a001_button_pay_r.png", 80, 54},
    {"HomePageScreen/a001_button_search.png", 80, 54},
    {"HomePageScreen/a001_button_search_r.png", 80, 54},
    {"HomePageScreen/a001_dia.png", 40, 40},
    {"HomePageScreen/a001_img_VIP_normal.png", 60, 30},
    {"HomePageScreen/a001_table_select.png", 151, 51},
    {"HomePageScreen/a001_table_select_4.png", 233, 51},
    {"HomePageScreen/a001_table_select_2.png", 151, 51},
    {"MyCenterLayer/a002_button_1.png", 300, 100},
    {"MyCenterLayer/a002_button_history.png", 300, 50},
    {"MyCenterLayer/a002_button_right_2.png", 320, 484},
};

int removeEntry(const char* path, const struct stat*, int type, struct FTW*)
{
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

std::string envelope(const Json::Value& data)
{
    Json::Value answer;
    answer["Result"] = 0;
    answer["Code"] = 0;
    answer["Description"] = "";
    answer["Data"] = Json::FastWriter().write(data);
    return Json::FastWriter().write(answer);
}

Json::Value picture(int id, int width, int height)
{
    Json::Value image;
    image["Type"] = 1;
    image["ImageId"] = id;
    image["W"] = width;
    image["H"] = height;
    image["Name"] = "picture";
    // No address: the placeholder stays and nothing is fetched.
    image["Url"] = "";
    image["MD5"] = "";
    return image;
}

Json::Value game(int index, bool withImage)
{
    Json::Value entry;
    entry["GameName"] = "游戏" + std::to_string(index);
    entry["GameId"] = std::to_string(1000 + index);
    entry["CloudGameId"] = "cg-" + std::to_string(1000 + index);
    entry["CloudGameData"] = "profile=hd";
    if (withImage)
        entry["Image"] = picture(index, 420, 260);
    return entry;
}

std::string menuTabAnswer()
{
    const char* names[] = {"我的", "精选", "专题", "动作", "角色扮演", "赛车竞速", "休闲益智", "体育竞技"};
    const int types[] = {1, 2, 3, 4, 4, 4, 4, 4};
    Json::Value tabs(Json::arrayValue);
    for (int i = 0; i < 8; ++i) {
        Json::Value tab;
        tab["Name"] = names[i];
        tab["Type"] = types[i];
        tab["GameType"] = i < 3 ? 0 : i - 2;
        tabs.append(tab);
    }
    Json::Value data;
    data["IsNeedRead"] = false;
    data["MessageList"] = Json::Value(Json::arrayValue);
    data["TabList"] = tabs;
    return envelope(data);
}

std::string userDataAnswer()
{
    Json::Value data;
    data["UserId"] = "99999999111";
    data["NickName"] = "bench";
    data["Diamond"] = 100;
    data["VipType"] = 0;
    return envelope(data);
}

std::string menuAnswer()
{
    Json::Value recommend(Json::arrayValue);
    Json::Value video;
    video["DataType"] = 1;
    video["PageId"] = 1;
    video["PageData"] = "1001";
    video["OrderId"] = 1;
    video["Video"]["Type"] = 1;
    video["Video"]["VideoId"] = 1;
    video["Video"]["W"] = 680;
    video["Video"]["H"] = 400;
    video["Video"]["Name"] = "trailer";
    video["Video"]["Url"] = "sim-video://trailer?length=600";
    video["Video"]["Image"] = picture(900, 680, 400);
    recommend.append(video);
    Json::Value banner;
    banner["DataType"] = 2;
    banner["PageId"] = 2;
    banner["PageData"] = "1";
    banner["OrderId"] = 2;
    banner["Image"] = picture(901, 680, 400);
    recommend.append(banner);

    Json::Value history(Json::arrayValue);
    for (int i = 0; i < 5; ++i)
        history.append(game(100 + i, false));
    Json::Value games(Json::arrayValue);
    for (int i = 0; i < 40; ++i)
        games.append(game(i, true));

    Json::Value data;
    data["RecommendList"] = recommend;
    data["MyGameHistory"] = history;
    data["GameList"] = games;
    return envelope(data);
}

class LoadedHomePage {
public:
    LoadedHomePage()
    {
        stage::setLogToStderr(false);
        char pattern[] = "/tmp/nimbarra-bench-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            m_resources = made;
        stage::FileUtils& files = stage::FileUtils::getInstance();
        for (const Picture& p : kPictures) {
            const std::string path = m_resources + "/" + p.name;
            files.createDirectory(path.substr(0, path.rfind('/')));
            stage::Image image;
            if (image.initWithColor(p.width, p.height, stage::Color4B(40, 90, 160, 255)))
                image.saveToFile(path);
        }
        m_searchPaths = files.getSearchPaths();
        files.setSearchPaths({m_resources});
        files.setWritablePath(m_resources + "/");

        // Requests stay in the process.
        NetHander::setTransportForTesting([](stage::HttpRequest*) {});
        stage::Director& director = stage::Director::getInstance();
        director.reset();
        director.useVirtualClock();

        HomePageScreen::resetHomePageData();
        HomePageScreen::s_isFirstInHomePage = false;
        m_scene = stage::Scene::create();
        m_home = stage::make<HomePageScreen>();
        if (!m_home->init())
            return;
        m_scene->addChild(m_home.get());
        director.runWithScene(m_scene.get());
        director.mainLoopStep();

        m_home->call(menuTabAnswer(), "GetMenuTab.ashx");
        m_home->call(userDataAnswer(), "GetUserData.ashx");
        // The focused tab opens the recommendation tab.
        for (int i = 0; i < 3; ++i)
            director.mainLoopStep();
        if (auto* layer = dynamic_cast<ChoicenessLayer*>(m_home->getCurrentLayer())) {
            layer->call(menuAnswer(), "GetMenu.ashx");
            m_layer = layer;
        }
        // Let the items take their parents and the first animations settle.
        for (int i = 0; i < 60; ++i)
            director.mainLoopStep();
    }

    ~LoadedHomePage()
    {
        stage::Director::getInstance().reset();
        m_home = nullptr;
        m_scene = nullptr;
        NetHander::setTransportForTesting(nullptr);
        stage::TextureCache::getInstance().removeAllTextures();
        stage::FileUtils::getInstance().setSearchPaths(m_searchPaths);
        if (!m_resources.empty())
            ::nftw(m_resources.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        stage::setLogToStderr(true);
    }

    bool ready() const { return m_layer && m_layer->getItems().size() == 2 + 5 + 1 + 40; }

private:
    std::string m_resources;
    std::vector<std::string> m_searchPaths;
    stage::RefPtr<stage::Scene> m_scene;
    stage::RefPtr<HomePageScreen> m_home;
    ChoicenessLayer* m_layer = nullptr;
};

void BM_HomePageFrame(benchmark::State& state)
{
    LoadedHomePage page;
    if (!page.ready()) {
        state.SkipWithError("the recommendation tab did not load");
        return;
    }
    stage::Director& director = stage::Director::getInstance();
    for (auto _ : state)
        director.mainLoopStep();
}
BENCHMARK(BM_HomePageFrame);

}  // namespace
