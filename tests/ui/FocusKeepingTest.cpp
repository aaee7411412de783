// A screen that takes keys and has items to focus settles on a focused item:
// a remote has nothing to act on otherwise. On the virtual clock.
#include "UiFixture.h"

#include "stage/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using uitest::UiTest;

class FocusKeeping : public UiTest {
protected:
    void TearDown() override
    {
        // The flag is static and outlives the test, so it is put back here, where it also runs
        // after a failed ASSERT. Left set, it would keep later tests from ever seeing the fallback
        // focus.
        Globe::isTouchVersion = false;
        UiTest::TearDown();
    }

    // Frames until the grace has passed with nothing in flight.
    static void settle() { advance(Screen::kFocusGraceSeconds + 0.1); }

    // A probe screen running, with items registered but none focused.
    uitest::ProbeScreen* screenWithItems(int count)
    {
        uitest::ProbeScreen* screen = show(stage::make<uitest::ProbeScreen>());
        // The items stand in one row at x = 200, 500 and 800, each 100 wide, so 200 units lie
        // between neighbours and Right leads from one index to the next.
        for (int i = 0; i < count; ++i)
            items.push_back(addItem(screen, stage::Vec2(200.0f + 300 * i, 500), stage::Size(100, 100),
                                    "item" + std::to_string(i)));
        return screen;
    }

    // Filled in the order of registration, so an index here is also the item's place in the row.
    // The raw pointers hold no reference.
    std::vector<MySprite*> items;
};

TEST_F(FocusKeeping, ASettledScreenWithoutFocusFocusesItsFirstItemAfterTheGrace)
{
    uitest::ProbeScreen* screen = screenWithItems(3);
    // The two steps stop 0.1 s before the grace ends and 0.1 s after it, which pins the moment
    // without depending on a single frame.
    advance(Screen::kFocusGraceSeconds - 0.1);
    EXPECT_EQ(screen->getFocusButton(), nullptr) << "a focus may still be on its way";
    advance(0.2);
    EXPECT_EQ(screen->getFocusButton(), items[0]);
    pressKey(stage::KeyCode::Right);
    EXPECT_EQ(screen->getFocusButton(), items[1]) << "the keys act again";
}

TEST_F(FocusKeeping, TheFallbackIsTheDefaultFocusThatARestoredFocusHeldOff)
{
    // The record is set before a screen with the same id is made. No item below has this
    // rectangle, so the record can hold the default focus off but never be satisfied.
    Screen::s_recordFocusRect[HOME_PAGE_SCREEN] = stage::Rect(5, 5, 77, 77);
    stage::RefPtr<uitest::ProbeScreen> probe = stage::make<uitest::ProbeScreen>(HOME_PAGE_SCREEN);
    uitest::ProbeScreen* screen = show(probe);
    for (int i = 0; i < 3; ++i)
        items.push_back(addItem(screen, stage::Vec2(200.0f + 300 * i, 500)));
    // The last item is made the default on purpose: a fallback that simply took the first item
    // would end on items[0] and fail the check.
    items[2]->setDefaultFocus(true, screen);
    ASSERT_EQ(screen->getFocusButton(), nullptr) << "held off while the record may match";
    settle();
    EXPECT_EQ(screen->getFocusButton(), items[2]);
    EXPECT_FALSE(screen->hasPressedFocusBuf()) << "the record that matched nothing is given up";
}

TEST_F(FocusKeeping, ADefaultFocusAskedForAfterTheFallbackTakesItsPlace)
{
    uitest::ProbeScreen* screen = screenWithItems(3);
    settle();
    ASSERT_EQ(screen->getFocusButton(), items[0]);
    // The fallback must not count as a choice to be kept: a later request wins within one frame
    // and has to unselect items[0] as well.
    items[1]->setDefaultFocus(true, screen);
    frames(1);
    EXPECT_EQ(screen->getFocusButton(), items[1]);
    EXPECT_FALSE(items[0]->isSelect()) << "one focused item, not two";
}

TEST_F(FocusKeeping, ItemsThatCannotTakeTheFocusAreNotFallenBackTo)
{
    uitest::ProbeScreen* screen = screenWithItems(3);
    // One item is disabled and one is invisible, so both reasons for passing an item over are
    // covered and only the third remains.
    items[0]->changeEnabeld(false);
    items[1]->setVisible(false);
    settle();
    EXPECT_EQ(screen->getFocusButton(), items[2]);
}

TEST_F(FocusKeeping, AScreenWithoutAnItemThatCanTakeTheFocusStaysAsItIs)
{
    uitest::ProbeScreen* screen = screenWithItems(1);
    items[0]->changeEnabeld(false);
    settle();
    EXPECT_EQ(screen->getFocusButton(), nullptr);
}

TEST_F(FocusKeeping, ATouchBuildGivesNoFocusOfItsOwn)
{
    // Set before the screen is shown, so that no frame of it runs as a key-driven build.
    Globe::isTouchVersion = true;
    uitest::ProbeScreen* screen = screenWithItems(2);
    settle();
    EXPECT_EQ(screen->getFocusButton(), nullptr);
}

TEST_F(FocusKeeping, AScreenUnderADialogWaitsForTheDialogToClose)
{
    uitest::ProbeScreen* screen = screenWithItems(2);
    stage::RefPtr<uitest::ProbeScreen> dialog = stage::make<uitest::ProbeScreen>(EXIT_SCREEN);
    // The dialog is initialised by hand because it goes in through addScreen() and not through
    // show(). The local reference keeps it alive past removeScreen().
    ASSERT_TRUE(dialog->init());
    screen->addScreen(dialog.get());
    settle();
    EXPECT_EQ(screen->getFocusButton(), nullptr) << "it takes no keys meanwhile";
    screen->removeScreen(dialog.get());
    // A whole further grace is allowed here, so the test does not settle whether time spent under
    // the dialog counts.
    settle();
    EXPECT_EQ(screen->getFocusButton(), items[0]);
}

TEST_F(FocusKeeping, NothingIsTakenWhileARequestIsInFlight)
{
    // A listening socket that never answers keeps a request in flight.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, which lets the system pick a free one; getsockname() below reads
    // back which it was.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections from the backlog without an accept(), so the client
    // connects, sends and then waits for an answer.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    uitest::ProbeScreen* screen = screenWithItems(2);
    stage::HttpClient& client = stage::HttpClient::getInstance();
    stage::RefPtr<stage::HttpRequest> request = stage::HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/GetMenuTab.ashx");
    request->setTag("GetMenuTab.ashx");
    request->setResponseCallback(nullptr, [](stage::HttpResponse*) {});
    client.send(request.get());
    settle();
    EXPECT_EQ(screen->getFocusButton(), nullptr) << "the answer may bring the focus";

    // This ends the request. Once its cancellation is delivered nothing is in flight, and the next
    // settle() can give the focus to the first item.
    client.shutdown();
    frames(1);  // delivers the cancelled request
    ::close(listener);
    settle();
    EXPECT_EQ(screen->getFocusButton(), items[0]);
}

}  // namespace
