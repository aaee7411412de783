// NetHander through the real HTTP client against a server on loopback: what
// reaches the wire and what comes back to the receiver.
#include "LoopbackServer.h"
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The members are destroyed in reverse order, so hander goes before the receiver it points to and
// before the server it talks to.
class NetHanderLoopback : public testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 means that the server could not start; the test then ends here instead of failing
        // later on a connection.
        ASSERT_NE(server.port(), 0);
        NetHander::serverUrl = server.baseUrl() + "VO300_Api/Nimbarra/";
        NetHander::bossId = "vo300";
        NetHander::userId = "42";
        NetHander::portVersion = "3.0";
        hander = NetHander::create();
        ASSERT_TRUE(hander);
        hander->setCallBack(&receiver);
    }

    // Delivers completions as the frame loop would, until none is pending.
    static void pump()
    {
        stage::HttpClient& client = stage::HttpClient::getInstance();
        // Bounded to 100 rounds of at most 2 seconds each, so a completion that does not arrive
        // ends in a failed check and not in an endless loop. One dispatch can leave requests
        // pending, hence the repetition.
        for (int rounds = 0; client.pendingCount() > 0 && rounds < 100; ++rounds) {
            client.waitForCompleted(std::chrono::milliseconds(2000));
            client.dispatchCompleted();
        }
        // A fatal failure here leaves pump() but not the calling test, whose own checks still run.
        ASSERT_EQ(client.pendingCount(), 0u);
    }

    SavedSession session;
    LogCapture log;
    LoopbackServer server;
    RecordingReceiver receiver;
    stage::RefPtr<NetHander> hander;
};

TEST_F(NetHanderLoopback, GetReachesTheServerAndItsAnswerTheReceiver)
{
    server.addReply({200, "{\"Result\":0,\"Code\":0,\"Data\":\"[]\"}"});
    hander->getMenuTab();
    pump();

    std::vector<LoopbackServer::Received> received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    // Checks the text up to the signature and the ending after it. The signature itself is left to
    // the catalogue test.
    EXPECT_EQ(received[0].target.rfind("/VO300_Api/Nimbarra/GetMenuTab.ashx?BossId=vo300&UserId=42&Version=3.0&sign=", 0),
              0u);
    EXPECT_EQ(received[0].target.substr(received[0].target.size() - 5), "&sj=0");

    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].tag, "GetMenuTab.ashx");
    EXPECT_EQ(receiver.answers[0].data, "{\"Result\":0,\"Code\":0,\"Data\":\"[]\"}");
}

TEST_F(NetHanderLoopback, PostSendsItsBody)
{
    server.addReply({200, "ok"});
    hander->requestTag = "Feedback.ashx";
    // The 14 bytes are "msg=hello" (9), a zero byte and "rest" (4). The body is expected to end at
    // the zero byte, so 9 bytes reach the server.
    hander->postDoSend(NetHander::serverUrl + "Feedback.ashx?BossId=vo300", "", std::string("msg=hello\0rest", 14));
    pump();
    std::vector<LoopbackServer::Received> received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // The URL is sent as given, with just "&sj=0" added; no signature appears.
    EXPECT_EQ(received[0].target, "/VO300_Api/Nimbarra/Feedback.ashx?BossId=vo300&sj=0");
    EXPECT_EQ(received[0].body, "msg=hello");
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].data, "ok");
}

TEST_F(NetHanderLoopback, ServerErrorWithABodyIsDeliveredAndLogged)
{
    server.addReply({500, "{\"Result\":1}"});
    hander->getGameUserData();
    pump();
    ASSERT_EQ(receiver.answers.size(), 1u);
    // An error status with a body counts as an answer, unlike a failed transfer, which gives empty
    // data.
    EXPECT_EQ(receiver.answers[0].data, "{\"Result\":1}");
    EXPECT_EQ(log.linesStartingWith("response code: "), std::vector<std::string>{"response code: 500"});
}

TEST_F(NetHanderLoopback, RefusedConnectionArrivesAsEmptyData)
{
    int port;
    {
        // Lives just long enough to obtain a port number. Once it is destroyed nothing listens
        // there, and the connection is refused.
        LoopbackServer gone;
        port = gone.port();
    }
    NetHander::serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    hander->getShopList();
    pump();
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].data, "");
    EXPECT_EQ(receiver.answers[0].tag, "GetShopList.ashx");
    EXPECT_EQ(log.linesStartingWith("response failed").size(), 1u);
    EXPECT_EQ(log.linesStartingWith("error buffer: ").size(), 1u);
}

TEST_F(NetHanderLoopback, AnAnswerPastTheClientsSizeLimitArrivesAsEmptyDataLikeAFailedTransfer)
{
    // One byte over the limit, the smallest body that must be refused.
    server.addReply({200, std::string(stage::HttpClient::kMaxResponseBytes + 1, ' ')});
    hander->getMenuTab();
    pump();
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].tag, "GetMenuTab.ashx");
    EXPECT_EQ(receiver.answers[0].data, "");
    EXPECT_EQ(log.linesStartingWith("response failed").size(), 1u);
    EXPECT_EQ(log.linesStartingWith("error buffer: the answer is larger than").size(), 1u);
}

TEST_F(NetHanderLoopback, AnswerToAClosedOwnerIsSwallowed)
{
    server.addReply({200, "late"});
    hander->getMenu();
    // The order matters: the request is under way before the owner closes and drops its reference,
    // and the answer is dispatched after that.
    hander->close();
    hander = nullptr;  // the screen is gone; the request still holds the node
    pump();
    EXPECT_TRUE(receiver.answers.empty());
    // The callback itself did run, once; it is the closed state that keeps the answer from the
    // receiver.
    EXPECT_EQ(log.linesStartingWith("callbackSend:").size(), 1u);
}

}  // namespace
