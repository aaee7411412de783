// Request gates on a real screen whose NetHander talks HTTP to a canned server
// on loopback: every kind of answer opens the gate again, a second press while
// the request is out sends nothing, and the latest-wins form sends the newest
// request once the answer in flight has come.
#include "UiFixture.h"

#include "net/LoopbackServer.h"

#include "screens/home/ErrorHintScreen.h"
#include "ui/RequestGate.h"

#include "stage/HttpClient.h"

#include <chrono>

namespace {

using uitest::UiTest;

// A screen with two gates; its call notes what each answer was to the gate.
class GatedScreen : public Screen {
public:
    GatedScreen() : Screen(STORE_SCREEN) {}

    void call(const std::string& data, const std::string& tag) override
    {
        Screen::call(data, tag);
        calls.push_back({tag, data, order.answerFor(tag), search.answerFor(tag), order.isOpen()});
    }

    struct Seen {
        std::string tag;
        std::string data;
        RequestGate::Answer toOrder;
        RequestGate::Answer toSearch;
        bool orderOpenInCall;
    };

    RequestGate order{this, "GetRechargeMoney.ashx"};
    RequestGate search{this, "GetSearchList.ashx"};
    std::vector<Seen> calls;
};

class RequestGateTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_NE(server.port(), 0);
        savedServerUrl = NetHander::serverUrl;
        NetHander::serverUrl = server.baseUrl() + "VO300_Api/Nimbarra/";
        screen = show(stage::make<GatedScreen>());
    }

    void TearDown() override
    {
        NetHander::setTransportForTesting(nullptr);
        director().reset();
        stage::HttpClient& client = stage::HttpClient::getInstance();
        client.waitForAllCompleted(std::chrono::milliseconds(5000));
        client.dispatchCompleted();
        NetHander::serverUrl = savedServerUrl;
        UiTest::TearDown();
    }

    // Frames until every answer in flight has reached the screen.
    void settle()
    {
        stage::HttpClient& client = stage::HttpClient::getInstance();
        for (int rounds = 0; client.pendingCount() > 0 && rounds < 100; ++rounds) {
            client.waitForAllCompleted(std::chrono::milliseconds(5000));
            frames(1);
        }
        frames(1);
        ASSERT_EQ(client.pendingCount(), 0u);
    }

    bool sendOrder(const std::string& product = "p1")
    {
        return screen->order.send([product](NetHander& net) { net.getOrderNum(product); });
    }

    size_t sentTo(const std::string& endpoint) const
    {
        size_t count = 0;
        for (const LoopbackServer::Received& request : server.received())
            count += request.target.find("/" + endpoint + "?") != std::string::npos;
        return count;
    }

    std::string queryOf(size_t index) const { return server.received().at(index).target; }

    // From here on requests stay with the test, whose answers it plays itself.
    void holdRequests()
    {
        NetHander::setTransportForTesting([this](stage::HttpRequest* request) { held.emplace_back(request); });
    }

    std::vector<stage::RefPtr<stage::HttpRequest>> held;

    LoopbackServer server;
    std::string savedServerUrl;
    GatedScreen* screen = nullptr;
};

struct AnswerCase {
    const char* name;
    int status;
    const char* body;
};

class EveryAnswer : public RequestGateTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EveryAnswer, OpensTheGateAgainAndASecondPressWhileOutSendsNothing)
{
    const AnswerCase& c = GetParam();
    server.addReply({c.status, c.body});
    server.addReply({200, R"({"Result":0,"Code":0,"Description":"{}"})"});

    ASSERT_TRUE(sendOrder());
    EXPECT_FALSE(screen->order.isOpen());
    // The user presses again before the answer: nothing goes out.
    EXPECT_FALSE(sendOrder());
    settle();
    EXPECT_EQ(sentTo("GetRechargeMoney.ashx"), 1u);

    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].tag, "GetRechargeMoney.ashx");
    // Open already inside call: no early return there can keep it shut.
    EXPECT_TRUE(screen->calls[0].orderOpenInCall);
    EXPECT_EQ(screen->calls[0].toOrder, RequestGate::Answer::Current);
    EXPECT_TRUE(screen->order.isOpen());

    // The next press goes out.
    EXPECT_TRUE(sendOrder("p2"));
    settle();
    EXPECT_EQ(sentTo("GetRechargeMoney.ashx"), 2u);
    EXPECT_TRUE(screen->order.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EveryAnswer,
    ::testing::Values(AnswerCase{"Accepted", 200, R"({"Result":0,"Code":0,"Description":"{\"OrderCode\":\"A\"}"})"},
                      AnswerCase{"FailedEmptyBody", 200, ""},
                      AnswerCase{"FailedServerError", 500, ""},
                      AnswerCase{"RefusedByResult", 200, R"({"Result":1,"Code":0,"Description":"busy"})"},
                      AnswerCase{"RefusedByCode", 200, R"({"Result":0,"Code":3,"Description":"sold out"})"},
                      AnswerCase{"NotJson", 200, "<html>gateway</html>"},
                      AnswerCase{"JsonButNoObject", 200, "[1,2,3]"},
                      AnswerCase{"WrongTypes", 200, R"({"Result":"zero","Code":[],"Description":7})"},
                      AnswerCase{"CutShort", 200, R"({"Result":0,"Co)"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(RequestGateTest, AnAnswerOfAnotherEndpointLeavesTheGateClosed)
{
    holdRequests();
    ASSERT_TRUE(sendOrder());
    ASSERT_TRUE(screen->search.send([](NetHander& net) { net.getSearchList("ab"); }));
    // The search answers first; only its own gate opens on it.
    screen->deliverAnswer(R"({"Result":0})", "GetSearchList.ashx");
    EXPECT_FALSE(screen->order.isOpen());
    EXPECT_TRUE(screen->search.isOpen());
    ASSERT_FALSE(screen->calls.empty());
    EXPECT_EQ(screen->calls.back().toOrder, RequestGate::Answer::None);
}

TEST_F(RequestGateTest, ARequestThatSendsAnotherEndpointDoesNotCloseTheGate)
{
    uitest::LogCapture log;
    server.addReply({200, "{}"});
    EXPECT_FALSE(screen->order.send([](NetHander& net) { net.getShopList(); }));
    EXPECT_TRUE(screen->order.isOpen());
    EXPECT_FALSE(screen->order.send([](NetHander&) {}));
    EXPECT_TRUE(screen->order.isOpen());
    EXPECT_TRUE(log.contains("RequestGate: the request for GetRechargeMoney.ashx sent GetShopList.ashx"));
    EXPECT_TRUE(log.contains("RequestGate: the request for GetRechargeMoney.ashx sent nothing"));
    settle();
}

TEST_F(RequestGateTest, TheLatestRequestGoesOutWhenTheAnswerComesAndTheOlderAnswerIsStale)
{
    server.addReply({200, R"({"Result":0,"Code":0,"Data":"{\"for\":\"a\"}"})"});
    server.addReply({200, R"({"Result":0,"Code":0,"Data":"{\"for\":\"abc\"}"})"});
    auto searchFor = [this](const std::string& keyword) {
        return screen->search.sendLatest([keyword](NetHander& net) { net.getSearchList(keyword); });
    };
    EXPECT_TRUE(searchFor("a"));
    // Typed on while "a" is out: only the newest waits.
    EXPECT_FALSE(searchFor("ab"));
    EXPECT_FALSE(searchFor("abc"));
    EXPECT_TRUE(screen->search.hasWaitingRequest());
    settle();

    ASSERT_EQ(sentTo("GetSearchList.ashx"), 2u);
    EXPECT_NE(queryOf(0).find("SearchInfo=a&"), std::string::npos) << queryOf(0);
    EXPECT_NE(queryOf(1).find("SearchInfo=abc&"), std::string::npos) << queryOf(1);
    ASSERT_EQ(screen->calls.size(), 2u);
    EXPECT_EQ(screen->calls[0].toSearch, RequestGate::Answer::Stale);
    EXPECT_NE(screen->calls[0].data.find("\\\"a\\\""), std::string::npos);
    EXPECT_EQ(screen->calls[1].toSearch, RequestGate::Answer::Current);
    EXPECT_TRUE(screen->search.isOpen());
    EXPECT_FALSE(screen->search.hasWaitingRequest());
}

TEST_F(RequestGateTest, AFailedAnswerOpensTheGateWithoutSendingTheWaitingRequest)
{
    server.addReply({200, ""});
    screen->search.sendLatest([](NetHander& net) { net.getSearchList("a"); });
    screen->search.sendLatest([](NetHander& net) { net.getSearchList("ab"); });
    settle();
    // The network-error dialog reloads the screen; a request sent under it
    // would build results behind the dialog.
    EXPECT_EQ(sentTo("GetSearchList.ashx"), 1u);
    EXPECT_TRUE(screen->search.isOpen());
    EXPECT_FALSE(screen->search.hasWaitingRequest());
    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].toSearch, RequestGate::Answer::Stale);
}

TEST_F(RequestGateTest, ADroppedAnswerStillOpensTheGateAndComesAsStale)
{
    server.addReply({200, R"({"Result":0,"Code":0,"Data":"{}"})"});
    screen->search.sendLatest([](NetHander& net) { net.getSearchList("a"); });
    screen->search.sendLatest([](NetHander& net) { net.getSearchList("ab"); });
    // The keyword was cleared: neither the answer nor the waiting request matter.
    screen->search.dropAnswer();
    EXPECT_FALSE(screen->search.hasWaitingRequest());
    settle();
    EXPECT_EQ(sentTo("GetSearchList.ashx"), 1u);
    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].toSearch, RequestGate::Answer::Stale);
    EXPECT_TRUE(screen->search.isOpen());
}

TEST_F(RequestGateTest, ADeadlineOpensTheGateAndTheLateAnswerIsStale)
{
    holdRequests();
    screen->order.setDeadline(2.0f);
    ASSERT_TRUE(sendOrder("p1"));
    advance(1.5);
    EXPECT_FALSE(screen->order.isOpen());
    EXPECT_FALSE(sendOrder("p2"));
    advance(1.0);
    EXPECT_TRUE(screen->order.isOpen());

    ASSERT_TRUE(sendOrder("p3"));
    EXPECT_EQ(held.size(), 2u);
    // The first request's answer comes at last: it is not the answer to p3.
    screen->deliverAnswer(R"({"Result":0,"Code":0})", "GetRechargeMoney.ashx");
    ASSERT_EQ(screen->calls.size(), 1u);
    EXPECT_EQ(screen->calls[0].toOrder, RequestGate::Answer::Stale);
    EXPECT_FALSE(screen->order.isOpen());
    screen->deliverAnswer(R"({"Result":0,"Code":0})", "GetRechargeMoney.ashx");
    ASSERT_EQ(screen->calls.size(), 2u);
    EXPECT_EQ(screen->calls[1].toOrder, RequestGate::Answer::Current);
    EXPECT_TRUE(screen->order.isOpen());
    // No timer of the answered request is left to open a later one.
    ASSERT_TRUE(sendOrder("p4"));
    advance(1.0);
    EXPECT_FALSE(screen->order.isOpen());
}

TEST_F(RequestGateTest, ARequestFromAScreenThatIsGoingAwayIsNotSent)
{
    uitest::LogCapture log;
    screen->clear();
    EXPECT_FALSE(sendOrder());
    EXPECT_TRUE(screen->order.isOpen());
    EXPECT_TRUE(log.contains("RequestGate: GetRechargeMoney.ashx cannot be sent: the screen is going away"));
    EXPECT_EQ(server.received().size(), 0u);
}

}  // namespace
