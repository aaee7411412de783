// The gamepad shop and the marketplace shop pages: opened from their entries,
// one picture each from the service, and Back to where they were opened.
#include "StoreFixture.h"

#include "screens/home/HomeNavigation.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GameDetailsScreen.h"
#include "screens/store/BuyGamePadScreen.h"
#include "screens/store/TaoBaoScreen.h"
#include "ui/MySprite.h"

using namespace storetest;

class PicturePagesTest : public StoreTest {
protected:
    // The page's picture, arrived, at (960, 442) in its record's size.
    void expectPicture(PicturePage* page)
    {
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(runUntil([page] { return page->getPicture() && page->getPicture()->getIsImageReady(); }));
        MySprite* picture = page->getPicture();
        EXPECT_EQ(picture->getPosition(), stage::Vec2(960, 442));
        EXPECT_EQ(picture->getFactRect().size, stage::Size(1200, 700));
        EXPECT_EQ(page->getFocusButton(), picture);
        // Focused, it keeps its size: grown it would reach the back hint.
        advance(0.5);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    }
};

TEST_F(PicturePagesTest, TheGamepadPageOpensFromAGameAndBackReturnsToItsButton)
{
    HomePageScreen* home = openHomeAs("");
    ASSERT_NE(home, nullptr);
    HomeNavigation::openGameDetails(home, "1002");
    ASSERT_TRUE(runUntil([this] {
        auto* details = running<GameDetailsScreen>();
        return details && details->isDetailsLoaded();
    }));
    auto* details = running<GameDetailsScreen>();
    MyButton* button = nullptr;
    for (MyButton* item : details->getCanTouchPoints())
        if (item->getFlag() == "buyGamePad")
            button = item;
    ASSERT_NE(button, nullptr);
    details->changeFocus(button);
    frames(1);
    pressKey(stage::KeyCode::Enter);
    ASSERT_TRUE(runUntil([this] { return running<BuyGamePadScreen>() != nullptr; }));
    expectPicture(running<BuyGamePadScreen>());
    const std::vector<std::string> asked = sentUrls("GetMiscellaneous.ashx");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(queryValue(asked[0], "Type"), "1");

    pressKey(stage::KeyCode::Back);
    ASSERT_TRUE(runUntil([this] {
        auto* again = running<GameDetailsScreen>();
        return again && again->isDetailsLoaded() && focused();
    }));
    EXPECT_EQ(focused()->getFlag(), "buyGamePad");
}

TEST_F(PicturePagesTest, TheShopPageOpensFromThePersonalCentreAndBackReturnsToItsEntry)
{
    HomePageScreen* home = openHomeAs("");
    ASSERT_NE(home, nullptr);
    pressCentreEntry(home, "taoBao");
    ASSERT_TRUE(runUntil([this] { return running<TaoBaoScreen>() != nullptr; }));
    auto* page = running<TaoBaoScreen>();
    expectPicture(page);
    EXPECT_EQ(page->getUrl(), "https://shop.nimbarra.test/taobao");

    pressKey(stage::KeyCode::Back);
    ASSERT_TRUE(runUntil([this] {
        auto* back = running<HomePageScreen>();
        return back && back->isUserDataLoaded() && back->getShownIndex() == 0 && focused();
    }));
    EXPECT_EQ(focused()->getFlag(), "taoBao");
}
