// Video tiles: the platform view shows only while the tile lies fully inside
// its list's video area, the list is at rest and the screen is uncovered; a
// playlist loops or repeats; a play request waits for the poster.
#include "HomeFixture.h"

#include "net/JsonRead.h"
#include "screens/home/ChoicenessLayer.h"
#include "screens/home/ExitScreen.h"
#include "screens/home/HomePageScreen.h"
#include "ui/MyLayer.h"
#include "ui/MyScrollView.h"
#include "ui/MyVideoPlayer.h"

#include "stage/VideoView.h"

using namespace hometest;

namespace {

// A screen that drives one tab layer the way the home page does: the layer
// (and so its tiles) before the screen's own update.
class TileScreen : public Screen {
public:
    TileScreen() : Screen(HOME_PAGE_SCREEN) {}
    void update(float dt) override
    {
        if (layer)
            layer->update(dt);
        Screen::update(dt);
    }
    void setVideoVisible(bool visible) override
    {
        if (layer)
            layer->setVideoVisible(visible);
    }
    // The tiles are watched at rest: a focus the screen would fall back to
    // scrolls the list to the focused tile.
    MyButton* fallbackFocus() override { return nullptr; }
    stage::RefPtr<MyLayer> layer;
};

}  // namespace

class VideoTileTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        stage::RefPtr<stage::Scene> scene = stage::Scene::create();
        m_screen = stage::make<TileScreen>();
        ASSERT_TRUE(m_screen->init());
        scene->addChild(m_screen.get());
        director().runWithScene(scene.get());

        // A tab layer's list: the whole screen, with the top 220 units kept
        // for the top bar.
        m_screen->layer = stage::make<MyLayer>();
        ASSERT_TRUE(m_screen->layer->init(m_screen.get()));
        m_screen->addChild(m_screen->layer.get());
        m_list = m_screen->layer->getScrollView();
        ASSERT_EQ(m_list->getVideoVisibleRect(), stage::Rect(0, 0, 1920, 860));
        frame();
    }

    // A tile of 680 x 400 centred at (960, 592) on the screen, inside the area.
    MyVideoPlayer* addTile()
    {
        stage::RefPtr<MyVideoPlayer> tile = MyVideoPlayer::create("public/laoding.png");
        tile->setPosition(960, -488);
        tile->setLoadImageSize(stage::Size(680, 400));
        m_list->addItem(tile.get());
        m_screen->layer->addMySprite(tile.get());
        m_screen->layer->addVideo(tile.get());
        return tile.get();
    }

    void scrollTo(float innerY)
    {
        m_list->setInnerPosition(stage::Vec2(0, innerY));
        frames(2);
    }

    int sleepsSent() const
    {
        int count = 0;
        for (const SimulatedHost::Command& command : m_host->getCommands())
            count += command.order == "sleep" && command.info == "200";
        return count;
    }

    stage::RefPtr<TileScreen> m_screen;
    MyScrollView* m_list = nullptr;
};

TEST_F(VideoTileTest, PlaysOnlyWhileFullyInsideTheListsVideoArea)
{
    MyVideoPlayer* tile = addTile();
    EXPECT_EQ(tile->getFlag(), "VideoPlayer");
    EXPECT_EQ(tile->getSelectedScale(), 1.0f);
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    stage::VideoView* view = tile->getVideoView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isPlaying());
    EXPECT_TRUE(tile->getIsPlay());
    EXPECT_TRUE(tile->isFullVisible());

    struct Step {
        const char* name;
        float innerY;
        bool shown;
    };
    // The tile's top edge sits at 792; the area ends at 860.
    const Step steps[] = {
        {"scrolled 60 up: still inside", 1140, true},
        {"scrolled 100 up: its top is out", 1180, false},
        {"back at the top", 1080, true},
        {"moved 480 down: its bottom is out", 600, false},
        {"back again", 1080, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        scrollTo(step.innerY);
        EXPECT_EQ(tile->isFullVisible(), step.shown);
        EXPECT_EQ(view->isVisible(), step.shown);
        // Hidden, not stopped: the video goes on behind.
        EXPECT_TRUE(view->isPlaying());
    }
}

TEST_F(VideoTileTest, HidesBeforeTheListScrollsDownAndComesBackWhenItIsAtRest)
{
    MyVideoPlayer* tile = addTile();
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    stage::VideoView* view = tile->getVideoView();
    ASSERT_TRUE(view && view->isVisible());

    // A tab layer's list hides its tiles as the scroll starts.
    const int sleepsBefore = sleepsSent();
    m_list->moveInnerAciton(stage::Vec2(0, 50));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(sleepsSent(), sleepsBefore + 1);
    // Still fully inside after 50 units, but not shown while the list moves.
    frames(10);
    EXPECT_TRUE(tile->isFullVisible());
    EXPECT_FALSE(view->isVisible());
    advance(0.6);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isPlaying());
}

TEST_F(VideoTileTest, ACoveredScreenHidesAndPausesTheViewUntilUncovered)
{
    MyVideoPlayer* tile = addTile();
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    stage::VideoView* view = tile->getVideoView();
    ASSERT_TRUE(view && view->isPlaying());

    stage::RefPtr<ExitScreen> dialog = ExitScreen::create();
    const int sleepsBefore = sleepsSent();
    m_screen->addScreen(dialog.get(), 300);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->getState(), stage::VideoView::State::Paused);
    EXPECT_EQ(sleepsSent(), sleepsBefore + 1);
    frames(3);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(tile->getIsPlay());

    dialog->close();
    frames(2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isPlaying());
    EXPECT_TRUE(tile->getIsPlay());
}

TEST_F(VideoTileTest, UncoveredWhileOutOfViewItWaitsUntilFullyInView)
{
    MyVideoPlayer* tile = addTile();
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    stage::VideoView* view = tile->getVideoView();
    ASSERT_NE(view, nullptr);
    tile->setVideoVisible(false);
    m_list->setInnerPosition(stage::Vec2(0, 1180));
    frames(1);
    tile->setVideoVisible(true);
    frames(2);
    EXPECT_FALSE(view->isVisible());
    scrollTo(1080);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isPlaying());
}

TEST_F(VideoTileTest, APlayRequestBeforeThePosterStartsWhenThePosterArrives)
{
    // A picture of the service, fetched for the first time.
    std::string body = ask([](NetHander& n) { n.getConfig(); }, "GetConfig.ashx");
    Json::Value answer;
    Json::Value config;
    ASSERT_TRUE(JsonRead::parse(body, answer));
    ASSERT_TRUE(JsonRead::parse(JsonRead::getString(answer, "Description"), config));
    const Json::Value& poster = JsonRead::getObject(config, "RCodePopImage");

    MyVideoPlayer* tile = addTile();
    tile->setMd5(JsonRead::getString(poster, "MD5"));
    tile->getImageFromUrl(JsonRead::getString(poster, "Url"), "posters");
    ASSERT_TRUE(tile->getIsWaitingImage());
    tile->playVideoByUrl("sim-video://trailer?length=30");
    EXPECT_TRUE(tile->getIsNeedLoadBg());
    EXPECT_EQ(tile->getVideoView(), nullptr);

    ASSERT_TRUE(runUntil([tile] { return tile->getIsImageReady(); }, 3.0));
    ASSERT_NE(tile->getVideoView(), nullptr);
    EXPECT_FALSE(tile->getIsNeedLoadBg());
    ASSERT_NE(tile->getPlayImg(), nullptr);
    frames(2);
    EXPECT_TRUE(tile->getVideoView()->isPlaying());
    // The poster kept the tile's box.
    EXPECT_EQ(tile->getFactRect().size, stage::Size(680, 400));
}

TEST_F(VideoTileTest, APlaylistLoopsInOrderOrRepeatsOneEntry)
{
    struct Case {
        const char* name;
        bool loop;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"list loop", true, {0, 1, 2, 0, 1}},
        {"no list loop", false, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyVideoPlayer* tile = addTile();
        for (const char* url : {"sim-video://a?length=0.5", "sim-video://b?length=0.5", "sim-video://c?length=0.5"})
            tile->addVideoUrl(url);
        tile->setIsListLoop(c.loop);
        tile->playVideoByIndex(0);
        std::vector<int> seen = {tile->getVideoIndex()};
        std::vector<std::string> urls = {tile->getVideoView()->getURL()};
        while (seen.size() < c.order.size()) {
            const int before = int(seen.size());
            // Each entry lasts 0.5 s; give it a little more.
            advance(0.55);
            seen.push_back(tile->getVideoIndex());
            urls.push_back(tile->getVideoView()->getURL());
            ASSERT_EQ(int(seen.size()), before + 1);
        }
        EXPECT_EQ(seen, c.order);
        for (size_t i = 0; i < urls.size(); ++i)
            EXPECT_EQ(urls[i], tile->getVideoUrlVec()[size_t(c.order[i])]);
        m_screen->layer->clear();
        m_list->removeAllItem();
    }
}

TEST_F(VideoTileTest, ComingBackToTheForegroundResumesTheViewInTheFirstFrame)
{
    MyVideoPlayer* tile = addTile();
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    stage::VideoView* view = tile->getVideoView();
    // The platform paused the view while the application was away.
    view->pause();
    MyVideoPlayer::s_isUpdateVideo = true;
    frame();
    EXPECT_TRUE(view->isPlaying());
    EXPECT_FALSE(MyVideoPlayer::s_isUpdateVideo);
}

TEST_F(VideoTileTest, ButtonsMarkTheEntryThatPlays)
{
    MyVideoPlayer* tile = addTile();
    std::vector<stage::RefPtr<MySprite>> buttons;
    for (int i = 0; i < 3; ++i) {
        stage::RefPtr<MySprite> button = MySprite::create("public/a051_btn.png");
        button->addCurrentImg("public/a051_btn.png");
        buttons.push_back(button);
        tile->addVideoBtn("sim-video://entry" + std::to_string(i) + "?length=30", button.get());
    }
    EXPECT_TRUE(tile->getIsHaveBtn());
    tile->playVideoByIndex(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[size_t(i)]->getCurrentImg()->isVisible(), i == 2) << i;
    EXPECT_EQ(tile->getVideoView()->getURL(), "sim-video://entry2?length=30");

    // An entry that does not exist changes nothing.
    tile->playVideoByIndex(3);
    tile->playVideoByIndex(-1);
    EXPECT_EQ(tile->getVideoIndex(), 2);
    EXPECT_EQ(tile->getVideoView()->getURL(), "sim-video://entry2?length=30");
}

TEST_F(VideoTileTest, PressingAPlayingTilePausesItAndAPartlyHiddenOneIsNotStarted)
{
    LogLines log;
    MyVideoPlayer* tile = addTile();
    tile->playVideoByUrl("sim-video://trailer?length=30");
    frames(2);
    EXPECT_FALSE(tile->playVideo());
    frames(1);
    EXPECT_EQ(tile->getVideoView()->getState(), stage::VideoView::State::Paused);
    EXPECT_FALSE(tile->getVideoView()->isVisible());

    scrollTo(1180);
    EXPECT_FALSE(tile->playVideo());
    EXPECT_TRUE(log.contains("isNontFullVisible"));
}

// On the home page itself: the recommendation tab's video tile.
class HomeVideoTest : public HomeTest {};

TEST_F(HomeVideoTest, TheRecommendedVideoHidesWhileADialogCoversTheHomePage)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    auto* layer = dynamic_cast<ChoicenessLayer*>(home->getCurrentLayer());
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getVideoTiles().size(), 1u);
    MyVideoPlayer* tile = layer->getVideoTiles()[0];
    ASSERT_TRUE(runUntil([tile] { return tile->getVideoView() && tile->getVideoView()->isVisible(); }, 3.0));

    pressKey(stage::KeyCode::Back);
    ASSERT_NE(dialogOver(home, EXIT_SCREEN), nullptr);
    EXPECT_FALSE(tile->getVideoView()->isVisible());
    frames(5);
    EXPECT_FALSE(tile->getVideoView()->isVisible());

    pressKey(stage::KeyCode::Back);
    ASSERT_EQ(dialogOver(home, EXIT_SCREEN), nullptr);
    ASSERT_TRUE(runUntil([tile] { return tile->getVideoView()->isVisible(); }, 1.0));
    EXPECT_TRUE(tile->getVideoView()->isPlaying());
}

TEST_F(HomeVideoTest, TheRecommendedVideoHidesBeforeTheListScrollsDown)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    auto* layer = dynamic_cast<ChoicenessLayer*>(home->getCurrentLayer());
    ASSERT_NE(layer, nullptr);
    MyVideoPlayer* tile = layer->getVideoTiles()[0];
    ASSERT_TRUE(runUntil([tile] { return tile->getVideoView() && tile->getVideoView()->isVisible(); }, 3.0));

    // Down from the tab to the video, then down into the grid: the list scrolls down.
    pressKey(stage::KeyCode::Down);
    ASSERT_EQ(focused(), tile);
    EXPECT_TRUE(tile->getVideoView()->isVisible());
    pressKey(stage::KeyCode::Down);
    pressKey(stage::KeyCode::Down);
    EXPECT_FALSE(tile->getVideoView()->isVisible());
    EXPECT_FALSE(layer->getIsMaxTopPos());
    // Back to the top while the list still moves: it stays there and the
    // video shows again once the list is at rest.
    pressKey(stage::KeyCode::Back);
    EXPECT_TRUE(layer->getIsMaxTopPos());
    ASSERT_TRUE(runUntil([tile] { return tile->getVideoView()->isVisible(); }, 1.0));
}
