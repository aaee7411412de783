// The pictures the answers name: served with the MD5 the answer gave, a
// Content-Length, and Range support so that an interrupted download resumes.
#include "ServiceFixture.h"

#include "stage/Image.h"

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace servicetest;

class ServicePictures : public ServiceFixture {
protected:
    Json::Value poster()
    {
        return call("GetGameList.ashx", {{"BossId", "vo300"}, {"GameType", "1"}, {"UserId", kDevice}, {"Version", "3.0"}})
            .data()["GameList"][0]["Image"];
    }
    Json::Value icon() { return callSimple("GetPrefIcon.ashx", kDevice).data()["IconList"][0]["PropIcon"]; }
};

TEST_F(ServicePictures, BytesMatchTheMd5OfTheAnswer)
{
    for (const Json::Value& image : {poster(), icon()}) {
        Reply reply = getUrl(image["Url"].asString());
        ASSERT_EQ(reply.status, 200) << image["Url"].asString();
        EXPECT_EQ(md5Hex(reply.body), image["MD5"].asString());
    }
}

TEST_F(ServicePictures, PostersAreJpegIconsArePngAndBothDecode)
{
    const struct {
        const char* name;
        Json::Value image;
        stage::Image::Format format;
    } cases[] = {{"poster", poster(), stage::Image::Format::Jpeg}, {"icon", icon(), stage::Image::Format::Png}};
    for (const auto& c : cases) {
        Reply reply = getUrl(c.image["Url"].asString());
        stage::Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(reply.body.data(), reply.body.size())) << c.name;
        EXPECT_EQ(decoded.getSourceFormat(), c.format) << c.name;
        // The display size keeps the picture's proportions.
        const double shown = c.image["W"].asDouble() / c.image["H"].asDouble();
        const double drawn = double(decoded.getWidth()) / decoded.getHeight();
        EXPECT_NEAR(shown, drawn, 0.02) << c.name;
    }
}

TEST_F(ServicePictures, SizeProbeAndRangesAllowAResumedDownload)
{
    const std::string url = poster()["Url"].asString();
    const std::string path = url.substr(m_service->origin().size());
    httplib::Client client(m_service->origin());

    // The downloader's size probe: a HEAD request answered 200 with the length.
    auto head = client.Head(path);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    const size_t length = std::stoul(head->get_header_value("Content-Length"));
    ASSERT_GT(length, 1000u);

    auto whole = client.Get(path);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body.size(), length);
    EXPECT_EQ(whole->get_header_value("Content-Length"), std::to_string(length));

    // Resume from an offset, as a retry after a cut does.
    const size_t offset = length / 3;
    auto rest = client.Get(path, {{"Range", "bytes=" + std::to_string(offset) + "-"}});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    EXPECT_EQ(rest->get_header_value("Content-Range"),
              "bytes " + std::to_string(offset) + "-" + std::to_string(length - 1) + "/" + std::to_string(length));
    EXPECT_EQ(whole->body.substr(0, offset) + rest->body, whole->body);

    auto middle = client.Get(path, {{"Range", "bytes=10-19"}});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->status, 206);
    EXPECT_EQ(middle->body, whole->body.substr(10, 10));

    auto beyond = client.Get(path, {{"Range", "bytes=" + std::to_string(length + 10) + "-"}});
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->status, 416);
}

TEST_F(ServicePictures, UnknownPicturesAreNotFound)
{
    httplib::Client client(m_service->origin());
    for (const char* path : {"/res/nothing.jpg", "/res/..%2Fservice.db", "/res/%2e%2e/service.db"}) {
        auto response = client.Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 404) << path;
    }
}

TEST_F(ServicePictures, ARestartReusesTheDrawnPictures)
{
    const Json::Value before = poster();
    stopService();
    startService();
    EXPECT_EQ(m_service->picturesDrawn(), 0u);
    EXPECT_GT(m_service->pictureCount(), 150u);
    const Json::Value after = poster();
    EXPECT_EQ(after["MD5"].asString(), before["MD5"].asString());
    EXPECT_EQ(after["ImageId"].asInt(), before["ImageId"].asInt());
}

// Games of one kind share a palette, never a picture: the upper part of each
// poster (the scene, below the kind's tag and above the name's band) differs
// from every other one of its kind. One picture with another name would
// differ there by little more than the JPEG noise, about 1.4; the two
// closest scenes of the catalogue (a tank and fighter planes at night)
// differ by 11.
TEST_F(ServicePictures, EveryGameOfAKindHasAPosterOfItsOwn)
{
    auto sceneOf = [this](const Json::Value& image) {
        Reply reply = getUrl(image["Url"].asString());
        stage::Image decoded;
        EXPECT_TRUE(decoded.initWithImageData(reply.body.data(), reply.body.size())) << image["Url"].asString();
        std::vector<int> samples;
        for (int y = decoded.getHeight() / 8; y < decoded.getHeight() * 6 / 10; y += 6)
            for (int x = 0; x < decoded.getWidth(); x += 6) {
                const stage::Color4B c = decoded.getPixel(x, y);
                samples.insert(samples.end(), {c.r, c.g, c.b});
            }
        return samples;
    };
    size_t compared = 0;
    for (int kind = 1; kind <= 5; ++kind) {
        const Json::Value games = call("GetGameList.ashx", {{"BossId", "vo300"},
                                                            {"GameType", std::to_string(kind)},
                                                            {"UserId", kDevice},
                                                            {"Version", "3.0"}})
                                      .data()["GameList"];
        std::vector<std::pair<std::string, std::vector<int>>> scenes;
        for (const Json::Value& game : games)
            scenes.emplace_back(game["GameName"].asString(), sceneOf(game["Image"]));
        ASSERT_GE(scenes.size(), 3u) << "kind " << kind;
        for (size_t a = 0; a < scenes.size(); ++a)
            for (size_t b = a + 1; b < scenes.size(); ++b) {
                ASSERT_EQ(scenes[a].second.size(), scenes[b].second.size());
                double difference = 0;
                for (size_t i = 0; i < scenes[a].second.size(); ++i)
                    difference += std::abs(scenes[a].second[i] - scenes[b].second[i]);
                difference /= double(scenes[a].second.size());
                EXPECT_GT(difference, 6.0) << scenes[a].first << " and " << scenes[b].first;
                ++compared;
            }
    }
    EXPECT_GE(compared, 20u);
}

TEST_F(ServicePictures, RecommendedBannersAreDrawnAtTheSizeTheirAnswerGives)
{
    // The tiles are laid out at the answer's size; a picture of another size
    // would be stretched into them.
    size_t checked = 0;
    for (const char* endpoint : {"GetMenu.ashx", "GetSubjectList.ashx"}) {
        const Json::Value list = callSimple(endpoint, kDevice).data()["RecommendList"];
        for (const Json::Value& entry : list) {
            const Json::Value& image = entry["DataType"].asInt() == 1 ? entry["Video"]["Image"] : entry["Image"];
            Reply reply = getUrl(image["Url"].asString());
            stage::Image decoded;
            ASSERT_TRUE(decoded.initWithImageData(reply.body.data(), reply.body.size())) << image["Url"].asString();
            EXPECT_EQ(decoded.getWidth(), image["W"].asInt()) << image["Name"].asString();
            EXPECT_EQ(decoded.getHeight(), image["H"].asInt()) << image["Name"].asString();
            if (entry["DataType"].asInt() == 1) {
                EXPECT_EQ(entry["Video"]["W"], image["W"]) << image["Name"].asString();
                EXPECT_EQ(entry["Video"]["H"], image["H"]) << image["Name"].asString();
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 4u);
}

TEST_F(ServicePictures, ProductPicturesComeInTheHeightsTheirAnswerGives)
{
    // The store stacks its products by these heights; a picture of another
    // height would overlap its neighbour or leave a gap.
    const Json::Value shop = callSimple("GetShopList.ashx", kDevice).data()["ShopList"];
    std::set<int> heights;
    for (const Json::Value& product : shop) {
        const Json::Value& image = product["Image"];
        Reply reply = getUrl(image["Url"].asString());
        stage::Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(reply.body.data(), reply.body.size())) << image["Url"].asString();
        EXPECT_EQ(decoded.getWidth(), image["W"].asInt()) << product["ProductId"].asString();
        EXPECT_EQ(decoded.getHeight(), image["H"].asInt()) << product["ProductId"].asString();
        heights.insert(image["H"].asInt());
    }
    EXPECT_GE(heights.size(), 2u);
}
