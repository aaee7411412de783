// The messages the core sends to the host, byte for byte: the host parses
// them itself, so member order, the absence of spaces, the trailing line feed
// and the escaping of nested "info" objects are all part of the contract.
#include "app/Globe.h"
#include "app/HostBridge.h"
#include "net/NetHander.h"
#include "ui/HostActionReceiver.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every message and answers with a fixed reply.
class RecordingBridge : public HostBridge {
public:
    // Stands where the real host would: tests set the reply beforehand and read the messages
    // afterwards, in the order in which they were sent. The text is kept whole, line feed
    // included, since the comparisons are byte for byte.
    std::string call(const std::string& message) override
    {
        messages.push_back(message);
        return reply;
    }
    std::vector<std::string> messages;
    std::string reply;
};

// Reports bad JSON as a test failure but still returns. EXPECT is used because the ASSERT macros
// can only leave functions that return void.
Json::Value parse(const std::string& text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

// Fixes the session values that end up inside messages, so the expected texts can be written out
// literally: regionId, userId and key appear in what startGame sends, and factUserId is the
// "userId" of a payment. The previous values come back after each test.
class HostMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order here is the index order in TearDown.
        saved = {NetHander::regionId, NetHander::userId, NetHander::key, NetHander::factUserId};
        NetHander::regionId = "-1";
        NetHander::userId = "42";
        NetHander::key = "k3y";
        NetHander::factUserId = "99999999111";
    }
    void TearDown() override
    {
        NetHander::regionId = saved[0];
        NetHander::userId = saved[1];
        NetHander::key = saved[2];
        NetHander::factUserId = saved[3];
    }

    RecordingBridge bridge;
    // Declared after the bridge, so it is destroyed first and the bridge is no longer installed
    // when it goes away.
    HostBridge::Scope scope{&bridge};
    std::vector<std::string> saved;
};

// The command is stored as a function because the cases are built when the tests are registered,
// before any fixture has installed a bridge or set the session values. It runs only inside the
// test body.
struct MessageCase {
    const char* name;
    std::function<void()> send;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HostMessageForm : public HostMessages, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(HostMessageForm, IsExactlyTheCompactSortedTextWithLineFeed)
{
    GetParam().send();
    // Stops the test here when nothing was sent, since the next line reads the first element. It
    // also catches a command that sends twice.
    ASSERT_EQ(bridge.messages.size(), 1u);
    EXPECT_EQ(bridge.messages[0], GetParam().expected);
}

// The case names become part of the test names through the last argument, so they have to be
// unique and made of letters, digits or underscores. In each expected text the members stand in
// alphabetical order, "info" before "order", whatever order the code sets them in.
INSTANTIATE_TEST_SUITE_P(
    Commands, HostMessageForm,
    ::testing::Values(
        MessageCase{"exit", [] { Globe::exitApplication(); }, "{\"info\":\"\",\"order\":\"exit\"}\n"},
        MessageCase{"sleep", [] { Globe::sleep(200); }, "{\"info\":\"200\",\"order\":\"sleep\"}\n"},
        MessageCase{"umengLogin", [] { Globe::umengLogin("13800000000"); },
                    "{\"info\":\"13800000000\",\"order\":\"UmengLogin\"}\n"},
        MessageCase{"umengLogout", [] { Globe::umengLogout(); }, "{\"info\":\"\",\"order\":\"UmengLogout\"}\n"},
        MessageCase{"paySucceed", [] { Globe::paySucceed("ORD-9"); },
                    "{\"info\":\"ORD-9\",\"order\":\"orderStatistics\"}\n"},
        MessageCase{"setForceGS", [] { Globe::setForceGS("10.1.1.1:8000"); },
                    "{\"info\":\"10.1.1.1:8000\",\"order\":\"setForceGS\"}\n"},
        MessageCase{"setForceGSCleared", [] { Globe::setForceGS(""); },
                    "{\"info\":\"\",\"order\":\"setForceGS\"}\n"},
        MessageCase{"getSJCKConnectStr", [] { Globe::getSJCKConnectStr(); },
                    "{\"info\":\"\",\"order\":\"getSJCKConnectStr\"}\n"},
        MessageCase{"getCurrentTime", [] { Globe::getCurrentTime(); },
                    "{\"info\":\"\",\"order\":\"getCurrentTime\"}\n"},
        // Quotes, backslashes and control characters of an argument are escaped.
        MessageCase{"escapedArgument", [] { Globe::umengLogin("a\"b\\c\td"); },
                    "{\"info\":\"a\\\"b\\\\c\\td\",\"order\":\"UmengLogin\"}\n"},
        // Nested "info": the inner object's text, itself sorted with its own
        // line feed, embedded as an escaped string.
        MessageCase{"talkingGame", [] { Globe::umengEvent("startGameButtonDown", "{\"gameId\":\"7\"}\n"); },
                    R"({"info":"{\"EventInfos\":\"{\\\"gameId\\\":\\\"7\\\"}\\n\",\"EventName\":\"startGameButtonDown\"}\n","order":"talkingGame"})"
                    "\n"},
        MessageCase{"pay",
                    [] { Globe::recharge("P1", "ORD9", "Diamonds 60", 6, 60, "http://127.0.0.1:1/notify?x=1&y=2"); },
                    R"({"info":"{\"currencyAmount\":6,\"iapId\":\"Diamonds 60\",\"notifyUrl\":\"http://127.0.0.1:1/notify?x=1&y=2\",\"orderId\":\"ORD9\",\"payWay\":\"2\",\"productId\":\"P1\",\"userId\":\"99999999111\",\"virtualCurrencyAmount\":60}\n","order":"pay"})"
                    "\n"},
        MessageCase{"getQRCode",
                    [] {
                        // makeQRCodeInfo already returns a complete text with its own line feed,
                        // and getQRCode embeds it as a string. That is why \n appears twice in the
                        // expected message: once escaped inside "info" and once for real at the
                        // end.
                        Globe::getQRCode(
                            Globe::makeQRCodeInfo("http://tv.test/c?ABC", 450, 450, -1, "/data/gameIcon/qrPop.png"));
                    },
                    R"({"info":"{\"color\":\"-1\",\"content\":\"http://tv.test/c?ABC\",\"height\":\"450\",\"savePath\":\"/data/gameIcon/qrPop.png\",\"width\":\"450\"}\n","order":"getQRCode"})"
                    "\n"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(HostMessages, MakeQRCodeInfoWritesNumbersAsDecimalStrings)
{
    // The colour is a signed 32-bit number: -16777216 is the bit pattern 0xFF000000. It is written
    // in decimal with its sign, and as a string like the two sizes.
    EXPECT_EQ(Globe::makeQRCodeInfo("x", 450, 300, -16777216, "/p.png"),
              "{\"color\":\"-16777216\",\"content\":\"x\",\"height\":\"300\",\"savePath\":\"/p.png\",\"width\":\"450\"}\n");
}

TEST_F(HostMessages, PayKeepsAmountsAsJsonIntegers)
{
    // Zero and a negative amount have to come through as they are, neither dropped nor clamped.
    Globe::recharge("P1", "O1", "name", 0, -5, "");
    ASSERT_EQ(bridge.messages.size(), 1u);
    // Two parses are needed, because "info" is a string that holds JSON text and not a nested
    // object.
    Json::Value info = parse(parse(bridge.messages[0])["info"].asString());
    EXPECT_TRUE(info["currencyAmount"].isInt());
    EXPECT_EQ(info["currencyAmount"].asInt(), 0);
    EXPECT_TRUE(info["virtualCurrencyAmount"].isInt());
    EXPECT_EQ(info["virtualCurrencyAmount"].asInt(), -5);
    EXPECT_TRUE(info["payWay"].isString());
}

TEST_F(HostMessages, StartGameSendsTheAnalyticsEventFirstThenTheLaunch)
{
    Globe::startGame("7", "cg-7", "token=abc");
    // One call makes two messages, and their order counts: the event at index 0, the launch at
    // index 1.
    ASSERT_EQ(bridge.messages.size(), 2u);

    // The analytics event: its keys are the Chinese field names, which the
    // writer escapes as \uXXXX (in byte order of their UTF-8 form).
    Json::Value event = parse(bridge.messages[0]);
    EXPECT_EQ(event["order"].asString(), "talkingGame");
    Json::Value eventInfo = parse(event["info"].asString());
    EXPECT_EQ(eventInfo["EventName"].asString(), "startGame");
    const std::string eventInfos = eventInfo["EventInfos"].asString();
    EXPECT_EQ(eventInfos, "{\"\\u5927\\u533aID\":\"-1\",\"\\u6e38\\u620fID\":\"cg-7\",\"\\u8d26\\u53f7\":\"42\"}\n");
    // Parsing undoes the escapes, so the fields can be looked up by their UTF-8 names.
    Json::Value fields = parse(eventInfos);
    EXPECT_EQ(fields["\xE5\xA4\xA7\xE5\x8C\xBA" "ID"].asString(), "-1");    // region id
    EXPECT_EQ(fields["\xE6\xB8\xB8\xE6\x88\x8F" "ID"].asString(), "cg-7");  // game id
    EXPECT_EQ(fields["\xE8\xB4\xA6\xE5\x8F\xB7"].asString(), "42");        // account

    // The first argument travels as "myGameId" and the second as "gameId". The key is taken from
    // NetHander and is carried only by the launch, not by the event.
    EXPECT_EQ(bridge.messages[1],
              R"({"info":"{\"gameArgs\":\"token=abc\",\"gameId\":\"cg-7\",\"key\":\"k3y\",\"myGameId\":\"7\"}\n","order":"startGame"})"
              "\n");
}

TEST_F(HostMessages, RepliesReachTheCallersUnchanged)
{
    // The ampersand, the equals signs and the three bytes of a Chinese character show that a reply
    // is neither parsed nor converted on its way back.
    bridge.reply = "uid=7&pin=3 \xE4\xB8\xAD";
    EXPECT_EQ(Globe::getSJCKConnectStr(), bridge.reply);
    bridge.reply = "/data/gameIcon/qrPop.png";
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("c", 1, 1, -1, "/data/gameIcon/qrPop.png")), bridge.reply);
    bridge.reply = "";
    EXPECT_EQ(Globe::getQRCode("{}\n"), "");
}

struct TimeCase {
    const char* name;
    const char* reply;
    long expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurrentTimeReading : public HostMessages, public ::testing::WithParamInterface<TimeCase> {};

// Nine digits are at most 999999999, which is below 2^31, so the value fits a long even where long
// has 32 bits.
TEST_P(CurrentTimeReading, KeepsTheLastNineDigits)
{
    bridge.reply = GetParam().reply;
    EXPECT_EQ(Globe::getCurrentTime(), GetParam().expected);
}

// In the first case "1700000123456" is cut to "000123456", which reads as 123456. A reply of nine
// characters or fewer is read whole, and text that is no number gives 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, CurrentTimeReading,
    ::testing::Values(TimeCase{"ThirteenDigits", "1700000123456", 123456},
                      TimeCase{"ThirteenDigitsNoLeadingZeros", "1712345678901", 345678901},
                      TimeCase{"ExactlyNine", "999999999", 999999999},
                      TimeCase{"Ten", "1000000007", 7},
                      TimeCase{"Short", "1234", 1234},
                      TimeCase{"Empty", "", 0},
                      TimeCase{"NotANumber", "soon", 0},
                      // Only the tail is read, so a long non-numeric head is cut off.
                      TimeCase{"NumberAfterText", "time=123456789", 123456789}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// The tails are 000000100 and 000000250, so the difference is 150 ms. This holds as long as the
// digits in front of the last nine are the same in both replies, here 1700.
TEST_F(HostMessages, ReadingsTakenLaterCompareLarger)
{
    bridge.reply = "1700000000100";
    long first = Globe::getCurrentTime();
    bridge.reply = "1700000000250";
    long second = Globe::getCurrentTime();
    EXPECT_EQ(second - first, 150);
}

TEST(HostWithoutBridge, EveryCommandAnswersEmptyAndTheClockReadsZero)
{
    // A scope over null leaves no bridge active for the length of the test, even if one was
    // installed before it.
    HostBridge::Scope none(nullptr);
    EXPECT_EQ(Globe::callJava(Globe::makeJsonString("getUserId", "")), "");
    EXPECT_EQ(Globe::getCurrentTime(), 0);
    EXPECT_EQ(Globe::getSJCKConnectStr(), "");
    EXPECT_EQ(Globe::getQRCode(Globe::makeQRCodeInfo("c", 450, 450, -1, "/tmp/q.png")), "");
    // Commands whose reply is ignored must not fail either.
    Globe::exitApplication();
    Globe::sleep(200);
}

TEST(HostBridgeInstallation, ScopeRestoresThePreviousBridge)
{
    RecordingBridge outer;
    RecordingBridge inner;
    HostBridge::Scope outerScope(&outer);
    {
        // Replaces the outer bridge until the closing brace. The first exit therefore reaches only
        // the inner one and the second only the outer one, which the counts of one each confirm.
        HostBridge::Scope innerScope(&inner);
        Globe::exitApplication();
    }
    Globe::exitApplication();
    EXPECT_EQ(inner.messages.size(), 1u);
    EXPECT_EQ(outer.messages.size(), 1u);
}

TEST(HostBridgeInstallation, ClearingAReplacedBridgeKeepsItsSuccessor)
{
    RecordingBridge first;
    RecordingBridge second;
    HostBridge::Scope scope(&first);
    HostBridge::setActive(&second);
    // Clearing names the bridge to remove and does nothing when another one is active by then, so
    // an owner that goes away late cannot unhook the bridge that replaced its own.
    HostBridge::clearActive(&first);
    EXPECT_EQ(HostBridge::getActive(), &second);
    HostBridge::clearActive(&second);
    EXPECT_EQ(HostBridge::getActive(), nullptr);
}

struct ActionCase {
    const char* name;
    const char* action;
    const char* data;
    bool setsFlag;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The flag is a static shared by the whole process. It is lowered before each case, so that a true
// can only come from that case, and again afterwards, so that no later test finds it raised.
class HostAction : public ::testing::TestWithParam<ActionCase> {
protected:
    void SetUp() override { HostActionReceiver::s_isCancelWait = false; }
    void TearDown() override { HostActionReceiver::s_isCancelWait = false; }
};

// The action name is compared exactly, upper and lower case included, and the data plays no part:
// the last case passes the right name as data and has no effect.
TEST_P(HostAction, OnlyStartGameCallBackSetsTheFlag)
{
    HostActionReceiver::myDoAction(GetParam().action, GetParam().data);
    EXPECT_EQ(HostActionReceiver::s_isCancelWait.load(), GetParam().setsFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HostAction,
    ::testing::Values(ActionCase{"StartGameCallBack", "startGameCallBack", "", true},
                      ActionCase{"StartGameCallBackWithData", "startGameCallBack", "{\"code\":1}", true},
                      ActionCase{"OtherAction", "payCallBack", "", false},
                      ActionCase{"DifferentCase", "StartGameCallBack", "", false},
                      ActionCase{"EmptyAction", "", "startGameCallBack", false}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST(HostActionRepeat, TwoCallbacksBeforeAFrameActLikeOne)
{
    HostActionReceiver::s_isCancelWait = false;
    HostActionReceiver::myDoAction("startGameCallBack", "");
    HostActionReceiver::myDoAction("startGameCallBack", "x");
    // The frame reads and clears the flag once.
    EXPECT_TRUE(HostActionReceiver::s_isCancelWait.exchange(false));
    // The flag is no counter, so the second callback leaves nothing behind once the flag has been
    // taken.
    EXPECT_FALSE(HostActionReceiver::s_isCancelWait.load());
}

TEST(HostActionRepeat, OtherActionsLeaveASetFlagAlone)
{
    // Starts from a raised flag, because an unrelated action must neither raise it nor lower it
    // before a frame has read it.
    HostActionReceiver::s_isCancelWait = true;
    HostActionReceiver::myDoAction("somethingElse", "");
    EXPECT_TRUE(HostActionReceiver::s_isCancelWait.load());
    HostActionReceiver::s_isCancelWait = false;
}

}  // namespace
