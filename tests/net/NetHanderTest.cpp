/*
 * Drives NetHander's request building, sending and answer handling with no network. A call on
 * hander builds a signed URL and its request lands in caught; the test then completes that request
 * with CaughtRequests::deliver, which runs the callback stored in it. The outcome is read from
 * receiver, from the node's responseData and from the captured log lines. The session values are
 * statics shared by the whole process, so the fixture sets known ones before each test and the
 * earlier ones go back afterwards.
 */
#include "SessionFixture.h"

#include "utils/Md5sumOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace {

class NetHanderTest : public testing::Test {
protected:
    // The members already exist when this runs, so session has copied the old statics before they
    // are overwritten here.
    void SetUp() override
    {
        NetHander::serverUrl = "http://service.test/Api/";
        NetHander::bossId = "vo300";
        NetHander::userId = "42";
        NetHander::portVersion = "3.0";
        hander = NetHander::create();
        ASSERT_TRUE(hander);
        hander->setCallBack(&receiver);
    }

    // Builds the log line expected from the node's callback: the low 32 bits of its address in hex
    // without padding. At most 13 characters of text, 8 digits and the terminator are written, 22
    // in all, so 64 is ample.
    std::string callbackLine(NetHander* node) const
    {
        char line[64];
        std::snprintf(line, sizeof line, "callbackSend:%x",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(node) & 0xffffffffu));
        return line;
    }

    // Order matters, as members are destroyed in reverse: hander lets go of its node while the
    // receiver it was pointed at still exists, and session puts the statics back last.
    SavedSession session;
    LogCapture log;
    CaughtRequests caught;
    RecordingReceiver receiver;
    stage::RefPtr<NetHander> hander;
};

TEST_F(NetHanderTest, FirstParameterStartsTheQueryAndTheSignatureText)
{
    // A URL without a question mark marks the first parameter, so this leftover text must be
    // replaced, not extended.
    hander->signSource = "left over from an earlier request";
    std::string url = hander->put("http://s/GetMenu.ashx", "BossId", "vo300");
    EXPECT_EQ(url, "http://s/GetMenu.ashx?BossId=vo300");
    EXPECT_EQ(hander->signSource, "vo300");
    url = hander->put(url, "UserId", "");
    url = hander->put(url, "Version", "3.0");
    EXPECT_EQ(url, "http://s/GetMenu.ashx?BossId=vo300&UserId=&Version=3.0");
    EXPECT_EQ(hander->signSource, "vo3003.0") << "an empty value adds nothing but its name is still sent";
}

TEST_F(NetHanderTest, EncodedValueInTheUrlRawValueInTheSignature)
{
    // In the URL the space becomes +, the & becomes %26 and the three bytes of the Chinese
    // character become %E4%B8%AD. The signature text takes the same value before encoding.
    std::string url = hander->putEncode("http://s/SaveNickName.ashx", "NickName", "a b&\xE4\xB8\xAD");
    EXPECT_EQ(url, "http://s/SaveNickName.ashx?NickName=a+b%26%E4%B8%AD");
    EXPECT_EQ(hander->signSource, "a b&\xE4\xB8\xAD");
    url = hander->putEncode(url, "X", "~.-_");
    EXPECT_EQ(url, "http://s/SaveNickName.ashx?NickName=a+b%26%E4%B8%AD&X=~.-_");
    EXPECT_EQ(hander->signSource, "a b&\xE4\xB8\xAD~.-_");
}

TEST_F(NetHanderTest, BaseWithAQuestionMarkNeverRestartsTheSignature)
{
    // The question mark in the URL decides, not whether this is the first call: the parameter is
    // joined with & and its value is appended, giving "kept" + "vo300".
    hander->signSource = "kept";
    std::string url = hander->put("http://s/x.ashx?fixed=1", "BossId", "vo300");
    EXPECT_EQ(url, "http://s/x.ashx?fixed=1&BossId=vo300");
    EXPECT_EQ(hander->signSource, "keptvo300");
}

TEST_F(NetHanderTest, SignatureCoversTheValuesAndTheKeyButNotTheSuffix)
{
    hander->getMenuTab();
    ASSERT_EQ(caught.requests.size(), 1u);
    // The adjacent literals join first, so the digested text is "vo300423.0" followed directly by
    // the key, with no names or separators. The sj suffix is added after sign and is not part of
    // that text.
    std::string expected = md5sumOfText("vo300" "42" "3.0" + NetHander::key);
    ASSERT_EQ(expected.size(), 32u);
    const std::string& url = caught.requests[0]->getUrl();
    EXPECT_EQ(url, "http://service.test/Api/GetMenuTab.ashx?BossId=vo300&UserId=42&Version=3.0&sign=" + expected +
                       "&sj=0");
    // After a send signSource holds the digest, no longer the text that was signed.
    EXPECT_EQ(hander->signSource, expected);
}

TEST_F(NetHanderTest, SigningKeyIsTheBuildSetting)
{
    // SetUp does not assign key, so this checks the value that was in place before the test: 32
    // lowercase hex digits.
    EXPECT_EQ(NetHander::key.size(), 32u);
    EXPECT_EQ(NetHander::key.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(NetHanderTest, WithoutAServerUrlTheUrlStartsWithTheEndpoint)
{
    NetHander::serverUrl = "";
    hander->getMenu();
    ASSERT_EQ(caught.requests.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(caught.requests[0]->getUrl().rfind("GetMenu.ashx?BossId=vo300&", 0), 0u);
}

TEST_F(NetHanderTest, TimeOutsAreSetBeforeEverySend)
{
    stage::HttpClient& client = stage::HttpClient::getInstance();
    int connect = client.getTimeoutForConnect();
    int read = client.getTimeoutForRead();
    // Values other than 20 are set first, so that the checks below prove the send itself wrote
    // both time-outs.
    client.setTimeoutForConnect(3);
    client.setTimeoutForRead(4);
    hander->getMenu();
    EXPECT_EQ(client.getTimeoutForConnect(), 20);
    EXPECT_EQ(client.getTimeoutForRead(), 20);
    // The client is a shared instance that SavedSession does not cover, so it is restored by hand.
    // The checks above are EXPECT, which lets this run even when they fail.
    client.setTimeoutForConnect(connect);
    client.setTimeoutForRead(read);
}

TEST_F(NetHanderTest, PostCarriesTheBodyUpToItsFirstNul)
{
    hander->requestTag = "Feedback.ashx";
    // The length is explicit because a string built from the literal alone would stop at the NUL:
    // 7 characters, the NUL and 6 more make 14. Only the first 7 arrive as the body, and the tag
    // comes from requestTag.
    hander->postDoSend("http://s/Feedback.ashx?a=1", "ignored", std::string("text=hi\0hidden", 14));
    ASSERT_EQ(caught.requests.size(), 1u);
    stage::HttpRequest& request = *caught.requests[0];
    EXPECT_EQ(request.getRequestType(), stage::HttpRequest::Type::Post);
    EXPECT_EQ(request.getUrl(), "http://s/Feedback.ashx?a=1&sj=0");
    EXPECT_EQ(request.getRequestData(), "text=hi");
    EXPECT_EQ(request.getTag(), "Feedback.ashx");
}

TEST_F(NetHanderTest, SendingEmptiesTheLastAnswer)
{
    hander->responseData = "old answer";
    hander->getMenu();
    EXPECT_EQ(hander->responseData, "");
}

TEST_F(NetHanderTest, SuccessfulAnswerReachesTheReceiverWithItsTag)
{
    hander->getMenu();
    // Drops what the send logged, so the comparison below covers the delivery alone.
    log.clear();
    CaughtRequests::deliver(caught.requests[0], true, 200, "{\"Result\":0}");
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].data, "{\"Result\":0}");
    EXPECT_EQ(receiver.answers[0].tag, "GetMenu.ashx");
    EXPECT_EQ(hander->responseData, "{\"Result\":0}");
    EXPECT_EQ(log.lines(), std::vector<std::string>{callbackLine(hander.get())});
}

TEST_F(NetHanderTest, BodyWithAnErrorStatusIsStillDelivered)
{
    hander->getMenu();
    log.clear();
    // The transfer itself succeeded, so the body is passed on whatever the status; 503 only adds a
    // log line, which a 200 does not.
    CaughtRequests::deliver(caught.requests[0], true, 503, "{\"Result\":1,\"Description\":\"busy\"}");
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].data, "{\"Result\":1,\"Description\":\"busy\"}");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{callbackLine(hander.get()), "response code: 503"}));
}

TEST_F(NetHanderTest, FailedTransferArrivesAsEmptyData)
{
    hander->getShopList();
    log.clear();
    // The receiver gets no error flag: a failed transfer shows as empty data under the request's
    // tag, and the reason appears only in the log.
    CaughtRequests::deliver(caught.requests[0], false, 0, "", "Connection refused");
    ASSERT_EQ(receiver.answers.size(), 1u);
    EXPECT_EQ(receiver.answers[0].data, "");
    EXPECT_EQ(receiver.answers[0].tag, "GetShopList.ashx");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{callbackLine(hander.get()), "response code: 0", "response failed",
                                                     "error buffer: Connection refused"}));
}

TEST_F(NetHanderTest, AnswerAfterCloseOnlyLeavesTheLogLine)
{
    hander->getMenu();
    hander->close();
    EXPECT_TRUE(hander->isClosed());
    log.clear();
    // The log line is written even for a closed node, but nothing is stored or passed on:
    // responseData is still empty from the send.
    CaughtRequests::deliver(caught.requests[0], true, 200, "{\"Result\":0}");
    EXPECT_TRUE(receiver.answers.empty());
    EXPECT_EQ(hander->responseData, "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{callbackLine(hander.get())});
}

TEST_F(NetHanderTest, MissingResponseOnlyLeavesTheLogLine)
{
    log.clear();
    hander->callbackSend(nullptr, nullptr);
    EXPECT_TRUE(receiver.answers.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{callbackLine(hander.get())});
}

TEST_F(NetHanderTest, AnswerWithoutReceiverIsKeptAndDropped)
{
    // Storing the body does not depend on a receiver, so the answer can still be read from
    // responseData.
    hander->setCallBack(nullptr);
    hander->getMenu();
    CaughtRequests::deliver(caught.requests[0], true, 200, "body");
    EXPECT_EQ(hander->responseData, "body");
}

TEST_F(NetHanderTest, BackToBackRequestsAreAnsweredUnderTheirOwnTags)
{
    hander->login("13800138000", "654321", "", "");
    hander->sendVerificationCode("13800138000", "", "");
    ASSERT_EQ(caught.requests.size(), 2u);
    // Answered in reverse order on purpose: each tag has to travel with its request, since a
    // single tag kept on the shared node could not serve both answers.
    CaughtRequests::deliver(caught.requests[1], true, 200, "code");
    CaughtRequests::deliver(caught.requests[0], true, 200, "login");
    ASSERT_EQ(receiver.answers.size(), 2u);
    EXPECT_EQ(receiver.answers[0].tag, "GetVerificationCode.ashx");
    EXPECT_EQ(receiver.answers[0].data, "code");
    EXPECT_EQ(receiver.answers[1].tag, "Login.ashx");
    EXPECT_EQ(receiver.answers[1].data, "login");
}

TEST_F(NetHanderTest, ReceiverSendingAgainKeepsTheAnswerItWasGiven)
{
    std::string seenAfterResend;
    // The resend happens while the receiver is still using its arguments. If data referred to
    // responseData itself, it would be empty by the time it is read here.
    receiver.onCall = [&](const std::string& data, const std::string& tag) {
        hander->getMenu();  // empties responseData
        seenAfterResend = data + "|" + tag;
    };
    hander->getMenuTab();
    CaughtRequests::deliver(caught.requests[0], true, 200, "tabs");
    EXPECT_EQ(seenAfterResend, "tabs|GetMenuTab.ashx");
}

TEST_F(NetHanderTest, RequestKeepsTheNodeAliveAfterItsOwnerIsGone)
{
    {
        stage::RefPtr<stage::Node> owner = stage::Node::create();
        owner->addChild(hander.get());
        hander->getMenu();
        // Closing comes before the references are dropped. Without it the node, kept alive by its
        // request, would still pass the late answer to the receiver.
        hander->close();  // the owner's clean-up
        owner->removeAllChildren();
        hander = nullptr;
    }
    ASSERT_EQ(caught.requests.size(), 1u);
    // The cast is valid because this request was sent by a NetHander. The pointer owns nothing and
    // stays usable only while caught holds the request.
    NetHander* node = static_cast<NetHander*>(caught.requests[0]->getReceiver());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->referenceCount(), 1u) << "only the request holds it now";
    log.clear();
    CaughtRequests::deliver(caught.requests[0], true, 200, "late");
    EXPECT_TRUE(receiver.answers.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{callbackLine(node)});
}

}  // namespace
