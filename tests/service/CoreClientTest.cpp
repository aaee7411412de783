// The core's own client against the service: NetHander builds and signs every
// request of the catalogue exactly as the screens send it, and ParseTools reads
// the answers into the envelope and media records the screens use. A mismatch
// in parameter order, encoding or signing shows up here as a refusal.
#include "ServiceFixture.h"

#include "net/Callback.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "net/ParseTools.h"
#include "stage/HttpClient.h"
#include "stage/Log.h"

#include <functional>

using namespace servicetest;

namespace {

class Recorder : public Callback {
public:
    void call(const std::string& data, const std::string& tag) override
    {
        lastData = data;
        lastTag = tag;
        ++count;
    }
    std::string lastData;
    std::string lastTag;
    int count = 0;
};

}  // namespace

class ServiceWithCoreClient : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        stage::setLogToStderr(false);
        NetHander::serverUrl = m_service->baseUrl();
        NetHander::bossId = "vo300";
        NetHander::factUserId = kDevice;
        NetHander::userId = kDevice;
        NetHander::deviceMode = "OPPO :OPPO R11";
        NetHander::systemVersion = "5.1.1";
        // The transfer itself is done here, synchronously, so that the answer
        // reaches the callback before the request operation returns.
        NetHander::setTransportForTesting([this](stage::HttpRequest* request) {
            Reply reply = getUrl(request->getUrl());
            auto response = stage::make<stage::HttpResponse>(request);
            response->setSucceed(reply.status != 0);
            response->setResponseCode(reply.status);
            response->setResponseData(reply.body);
            request->getCallback()(response.get());
        });
        m_hander = NetHander::create();
        m_hander->setCallBack(&m_recorder);
    }
    void TearDown() override
    {
        NetHander::setTransportForTesting(nullptr);
        m_hander = nullptr;
        stage::setLogToStderr(true);
        ServiceFixture::TearDown();
    }

    // Sends one request and returns its envelope as the screens read it.
    stage::RefPtr<InterFaceObject> send(const std::function<void(NetHander&)>& request, const std::string& tag)
    {
        const int before = m_recorder.count;
        request(*m_hander);
        EXPECT_EQ(m_recorder.count, before + 1) << tag;
        EXPECT_EQ(m_recorder.lastTag, tag);
        auto envelope = ParseTools::parseInterFaceObject(m_recorder.lastData);
        EXPECT_TRUE(envelope) << tag << ": " << m_recorder.lastData;
        return envelope;
    }
    Json::Value payload(const stage::RefPtr<InterFaceObject>& envelope)
    {
        Json::Value value;
        EXPECT_TRUE(envelope && ParseTools::parse(envelope->data, value));
        return value;
    }
    // The screens' pattern for nested lists: write the member back out and parse it again.
    Json::Value reparsed(const Json::Value& value)
    {
        Json::Value out;
        EXPECT_TRUE(ParseTools::parse(JsonRead::toStyledString(value), out));
        return out;
    }
    void logInAsPhoneUser()
    {
        auto sent = send([](NetHander& h) { h.sendVerificationCode(kPhone, "", ""); }, "GetVerificationCode.ashx");
        ASSERT_TRUE(sent && sent->isSuccess());
        auto login = send([this](NetHander& h) { h.login(kPhone, m_service->lastSmsCode(kPhone), "", ""); },
                          "Login.ashx");
        ASSERT_TRUE(login && login->isSuccess()) << m_recorder.lastData;
        const Json::Value data = payload(login);
        NetHander::userId = JsonRead::getString(data, "UserId");
        m_token = JsonRead::getString(data, "Password");
    }

    stage::RefPtr<NetHander> m_hander;
    Recorder m_recorder;
    std::string m_token;
};

TEST_F(ServiceWithCoreClient, StartSequenceLogsInTheTouristAndReadsTheConfiguration)
{
    auto login = send([](NetHander& h) { h.autoLogin(NetHander::factUserId, "", 0); }, "AutoLogin.ashx");
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isSuccess());
    EXPECT_EQ(login->description, kDevice);
    EXPECT_TRUE(JsonRead::getBool(payload(login), "isNewAccount"));

    auto config = send([](NetHander& h) { h.getConfig(); }, "GetConfig.ashx");
    ASSERT_TRUE(config && config->isSuccess());
    Json::Value value;
    ASSERT_TRUE(ParseTools::parse(config->description, value));
    EXPECT_FALSE(JsonRead::getString(value, "TVControlUrl").empty());
    EXPECT_FALSE(JsonRead::getString(JsonRead::getObject(value, "UsersNotice"), "Text").empty());
}

TEST_F(ServiceWithCoreClient, PhoneLoginThenTokenLoginThenLogout)
{
    logInAsPhoneUser();
    ASSERT_FALSE(m_token.empty());
    auto again = send([this](NetHander& h) { h.autoLogin(kPhone, m_token, 1); }, "AutoLogin.ashx");
    EXPECT_TRUE(again && again->isSuccess()) << m_recorder.lastData;
    EXPECT_EQ(again->description, kPhone);

    auto out = send([](NetHander& h) { h.logout(); }, "Logout.ashx");
    EXPECT_TRUE(out && out->isSuccess());
    auto stale = send([this](NetHander& h) { h.autoLogin(kPhone, m_token, 1); }, "AutoLogin.ashx");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->result, 0);
    EXPECT_NE(stale->code, 0);
}

TEST_F(ServiceWithCoreClient, EveryRequestOfTheCatalogueIsAcceptedAndAnswered)
{
    logInAsPhoneUser();
    const struct {
        const char* tag;
        std::function<void(NetHander&)> request;
    } cases[] = {
        {"GetUserData.ashx", [](NetHander& h) { h.getGameUserData(); }},
        {"GetMenuTab.ashx", [](NetHander& h) { h.getMenuTab(); }},
        {"GetMenu.ashx", [](NetHander& h) { h.getMenu(); }},
        {"GetSubjectList.ashx", [](NetHander& h) { h.getSubjectList(); }},
        {"GetShopList.ashx", [](NetHander& h) { h.getShopList(); }},
        {"GetUserVipData.ashx", [](NetHander& h) { h.getUserVipData(); }},
        {"GetUserDiamondData.ashx", [](NetHander& h) { h.getUserDiamondData(); }},
        {"GetPrefIcon.ashx", [](NetHander& h) { h.getPrefIcon(); }},
        {"GetTaoBaoData.ashx", [](NetHander& h) { h.getTaoBaoData(); }},
        {"GetGPUList.ashx", [](NetHander& h) { h.getGPUList(); }},
        {"GetGameList.ashx", [](NetHander& h) { h.getGameList(3); }},
        {"GetSubjectDetails.ashx", [](NetHander& h) { h.getSubjectDetails(2); }},
        {"GetGameDetails.ashx", [](NetHander& h) { h.getGameDetails("1005"); }},
        {"SetGameFavoriteStatus.ashx", [](NetHander& h) { h.setGameFavoriteStatus("1005"); }},
        {"GetGameFavoriteList.ashx", [](NetHander& h) { h.getGameFavoriteList(); }},
        {"GetGameToken.ashx", [](NetHander& h) { h.getGameToken(); }},
        {"GetMyGameHistory.ashx", [](NetHander& h) { h.getMyGameHistory(); }},
        {"GetSearchList.ashx", [](NetHander& h) { h.getSearchList("LTZJ"); }},
        // Sent unencoded by the client, raw UTF-8 bytes in the URL.
        {"GetSearchList.ashx", [](NetHander& h) { h.getSearchList("雷霆"); }},
        {"SaveUserIcon.ashx", [](NetHander& h) { h.saveUserIcon(4); }},
        // Encoded by the client; the signature covers the raw text.
        {"SaveNickName.ashx", [](NetHander& h) { h.saveNickName("新名字 A&B"); }},
        {"ReceiveCodeAward.ashx", [](NetHander& h) { h.getReceiveCodeAward("NIMBARRA2024"); }},
        {"GetMiscellaneous.ashx", [](NetHander& h) { h.getMiscellaneous(1); }},
        {"GetMiscellaneous.ashx", [](NetHander& h) { h.getMiscellaneous(2); }},
        {"GetUserMessage.ashx", [](NetHander& h) { h.getUserMessage(2); }},
        {"GameStrategyList.ashx", [](NetHander& h) { h.getGameStrategyList("1005", 3); }},
        // DataId is sent before DataType although the operation takes them the other way round.
        {"GetDataDetails.ashx", [](NetHander& h) { h.getDataDetails(3, 530); }},
    };
    for (const auto& c : cases) {
        auto envelope = send(c.request, c.tag);
        ASSERT_TRUE(envelope) << c.tag;
        EXPECT_TRUE(envelope->isSuccess()) << c.tag << ": " << m_recorder.lastData;
    }
    EXPECT_EQ(callSimple("GetUserData.ashx", kPhone).data()["NickName"].asString(), "新名字 A&B");
    auto search = send([](NetHander& h) { h.getSearchList("雷霆"); }, "GetSearchList.ashx");
    EXPECT_EQ(JsonRead::size(JsonRead::getArray(payload(search), "SearchList")), 1u);
}

TEST_F(ServiceWithCoreClient, OrderAnswersCarryTheirPayloadInDescription)
{
    logInAsPhoneUser();
    auto order = send([](NetHander& h) { h.getOrderNum("D300"); }, "GetRechargeMoney.ashx");
    ASSERT_TRUE(order && order->isSuccess()) << m_recorder.lastData;
    Json::Value value;
    ASSERT_TRUE(ParseTools::parse(order->description, value));
    const std::string code = JsonRead::getString(value, "OrderCode");
    auto open = send([&code](NetHander& h) { h.getOrderStage(code); }, "GetOrderStage.ashx");
    ASSERT_TRUE(open && open->isSuccess());
    EXPECT_EQ(open->description, "2");
    getUrl(JsonRead::getString(value, "BuyBackUrl"));
    auto paid = send([&code](NetHander& h) { h.getOrderStage(code); }, "GetOrderStage.ashx");
    EXPECT_EQ(paid->description, "0");
}

TEST_F(ServiceWithCoreClient, MediaRecordsParseWithTheCoresParsers)
{
    auto menu = send([](NetHander& h) { h.getMenu(); }, "GetMenu.ashx");
    const Json::Value data = payload(menu);
    const Json::Value recommend = reparsed(JsonRead::getArray(data, "RecommendList"));
    ASSERT_GE(JsonRead::size(recommend), 2u);
    int videos = 0;
    int pictures = 0;
    for (unsigned i = 0; i < JsonRead::size(recommend); ++i) {
        const Json::Value& entry = JsonRead::at(recommend, i);
        if (JsonRead::getInt(entry, "DataType") == 1) {
            auto video = ParseTools::parseVideoObject(JsonRead::toStyledString(JsonRead::get(entry, "Video")));
            ASSERT_TRUE(video);
            EXPECT_EQ(video->url.rfind(m_service->origin() + "/video/", 0), 0u) << video->url;
            ASSERT_TRUE(video->image);
            EXPECT_EQ(video->image->md5.size(), 32u);
            ++videos;
        } else {
            auto image = ParseTools::parseImageObject(JsonRead::toStyledString(JsonRead::get(entry, "Image")));
            ASSERT_TRUE(image);
            EXPECT_GT(image->imageId, 0);
            EXPECT_GT(image->width, 0);
            ++pictures;
        }
    }
    EXPECT_GE(videos, 1);
    EXPECT_GE(pictures, 1);

    const Json::Value games = reparsed(JsonRead::getArray(data, "GameList"));
    for (unsigned i = 0; i < JsonRead::size(games); ++i) {
        auto image = ParseTools::parseImageObject(JsonRead::toStyledString(JsonRead::get(JsonRead::at(games, i), "Image")));
        ASSERT_TRUE(image) << i;
        // The picture behind the record is the one its MD5 names.
        if (i == 0) {
            EXPECT_EQ(md5Hex(getUrl(image->url).body), image->md5);
        }
    }

    auto guide = send([](NetHander& h) { h.getDataDetails(2, 520); }, "GetDataDetails.ashx");
    const Json::Value entries = reparsed(JsonRead::getArray(payload(guide), "DataList"));
    auto text = ParseTools::parseTextObject(JsonRead::toStyledString(JsonRead::get(JsonRead::at(entries, 0), "Text")));
    ASSERT_TRUE(text);
    EXPECT_NE(text->text.find('\n'), std::string::npos);
}
