// An answer that is no service answer at all (an HTML error page, a captive
// portal's login page) where a screen needs it to show anything is a failed
// request for the user: the network-error dialog with its reload, never a
// blank page that takes no key. Where the answer only confirms something the
// user asked for, a toast says it did not come through.
#include "HomeFixture.h"

#include "screens/home/ChoicenessLayer.h"
#include "screens/home/GameLayer.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/SubjectLayer.h"
#include "screens/launch/GameDetailsScreen.h"
#include "ui/ScreenManager.h"

#include "stage/Scene.h"
#include "stage/Sprite.h"

using namespace hometest;

namespace {

const char* const kPortalPage = "<html><head><title>Sign in to the network</title></head><body></body></html>";

// The kinds of unreadable answer: not an envelope at all, and an accepted
// envelope whose "Data" is no JSON.
std::vector<std::pair<const char*, std::string>> unreadableAnswers()
{
    return {{"an HTML page", kPortalPage}, {"Data that is no JSON", accepted(kPortalPage)}};
}

class UnreadableAnswer : public HomeTest {
protected:
    // A fresh screen of `id` as the screen manager builds it, run until its
    // own requests have come back.
    Screen* build(SCREEN_ID id)
    {
        stage::RefPtr<stage::Scene> scene = ScreenManager::getScene(id);
        EXPECT_NE(scene, nullptr);
        director().replaceScene(scene.get());
        settle();
        return runningScreen();
    }
};

TEST_F(UnreadableAnswer, APageAnswerThatCannotBeReadOpensTheNetworkErrorDialog)
{
    makeTouristAccount();
    GameDetailsScreen::s_gameId = "1001";
    const struct {
        SCREEN_ID screen;
        const char* tag;
    } rows[] = {
        {HOME_PAGE_SCREEN, "GetMenuTab.ashx"},
        {HOME_PAGE_SCREEN, "GetUserData.ashx"},
        {GAME_DETAILS_SCREEN, "GetGameDetails.ashx"},
    };
    for (const auto& row : rows) {
        for (const auto& [what, body] : unreadableAnswers()) {
            SCOPED_TRACE(std::string(row.tag) + ", " + what);
            Screen* screen = build(row.screen);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
            screen->deliverAnswer(body, row.tag);
            frame();
            EXPECT_NE(dialogOver(screen, ERROR_HINT_SCREEN), nullptr);
        }
    }
}

TEST_F(UnreadableAnswer, ATabLayerAnswerThatCannotBeReadOpensTheDialogOverTheHomePage)
{
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    using MakeLayer = std::function<stage::RefPtr<MyLayer>(HomePageScreen*)>;
    const struct {
        const char* tag;
        MakeLayer make;
    } rows[] = {
        {"GetMenu.ashx",
         [](HomePageScreen* screen) {
             stage::RefPtr<MyLayer> layer = stage::make<ChoicenessLayer>();
             return layer->init(screen) ? layer : nullptr;
         }},
        {"GetGameList.ashx",
         [](HomePageScreen* screen) { return stage::RefPtr<MyLayer>(GameLayer::create(screen, 1)); }},
        {"GetSubjectList.ashx",
         [](HomePageScreen* screen) {
             stage::RefPtr<MyLayer> layer = stage::make<SubjectLayer>();
             return layer->init(screen) ? layer : nullptr;
         }},
    };
    for (const auto& row : rows) {
        for (const auto& [what, body] : unreadableAnswers()) {
            SCOPED_TRACE(std::string(row.tag) + ", " + what);
            if (Screen* dialog = dialogOver(home, ERROR_HINT_SCREEN))
                home->removeScreen(dialog);
            stage::RefPtr<MyLayer> layer = row.make(home);
            ASSERT_NE(layer, nullptr);
            layer->call(body, row.tag);
            EXPECT_NE(dialogOver(home, ERROR_HINT_SCREEN), nullptr);
            layer->clear();
        }
    }
}

TEST_F(UnreadableAnswer, AnAnswerToAPressThatCannotBeReadIsToldAndThePressWorksAgain)
{
    makeTouristAccount();
    GameDetailsScreen::s_gameId = "1001";
    auto* details = dynamic_cast<GameDetailsScreen*>(build(GAME_DETAILS_SCREEN));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isDetailsLoaded());

    details->collect();
    ASSERT_TRUE(details->isFavoriteInFlight());
    m_trace.clear();
    details->deliverAnswer(kPortalPage, "SetGameFavoriteStatus.ashx");
    EXPECT_FALSE(details->isFavoriteInFlight());
    EXPECT_EQ(m_trace.toasts().size(), 1u);

    // A start that got no readable token gives the keys back and says so.
    m_trace.clear();
    details->setKeyboardEnabled(false);
    details->deliverAnswer(kPortalPage, "GetGameToken.ashx");
    EXPECT_TRUE(details->isKeyboardEnabled());
    EXPECT_FALSE(details->getSpinner()->isVisible());
    EXPECT_EQ(m_trace.toasts().size(), 1u);
    EXPECT_EQ(dialogOver(details, ERROR_HINT_SCREEN), nullptr) << "the details stay on show";
}

}  // namespace
