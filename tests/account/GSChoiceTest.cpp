// The hidden GPU-server choice: the tiles, pinning and unpinning through the
// host, the pin shown again on the next visit, the pin kept by address when
// the list changes, and a list that fails.
#include "AccountFixture.h"

#include "screens/account/MyInformationScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/launch/GSChoiceScreen.h"
#include "ui/MySprite.h"
#include "ui/RecordList.h"

#include "stage/CheckBox.h"

#include "FaultTable.h"

#include <json/json.h>

using namespace accounttest;

namespace {

// Serves both to hold the screen's own request and to tag the answer delivered in its place.
const char* const kListTag = "GetGPUList.ashx";

// An accepted answer listing the addresses in the given order, numbered from 1. An empty address
// is kept as an entry with an empty "Url", so that a test can check how the screen treats it.
std::string serverList(const std::vector<std::string>& addresses)
{
    Json::Value list(Json::arrayValue);
    int id = 0;
    for (const std::string& address : addresses) {
        Json::Value server(Json::objectValue);
        server["Id"] = ++id;
        server["Name"] = "server " + std::to_string(id);
        server["Url"] = address;
        list.append(server);
    }
    Json::Value data(Json::objectValue);
    data["GPUList"] = list;
    return accepted(Json::FastWriter().write(data));
}

}  // namespace

// Looks at the pin from three sides: the ticked boxes, the commands the host received, and the
// static s_pinnedServer that carries it from one visit to the next.
class GSChoiceTest : public AccountTest {
protected:
    // The screen opened from the profile screen's card, its list in.
    GSChoiceScreen* openChoice()
    {
        // The home page is opened only when no screen runs yet, so a second call in the same test
        // goes on from where the first visit ended.
        if (!runningScreen() && !openHomePageAs(kDemoPhone))
            return nullptr;
        // After Back from the choice, the profile screen is already running and the top bar is not
        // needed.
        if (!running<MyInformationScreen>()) {
            pressTopBar("icon");
            if (!waitFor<MyInformationScreen>())
                return nullptr;
        }
        // Enter goes to whatever has the focus, so this relies on the right card being focused
        // both on arrival and after Back.
        press(stage::KeyCode::Enter, 10);
        GSChoiceScreen* choice = waitFor<GSChoiceScreen>();
        // The result of this wait is not checked: a list that does not finish shows up in the
        // caller's own checks on the items.
        if (choice)
            runUntil([choice] { return choice->getList()->isFinished(); });
        return choice;
    }

    // Collects every selected index instead of stopping at the first, so a tick left behind on an
    // old server makes the comparison with a one-element list fail.
    std::vector<int> ticked(GSChoiceScreen* choice)
    {
        std::vector<int> out;
        for (size_t i = 0; i < choice->getItems().size(); ++i) {
            if (choice->getCheckBox(i)->isSelected())
                out.push_back(int(i));
        }
        return out;
    }

    // The addresses sent to the host as pins, in order; an empty one is the removal of the pin.
    std::vector<std::string> pinsSent()
    {
        std::vector<std::string> out;
        for (const SimulatedHost::Command& command : host().getCommands()) {
            if (command.order == "setForceGS")
                out.push_back(command.info);
        }
        return out;
    }
};

TEST_F(GSChoiceTest, ServersLieThreeARowWithTheirAddressesAndTheFirstTakesTheFocus)
{
    GSChoiceScreen* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    const std::vector<MySprite*>& items = choice->getItems();
    ASSERT_GT(items.size(), 6u) << "more than fit on the screen";
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // Three columns 500 apart and rows 340 apart, going down: tile 4 is column 1 of row 1, at
        // (927, -600). i / 3 has to stay an integer division, done before the conversion to float.
        EXPECT_EQ(items[i]->getPosition(), stage::Vec2(427 + 500 * float(i % 3), -260 - 340 * float(i / 3)));
        EXPECT_EQ(items[i]->getFactRect().size, stage::Size(476, 290));
        EXPECT_EQ(items[i]->getPageId(), int(i));
        EXPECT_EQ(items[i]->getFlag(), "gsChoice");
        ASSERT_NE(choice->getAddressLabel(i), nullptr);
        EXPECT_EQ(choice->getAddressLabel(i)->getString(), items[i]->getUrl());
        EXPECT_EQ(choice->getAddressLabel(i)->getPosition(), stage::Vec2(100, 145));
        EXPECT_EQ(choice->getCheckBox(i)->getPosition(), stage::Vec2(50, 145));
        // The box only shows the state; the tests pin a server by pressing its tile.
        EXPECT_FALSE(choice->getCheckBox(i)->isTouchEnabled());
    }
    EXPECT_TRUE(ticked(choice).empty());
    EXPECT_EQ(choice->getFocusButton(), items[0]);
    // -1 stands for no pinned server in the list.
    EXPECT_EQ(choice->getCurChoiceIndex(), -1);
}

TEST_F(GSChoiceTest, OkPinsAServerForTheHostAnotherMovesThePinAndThePinnedOneRemovesIt)
{
    GSChoiceScreen* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    const std::vector<MySprite*>& items = choice->getItems();
    // Copies of the addresses, to compare with what the host gets after each press.
    const std::string first = items[0]->getUrl();
    const std::string fifth = items[4]->getUrl();

    pressItem(runningScreen(), items[0]);
    EXPECT_EQ(host().getForcedGpuServer(), first);
    EXPECT_EQ(ticked(choice), std::vector<int>{0});

    pressItem(runningScreen(), items[4]);
    EXPECT_EQ(host().getForcedGpuServer(), fifth);
    EXPECT_EQ(ticked(choice), std::vector<int>{4}) << "at most one server is ticked";
    EXPECT_EQ(choice->getCurChoiceIndex(), 4);

    // The same tile a second time: a press on the pinned server takes the pin away instead of
    // sending it again.
    pressItem(runningScreen(), items[4]);
    EXPECT_EQ(host().getForcedGpuServer(), "");
    EXPECT_TRUE(ticked(choice).empty());
    EXPECT_EQ(GSChoiceScreen::s_pinnedServer, "");
    // Three presses, three commands: moving the pin sends just the new address, with no removal in
    // between.
    EXPECT_EQ(pinsSent(), (std::vector<std::string>{first, fifth, ""}));
}

TEST_F(GSChoiceTest, TheNextVisitShowsThePinnedServerTickedAndFocusedEvenBelowTheFold)
{
    GSChoiceScreen* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    // With more than six servers, the last one lies below the rows that fit on the screen, so
    // showing it needs a scroll.
    const size_t last = choice->getItems().size() - 1;
    const std::string address = choice->getItems()[last]->getUrl();
    pressItem(runningScreen(), choice->getItems()[last]);
    pressKey(stage::KeyCode::Back);
    ASSERT_NE(waitFor<MyInformationScreen>(), nullptr);

    // The first visit's screen was left with Back, so its pointer is replaced by the new screen's
    // before anything is read.
    choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(ticked(choice), std::vector<int>{int(last)});
    EXPECT_EQ(choice->getFocusButton(), choice->getItems()[last]);
    // The list scrolls to it: the focused tile lies on the screen.
    advance(0.8);
    // The position on the screen after scrolling, not the fixed place inside the list that
    // getPosition gives.
    const stage::Rect shown = choice->getItems()[last]->getPressedRect();
    EXPECT_GE(shown.getMinY(), 0);
    EXPECT_LE(shown.getMaxY(), 1080);
    // Seeing it again sends the host nothing.
    EXPECT_EQ(pinsSent(), std::vector<std::string>{address});
}

TEST_F(GSChoiceTest, ThePinFollowsTheServersAddressNotItsPlaceInTheList)
{
    // Set directly, as an earlier visit would have left it. No press is made in this test, so the
    // host must have received nothing by the end.
    GSChoiceScreen::s_pinnedServer = "10.0.0.2:9049";
    const struct {
        const char* name;
        std::vector<std::string> list;
        int ticked;  // -1: none
    } cases[] = {
        {"the same list", {"10.0.0.1:9049", "10.0.0.2:9049", "10.0.0.3:9049"}, 1},
        {"reordered", {"10.0.0.3:9049", "10.0.0.1:9049", "10.0.0.2:9049"}, 2},
        {"shorter", {"10.0.0.2:9049"}, 0},
        {"without it", {"10.0.0.1:9049", "10.0.0.3:9049"}, -1},
        {"with an entry without an address before it", {"", "10.0.0.2:9049"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, with its real request held back, so the service's own list
        // cannot replace the one delivered here.
        GSChoiceScreen* choice = showWithHeldRequest<GSChoiceScreen>(kListTag);
        choice->deliverAnswer(serverList(c.list), kListTag);
        frames(2);
        // The index counts tiles, not list entries. In the last case the entry without an address
        // gets no tile, so the pinned server is tile 0 although it comes second in the list.
        EXPECT_EQ(choice->getCurChoiceIndex(), c.ticked);
        if (c.ticked >= 0) {
            EXPECT_EQ(ticked(choice), std::vector<int>{c.ticked});
            EXPECT_EQ(choice->getFocusButton(), choice->getItems()[size_t(c.ticked)]);
        } else {
            EXPECT_TRUE(ticked(choice).empty());
            // With the pinned server absent, the focus falls back to the first tile, but the pin
            // itself stays for a later list that has the server again.
            EXPECT_EQ(choice->getFocusButton(), choice->getItems()[0]);
        }
        for (MySprite* item : choice->getItems())
            EXPECT_FALSE(item->getUrl().empty()) << "no tile for a server without an address";
        EXPECT_EQ(GSChoiceScreen::s_pinnedServer, "10.0.0.2:9049") << "showing a list changes no pin";
        // Lets this case's request go before the next case holds its own.
        releaseHeldRequests();
        frames(1);
    }
    EXPECT_TRUE(pinsSent().empty());
}

TEST_F(GSChoiceTest, PressingAServerInAListWithoutThePinnedOnePinsThatOne)
{
    GSChoiceScreen::s_pinnedServer = "10.0.0.2:9049";
    GSChoiceScreen* choice = showWithHeldRequest<GSChoiceScreen>(kListTag);
    choice->deliverAnswer(serverList({"10.0.0.1:9049", "10.0.0.3:9049"}), kListTag);
    frames(2);
    // The old pin is no tile here, so the press must count as a new pin and not as a removal: one
    // command with the new address.
    pressItem(runningScreen(), choice->getItems()[1]);
    EXPECT_EQ(pinsSent(), std::vector<std::string>{"10.0.0.3:9049"});
    EXPECT_EQ(ticked(choice), std::vector<int>{1});
}

TEST_F(GSChoiceTest, AListOfTensOfThousandsOfServersShowsItsFirstOnesUpToTheLimit)
{
    std::vector<std::string> addresses;
    for (int i = 0; i < 20000; ++i)
        addresses.push_back("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ":9049");
    GSChoiceScreen* choice = showWithHeldRequest<GSChoiceScreen>(kListTag);
    choice->deliverAnswer(serverList(addresses), kListTag);
    frames(2);
    const std::vector<MySprite*>& items = choice->getItems();
    // Has to be an ASSERT: front() and back() below need a list that is not empty.
    ASSERT_EQ(items.size(), GSChoiceScreen::kMaxServers);
    EXPECT_EQ(items.front()->getUrl(), addresses.front());
    EXPECT_EQ(items.back()->getUrl(), addresses[GSChoiceScreen::kMaxServers - 1]);
    EXPECT_EQ(choice->getFocusButton(), items.front());
}

TEST_F(GSChoiceTest, AFailedOrUnreadableListOpensTheNetworkErrorDialog)
{
    // Three ways to fail at different depths: no body at all, a body that is no JSON, and an
    // accepted answer whose GPUList is an object where an array is needed.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no answer", ""},
        {"an error page", "<html>503</html>"},
        {"a list that is no list", accepted("{\"GPUList\":{\"Url\":\"10.0.0.1:9049\"}}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GSChoiceScreen* choice = showWithHeldRequest<GSChoiceScreen>(kListTag);
        choice->deliverAnswer(c.body, kListTag);
        frames(1);
        EXPECT_NE(dialogOver(choice, ERROR_HINT_SCREEN), nullptr);
        EXPECT_TRUE(choice->getItems().empty());
        releaseHeldRequests();
        frames(1);
    }
    // A refusal says why and leaves the list empty, with no dialog.
    GSChoiceScreen* choice = showWithHeldRequest<GSChoiceScreen>(kListTag);
    // Drops earlier toasts, so the one read below comes from this answer.
    m_trace.clear();
    choice->deliverAnswer(envelope(0, 1, "暂无可用服务器", ""), kListTag);
    frames(1);
    EXPECT_EQ(dialogOver(choice, ERROR_HINT_SCREEN), nullptr);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "暂无可用服务器");
}
