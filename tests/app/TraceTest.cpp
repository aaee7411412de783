// The trace points: what reaches a sink, and what never may (the signing key
// inside a game start).
#include "app/Globe.h"
#include "app/Trace.h"
#include "net/NetHander.h"
#include "stage/KeyCode.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Collects each traced event in `events` through a sink of its own. The sink and NetHander::key
// are static state that outlives a test, so both are put back afterwards.
class TraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Trace::setSink([this](const Json::Value& event) { events.push_back(event); });
        savedKey = NetHander::key;
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture. Left in place, the next traced event would be
        // pushed into a vector that no longer exists.
        Trace::setSink(nullptr);
        NetHander::key = savedKey;
    }

    // Returns copies in the order of arrival, so hosts[0] in the tests is the first command sent.
    std::vector<Json::Value> ofKind(const std::string& kind) const
    {
        std::vector<Json::Value> found;
        for (const Json::Value& event : events) {
            if (event["ev"] == kind)
                found.push_back(event);
        }
        return found;
    }

    static Json::Value parse(const std::string& text)
    {
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void.
        // After a failure the caller goes on with whatever was parsed.
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
        return value;
    }

    std::vector<Json::Value> events;
    std::string savedKey;
};

}  // namespace

namespace somewhere::inside {
// Stands in two nested named namespaces, so that its type name has a scope "somewhere::inside::"
// to be stripped.
class NamedScreen {
public:
    virtual ~NamedScreen() = default;
};
}  // namespace somewhere::inside

TEST_F(TraceTest, GameStartNeverShowsTheSigningKeyNorTheGameToken)
{
    const std::string secret = "0fabf4db4fc9e28984e52b5d08b5f9df";
    const std::string token = "9a8b7c6d5e4f30211203f4e5d6c7b8a9";
    // Set before the start, so that the key can be searched for as a known text. Key and token
    // differ, which lets each be looked for by itself.
    NetHander::key = secret;
    Globe::startGame("my-7", "1001", token);

    std::vector<Json::Value> hosts = ofKind("host");
    ASSERT_FALSE(hosts.empty());
    // The last host event is taken, so commands sent before the start would not disturb the check.
    // The ASSERT above keeps back() off an empty vector.
    const Json::Value& start = hosts.back();
    EXPECT_EQ(start["order"], "startGame");
    const std::string info = start["info"].asString();
    // Searches the raw text before it is parsed, which finds the key under whatever field it might
    // stand.
    EXPECT_EQ(info.find(secret), std::string::npos) << info;
    const Json::Value details = parse(info);
    EXPECT_EQ(details["key"], Trace::kRedacted);
    EXPECT_EQ(details["gameArgs"], Trace::kRedacted);
    // Everything else is as the host receives it.
    EXPECT_EQ(details["myGameId"], "my-7");
    EXPECT_EQ(details["gameId"], "1001");
    // Goes through events of every kind, not just the host's. Hex digits are not escaped in JSON,
    // so a search in the written text would find them.
    for (const Json::Value& event : events) {
        EXPECT_EQ(Json::FastWriter().write(event).find(secret), std::string::npos) << event;
        EXPECT_EQ(Json::FastWriter().write(event).find(token), std::string::npos) << event;
    }
}

TEST_F(TraceTest, HostCommandsOtherThanGameStartKeepTheirInfoAsSent)
{
    // What is hidden depends on the order, not on the word "key": here it stands in the info of
    // two other orders and stays.
    Trace::hostCommand(Globe::makeJsonString("setForceGS", "http://10.0.0.7:9049/?key=not-a-secret"));
    Trace::hostCommand(Globe::makeJsonString("pay", "{\"orderId\":\"42\",\"key\":\"kept\"}\n"));
    std::vector<Json::Value> hosts = ofKind("host");
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0]["order"], "setForceGS");
    EXPECT_EQ(hosts[0]["info"], "http://10.0.0.7:9049/?key=not-a-secret");
    // The trailing newline must survive too, which shows that the info is passed on as text and
    // not parsed and written again.
    EXPECT_EQ(hosts[1]["info"], "{\"orderId\":\"42\",\"key\":\"kept\"}\n");
}

TEST_F(TraceTest, GameStartWhoseInfoCannotBeReadIsHiddenWhole)
{
    // The order can be read but the info is not JSON, so no single field can be picked out for
    // hiding.
    Trace::hostCommand(Globe::makeJsonString("startGame", "key=0f1e2d3c4b5a6978 gameId=1001"));
    // Here not even the order can be read, so the command might be a game start and its text is
    // hidden as well.
    Trace::hostCommand("not a command at all");
    std::vector<Json::Value> hosts = ofKind("host");
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0]["order"], "startGame");
    EXPECT_EQ(hosts[0]["info"], Trace::kRedacted);
    EXPECT_EQ(hosts[1]["info"], Trace::kRedacted);
}

TEST_F(TraceTest, EveryHostCommandIsTracedEvenWithoutAHost)
{
    Globe::exitApplication();
    std::vector<Json::Value> hosts = ofKind("host");
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0]["order"], "exit");
    EXPECT_EQ(hosts[0]["info"], "");
}

TEST_F(TraceTest, FocusRectangleIsRoundedToWholeUnits)
{
    // Each side is rounded by itself: 20.6 becomes 21 where cutting off would give 20, and the
    // exact half 100.5 goes up to 101.
    Trace::focus(7, "startGame", stage::Rect(10.4f, 20.6f, 100.5f, 50.49f));
    ASSERT_EQ(events.size(), 1u);
    const Json::Value& focus = events[0];
    EXPECT_EQ(focus["ev"], "focus");
    EXPECT_EQ(focus["screen"], 7);
    EXPECT_EQ(focus["flag"], "startGame");
    ASSERT_EQ(focus["rect"].size(), 4u);
    for (const Json::Value& side : focus["rect"])
        EXPECT_TRUE(side.isInt()) << side;
    // jsoncpp compares the type along with the value, so a real 10.0 would not equal the integer
    // 10.
    EXPECT_EQ(focus["rect"][0], 10);
    EXPECT_EQ(focus["rect"][1], 21);
    EXPECT_EQ(focus["rect"][2], 101);
    EXPECT_EQ(focus["rect"][3], 50);
}

TEST_F(TraceTest, KeysAreNamedAsScriptsNameThem)
{
    Trace::key(stage::KeyCode::DpadCenter, true);
    Trace::key(stage::KeyCode::Up, false);
    Trace::key(stage::KeyCode::Digit5, true);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["key"], "ok");
    EXPECT_EQ(events[0]["accepted"], true);
    EXPECT_EQ(events[1]["key"], "up");
    EXPECT_EQ(events[1]["accepted"], false);
    EXPECT_EQ(events[2]["key"], "5");
}

TEST_F(TraceTest, ScreensAndDialogsAreNamedByTheirClassWithoutItsScope)
{
    somewhere::inside::NamedScreen screen;
    Trace::screen(3, typeid(screen));
    Trace::dialog(11, typeid(screen), false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "screen");
    EXPECT_EQ(events[0]["name"], "NamedScreen");
    EXPECT_EQ(events[0]["id"], 3);
    EXPECT_EQ(events[1]["ev"], "dialog");
    EXPECT_EQ(events[1]["open"], false);
    // A type without a scope keeps its whole name. Some compilers report `int` as "i" in
    // type_info, so the readable name has to be worked out.
    EXPECT_EQ(Trace::className(typeid(int)), "int");
}

TEST_F(TraceTest, ActionsFromOtherThreadsArriveWholeAndOneAtATime)
{
    // The host may deliver actions on threads of its own; the sink here keeps
    // no lock, so only the trace's own lock keeps the vector intact.
    std::vector<std::thread> hosts;
    for (int thread = 0; thread < 4; ++thread) {
        // `thread` is captured by value, since the loop changes it while the threads already
        // started are running.
        hosts.emplace_back([thread] {
            for (int i = 0; i < 200; ++i)
                Trace::action("startGameCallBack", std::to_string(thread));
        });
    }
    for (std::thread& host : hosts)
        host.join();
    // 4 threads with 200 actions each make 800. The count is taken after the joins, because ofKind
    // reads the vector without a lock.
    EXPECT_EQ(ofKind("action").size(), 800u);
}

TEST(TraceWithoutSink, IsDisabledAndIgnoresEveryPoint)
{
    // This test has no fixture, so it clears the sink itself instead of relying on what ran
    // before.
    Trace::setSink(nullptr);
    EXPECT_FALSE(Trace::enabled());
    // With no sink there is nothing to compare: the three calls pass by returning without a crash
    // or an exception.
    Trace::toast("nobody hears this");
    Trace::hostCommand("{}");
    Trace::exit();
    Trace::setSink([](const Json::Value&) {});
    EXPECT_TRUE(Trace::enabled());
    Trace::setSink(nullptr);
    EXPECT_FALSE(Trace::enabled());
}
