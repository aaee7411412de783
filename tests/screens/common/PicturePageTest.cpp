// The one-picture page against the service started in process: the picture
// of the answer where the page puts it, checked and cached; a refusal's toast
// on an empty page; an answer that cannot be used brings the network-error
// dialog, whose reload shows the picture.
#include "../HomeFixture.h"

#include "FaultTable.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "screens/common/PicturePage.h"
#include "screens/home/ErrorHintScreen.h"
#include "ui/MySprite.h"
#include "ui/PictureChecksum.h"
#include "ui/ScreenManager.h"

#include "stage/FileUtils.h"
#include "stage/Label.h"

using namespace hometest;

namespace {

// The gamepad page as the store's screen will be; the type picks the
// service's picture (1), or one it refuses (any other).
class GamePadPage : public PicturePage {
public:
    explicit GamePadPage(int type = 1)
        : PicturePage(BUY_GAME_PAD_SCREEN, {TextId::BuyGamePad, "GetMiscellaneous.ashx",
                                            [type](NetHander& net) { net.getMiscellaneous(type); },
                                            &Globe::gameLayerSavePath})
    {
    }
};

// A page that reads more of its answer.
class ShopPage : public PicturePage {
public:
    ShopPage()
        : PicturePage(TAO_BAO_SCREEN, {TextId::TaoBaoShop, "GetTaoBaoData.ashx",
                                       [](NetHander& net) { net.getTaoBaoData(); }, &Globe::gameLayerSavePath})
    {
    }
    std::string url;

protected:
    void readPage(const Json::Value& payload) override { url = JsonRead::getString(payload, "Url"); }
};

class PicturePageTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        ScreenManager::setScreenFactory(BUY_GAME_PAD_SCREEN, [] { return new GamePadPage(); });
    }

    // The page as the screen manager builds it, once its entry has finished.
    template <typename T>
    T* openPage(SCREEN_ID id)
    {
        director().runWithScene(ScreenManager::getScene(id).get());
        EXPECT_TRUE(runUntil([this] { return running<T>() != nullptr; }));
        return running<T>();
    }

    template <typename T>
    T* showPage(stage::RefPtr<T> page)
    {
        stage::RefPtr<stage::Scene> scene = stage::Scene::create();
        EXPECT_TRUE(page->init());
        scene->addChild(page.get());
        director().runWithScene(scene.get());
        frames(2);
        return page.get();
    }

    static bool pictureShown(PicturePage* page)
    {
        MySprite* picture = page->getPicture();
        return picture && picture->getIsImageReady() && !picture->getIsWaitingImage();
    }
};

TEST_F(PicturePageTest, ThePictureOfTheAnswerIsCentredFocusedAndCheckedInTheCache)
{
    GamePadPage* page = showPage(stage::make<GamePadPage>());
    ASSERT_TRUE(runUntil([page] { return pictureShown(page); }));
    MySprite* picture = page->getPicture();
    EXPECT_EQ(picture->getPosition(), stage::Vec2(960, 442));
    // The service gives this page's picture as 1200 x 700.
    EXPECT_EQ(picture->getFactRect(), stage::Rect(360, 92, 1200, 700));
    EXPECT_EQ(page->getFocusButton(), picture);
    ASSERT_FALSE(picture->getMd5().empty());
    EXPECT_EQ(PictureChecksum::fileMd5(picture->getLocalImagePath()), picture->getMd5());
    const std::string cache = stage::FileUtils::getInstance().getWritablePath() + Globe::gameLayerSavePath + "/";
    EXPECT_EQ(picture->getLocalImagePath().compare(0, cache.size(), cache), 0) << picture->getLocalImagePath();
    ASSERT_NE(page->getTitleNameLabel(), nullptr);
    EXPECT_EQ(page->getTitleNameLabel()->getString(), "购买手柄");
    EXPECT_NE(page->getBackSprite(), nullptr);
    EXPECT_EQ(m_trace.requestTags(), (std::vector<std::string>{"GetMiscellaneous.ashx"}));
    EXPECT_EQ(queryValue(sentUrls("GetMiscellaneous.ashx").at(0), "Type"), "1");

    // Pressing it does nothing.
    pressKey(stage::KeyCode::Enter);
    frames(2);
    EXPECT_EQ(running<GamePadPage>(), page);
    EXPECT_EQ(m_trace.requestTags().size(), 1u);
}

TEST_F(PicturePageTest, APageReadsWhatElseItsAnswerCarries)
{
    ShopPage* page = showPage(stage::make<ShopPage>());
    ASSERT_TRUE(runUntil([page] { return pictureShown(page); }));
    EXPECT_FALSE(page->url.empty());
    EXPECT_EQ(page->getTitleNameLabel()->getString(), "官方淘宝店");
}

TEST_F(PicturePageTest, ARefusalIsToastedAndThePageStaysEmpty)
{
    GamePadPage* page = showPage(stage::make<GamePadPage>(3));
    ASSERT_TRUE(runUntil([this] { return !m_trace.toasts().empty(); }));
    frames(2);
    EXPECT_EQ(m_trace.toasts(), (std::vector<std::string>{"参数错误"}));
    EXPECT_EQ(page->getPicture(), nullptr);
    EXPECT_EQ(dialogOver(page, ERROR_HINT_SCREEN), nullptr);
    EXPECT_TRUE(page->getCanTouchPoints().empty());
    EXPECT_NE(page->getBackSprite(), nullptr);
}

TEST_F(PicturePageTest, AnAnswerWithoutAUsablePictureIsTreatedAsAFailedRequest)
{
    struct Case {
        const char* name;
        const char* answer;
    };
    const Case cases[] = {
        {"not an envelope", "<html>bad gateway</html>"},
        {"data that is not JSON", R"({"Result":0,"Code":0,"Data":"{\"Image\":"})"},
        {"no picture", R"({"Result":0,"Code":0,"Data":"{}"})"},
        {"a picture that is no record", R"({"Result":0,"Code":0,"Data":"{\"Image\":\"p.png\"}"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdRequests("GetMiscellaneous.ashx");
        GamePadPage* page = showPage(stage::make<GamePadPage>());
        page->deliverAnswer(c.answer, "GetMiscellaneous.ashx");
        EXPECT_EQ(page->getPicture(), nullptr);
        EXPECT_NE(dialogOver(page, ERROR_HINT_SCREEN), nullptr);
        EXPECT_TRUE(m_trace.toasts().empty());
        director().reset();
        m_held.clear();
        m_heldEndpoints.clear();
    }
}

TEST_F(PicturePageTest, TheReloadAfterAnUnreadableAnswerShowsThePicture)
{
    nimbarra::service::Fault garbage;
    garbage.garbage = true;
    garbage.remaining = 1;
    service().setFault("GetMiscellaneous.ashx", garbage);

    GamePadPage* page = openPage<GamePadPage>(BUY_GAME_PAD_SCREEN);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([page] { return dialogOver(page, ERROR_HINT_SCREEN) != nullptr; }));
    EXPECT_EQ(page->getPicture(), nullptr);

    // The dialog's only button reloads the page, which asks again.
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] {
        GamePadPage* again = running<GamePadPage>();
        return again && pictureShown(again);
    }));
    EXPECT_EQ(sentUrls("GetMiscellaneous.ashx").size(), 2u);
}

TEST_F(PicturePageTest, AFailedRequestOpensOneNetworkErrorDialog)
{
    nimbarra::service::Fault cut;
    cut.cut = true;
    service().setFault("GetMiscellaneous.ashx", cut);
    GamePadPage* page = showPage(stage::make<GamePadPage>());
    ASSERT_TRUE(runUntil([page] { return dialogOver(page, ERROR_HINT_SCREEN) != nullptr; }));
    frames(2);
    int dialogs = 0;
    for (stage::Node* child : page->getChildren()) {
        auto* screen = dynamic_cast<Screen*>(child);
        dialogs += screen && screen->getScreenId() == ERROR_HINT_SCREEN;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(page->getPicture(), nullptr);
    service().clearFaults();
}

}  // namespace
