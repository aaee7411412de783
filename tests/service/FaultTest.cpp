// Faults switched on through the control endpoint: the client's error paths
// are tested against a real server that misbehaves on purpose.
#include "ServiceFixture.h"

#include <chrono>
#include <thread>

using namespace servicetest;
using nimbarra::service::Fault;

class ServiceFaults : public ServiceFixture {
protected:
    void postFault(const std::string& json)
    {
        httplib::Client client(m_service->origin());
        auto response = client.Post("/control/fault", json, "application/json");
        ASSERT_TRUE(response);
        ASSERT_EQ(response->status, 200) << response->body;
    }
    std::string pictureUrl()
    {
        return callSimple("GetPrefIcon.ashx", kDevice).data()["IconList"][2]["PropIcon"]["Url"].asString();
    }
    std::string pictureName(const std::string& url) { return url.substr(url.rfind('/') + 1); }
};

TEST_F(ServiceFaults, StatusKeepsTheBodyAndGarbageIsNoJson)
{
    postFault(R"({"target":"GetShopList.ashx","status":500})");
    Reply status = callSimple("GetShopList.ashx", kDevice);
    EXPECT_EQ(status.status, 500);
    EXPECT_EQ(status.result(), 0);

    postFault(R"({"target":"GetShopList.ashx","garbage":true})");
    Reply garbage = callSimple("GetShopList.ashx", kDevice);
    EXPECT_EQ(garbage.status, 200);
    EXPECT_FALSE(garbage.body.empty());
    EXPECT_TRUE(garbage.envelope.isNull()) << garbage.body.substr(0, 40);

    // Other endpoints are not touched.
    EXPECT_EQ(callSimple("GetGPUList.ashx", kDevice).result(), 0);
}

TEST_F(ServiceFaults, CutConnectionEndsTheTransferEarly)
{
    postFault(R"({"target":"GetMenu.ashx","cut":true})");
    Reply reply = callSimple("GetMenu.ashx", kDevice);
    // The client sees a failed transfer, never a complete answer.
    EXPECT_EQ(reply.status, 0) << reply.body.size();

    const std::string url = pictureUrl();
    const std::string path = url.substr(m_service->origin().size());
    httplib::Client client(m_service->origin());
    auto whole = client.Get(path);
    ASSERT_TRUE(whole);
    m_service->setFault(pictureName(url), Fault{0, 0, false, true, false, -1});
    auto cut = client.Get(path);
    EXPECT_FALSE(cut) << "a cut transfer must not look complete";
    // A resumed request is cut too, after half of the rest.
    auto resumed = client.Get(path, {{"Range", "bytes=100-"}});
    EXPECT_FALSE(resumed);
}

TEST_F(ServiceFaults, DelayOutlastsAShortClientTimeout)
{
    postFault(R"({"target":"GetGPUList.ashx","delayMs":3000,"count":1})");
    httplib::Client client(m_service->origin());
    client.set_read_timeout(0, 200000);
    const std::string url = m_service->baseUrl() + "GetGPUList.ashx?BossId=vo300&UserId=1&Version=3.0&sign=" +
                            md5Hex("vo30013.0" + signKey()) + "&sj=0";
    auto late = client.Get(url.substr(m_service->origin().size()));
    EXPECT_FALSE(late);
    // Counted faults clear themselves: the next request is answered at once.
    client.set_read_timeout(5, 0);
    auto next = client.Get(url.substr(m_service->origin().size()));
    ASSERT_TRUE(next);
    EXPECT_EQ(parseJson(next->body)["Result"].asInt(), 0);
}

TEST_F(ServiceFaults, IgnoredRangeSendsTheWholeFile)
{
    const std::string url = pictureUrl();
    const std::string path = url.substr(m_service->origin().size());
    httplib::Client client(m_service->origin());
    auto whole = client.Get(path);
    ASSERT_TRUE(whole);
    postFault(R"({"target":")" + pictureName(url) + R"(","ignoreRange":true})");
    auto ranged = client.Get(path, {{"Range", "bytes=100-"}});
    ASSERT_TRUE(ranged);
    EXPECT_EQ(ranged->status, 200);
    EXPECT_EQ(ranged->body, whole->body);
    EXPECT_FALSE(ranged->has_header("Content-Range"));
}

TEST_F(ServiceFaults, GarbledPictureFailsItsMd5AndClearingRestoresIt)
{
    const Json::Value image = callSimple("GetPrefIcon.ashx", kDevice).data()["IconList"][3]["PropIcon"];
    // By key as well as by file name.
    m_service->setFault(image["Name"].asString(), Fault{0, 0, true, false, false, -1});
    Reply garbled = getUrl(image["Url"].asString());
    EXPECT_NE(md5Hex(garbled.body), image["MD5"].asString());
    httplib::Client client(m_service->origin());
    ASSERT_TRUE(client.Post("/control/clear", "", "application/json"));
    EXPECT_EQ(md5Hex(getUrl(image["Url"].asString()).body), image["MD5"].asString());
}

TEST_F(ServiceFaults, CatchAllAppliesToEveryRequestUntilCleared)
{
    postFault(R"({"target":"*","status":503,"count":2})");
    EXPECT_EQ(callSimple("GetShopList.ashx", kDevice).status, 503);
    EXPECT_EQ(callSimple("GetGPUList.ashx", kDevice).status, 503);
    EXPECT_EQ(callSimple("GetGPUList.ashx", kDevice).status, 200);
}

TEST_F(ServiceFaults, StoppingEndsDelayedAnswersAtOnce)
{
    m_service->setFault("GetGPUList.ashx", Fault{60000, 0, false, false, false, -1});
    std::thread caller([this] {
        httplib::Client client(m_service->origin());
        client.set_read_timeout(120, 0);
        client.Get("/VO300_Api/Nimbarra/GetGPUList.ashx?sign=x");
    });
    // Only once the answer is waiting does stopping it mean anything.
    for (int i = 0; i < 5000 && m_service->delayedAnswers() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(m_service->delayedAnswers(), 1);
    // Stop must not wait out the minute; if it did, this test would run past its time-out.
    stopService();
    caller.join();
}

TEST_F(ServiceFaults, ControlEndpointNeedsTheTestControlSwitch)
{
    httplib::Client client(m_service->origin());
    ASSERT_EQ(requestCode().code(), 0);
    auto sms = client.Get(std::string("/control/sms?phone=") + kPhone);
    ASSERT_TRUE(sms);
    EXPECT_EQ(parseJson(sms->body)["code"].asString(), m_service->lastSmsCode(kPhone));
    auto bad = client.Post("/control/fault", "not json", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);

    stopService();
    startService(false);
    httplib::Client plain(m_service->origin());
    for (const char* path : {"/control/sms?phone=13800138000", "/control/pictures"}) {
        auto response = plain.Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 404) << path;
    }
    auto post = plain.Post("/control/fault", R"({"target":"*","status":500})", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
    EXPECT_EQ(callSimple("GetGPUList.ashx", kDevice).status, 200);
}
