// The trailer clips the answers name: served from the build's clips as MP4
// with their index first (a player can start on the first bytes), Range
// answered so a player can stream and seek, and simulated videos named when
// the clips are missing or not wanted.
#include "ServiceFixture.h"

#include "stage/FileUtils.h"

#include <regex>
#include <set>

using namespace servicetest;

namespace {

// The build's clips are read from here directly, to compare them with what the service sends.
const std::string kTrailerDir = std::string(NIMBARRA_BINARY_DIR) + "/trailers";

std::string fileBytes(const std::string& path) { return stage::FileUtils::getInstance().getStringFromFile(path); }

// How many clips the catalogue lists, read from the file itself.
unsigned cataloguedClips()
{
    return parseJson(fileBytes(std::string(NIMBARRA_SOURCE_DIR) + "/service/catalogue.json"))["Videos"].size();
}

// The top-level boxes of an MP4 file, in order.
std::vector<std::string> boxesOf(const std::string& bytes)
{
    std::vector<std::string> boxes;
    size_t at = 0;
    // A box starts with eight bytes, a four-byte size and a four-character type; fewer bytes than
    // that cannot hold another box.
    while (at + 8 <= bytes.size()) {
        const auto byte = [&](size_t i) { return uint64_t(static_cast<unsigned char>(bytes[at + i])); };
        // The size is big-endian and includes the header: bytes 00 00 00 20 mean 32, so the next
        // box starts 32 bytes further on. Widening each byte to 64 bits first keeps the shift by
        // 24 out of the sign bit.
        const uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        boxes.push_back(bytes.substr(at + 4, 4));
        // In MP4 a size of 0 means "to the end of the file" and 1 announces a 64-bit size. Neither
        // can be stepped over here, and 0 would loop for ever, so the walk stops with that box
        // already listed.
        if (size < 8)
            break;
        at += size;
    }
    return boxes;
}

}  // namespace

class ServiceTrailers : public ServiceFixture {
protected:
    // A failed call is recorded with the endpoint's name but does not stop the test; the caller
    // goes on with whatever data the reply holds.
    Json::Value data(const std::string& endpoint, const Parameters& parameters)
    {
        Reply reply = call(endpoint, parameters);
        EXPECT_EQ(reply.code(), 0) << endpoint << ": " << reply.body;
        return reply.data();
    }

    // Every video URL the answers give: the menu's and the topic tab's tiles,
    // a game's trailer and a video guide.
    std::vector<std::string> videoUrls()
    {
        // The URLs keep the order of the requests, and duplicates are not removed, so a test can
        // count both the answers and the distinct files.
        std::vector<std::string> urls;
        for (const char* endpoint : {"GetMenu.ashx", "GetSubjectList.ashx"}) {
            const Json::Value menu = data(endpoint, {{"BossId", "vo300"}, {"UserId", kDevice}, {"Version", "3.0"}});
            for (const Json::Value& entry : menu["RecommendList"])
                if (entry["DataType"].asInt() == 1)
                    urls.push_back(entry["Video"]["Url"].asString());
        }
        const Json::Value details =
            data("GetGameDetails.ashx", {{"BossId", "vo300"}, {"GameId", "1005"}, {"UserId", kDevice}, {"Version", "3.0"}});
        urls.push_back(details["Video"]["Url"].asString());
        const Json::Value guide = data("GetDataDetails.ashx", {{"BossId", "vo300"}, {"DataId", "110"}, {"DataType", "1"},
                                                               {"UserId", kDevice}, {"Version", "3.0"}});
        for (const Json::Value& entry : guide["DataList"])
            if (entry["Type"].asInt() == 2)
                urls.push_back(entry["Video"]["Url"].asString());
        return urls;
    }

    // Takes a path on the service's origin, not a full URL. The result is false when no response
    // came at all, so callers assert it before they look at the status.
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {})
    {
        httplib::Client client(m_service->origin());
        client.set_read_timeout(20, 0);
        return client.Get(path, headers);
    }
};

TEST_F(ServiceTrailers, EveryVideoTheAnswersNameIsABuiltClipServedAsMp4WithItsIndexFirst)
{
    const std::vector<std::string> urls = videoUrls();
    // One URL each comes from the menu, the topic tab, the game's details and the guide.
    ASSERT_EQ(urls.size(), 4u) << ::testing::PrintToString(urls);
    // The whole URL has to match, and the captured file name then finds the same clip in the build
    // directory.
    const std::regex served(m_service->origin() + "/video/([A-Za-z0-9-]+\\.mp4)");
    std::set<std::string> files;
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(url, match, served));
        files.insert(match[1]);
        auto response = get(url.substr(m_service->origin().size()));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->get_header_value("Content-Type"), "video/mp4");
        const std::string expected = fileBytes(kTrailerDir + "/" + std::string(match[1]));
        ASSERT_FALSE(expected.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole videos, as
        // EXPECT_EQ would.
        EXPECT_TRUE(response->body == expected) << "the bytes differ from the built clip";
        const std::vector<std::string> boxes = boxesOf(response->body);
        ASSERT_GE(boxes.size(), 3u);
        EXPECT_EQ(boxes[0], "ftyp");
        const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
        const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
        // std::find gives end() for a box that is missing. A missing moov would therefore not lie
        // before mdat, so the two conditions together also prove that both boxes exist.
        EXPECT_TRUE(moov < mdat && mdat != boxes.end()) << "the index must come before the media";
    }
    // The menu's tile, the topic tab's tile and a trailer at three sizes; the
    // guide plays its game's trailer.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(m_service->trailerCount(), cataloguedClips());
}

TEST_F(ServiceTrailers, RangeRequestsGetTheBytesAsked)
{
    const std::string whole = fileBytes(kTrailerDir + "/trailer-1001.mp4");
    // The ranges below reach byte 2999, so a shorter clip would make the expected lengths wrong.
    ASSERT_GT(whole.size(), 3000u);
    // Both ends of a byte range are included: 1000-2999 is 2999 - 1000 + 1 = 2000 bytes. The last
    // case has no bytes to compare, so its from and length are zero and go unused.
    const struct {
        const char* name;
        const char* range;
        int status;
        size_t from, length;
    } cases[] = {
        {"from the start", "bytes=0-", 206, 0, whole.size()},
        {"a middle part", "bytes=1000-2999", 206, 1000, 2000},
        {"the rest", "bytes=2000-", 206, 2000, whole.size() - 2000},
        {"past the end", "bytes=99999999-", 416, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = get("/video/trailer-1001.mp4", {{"Range", c.range}});
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        if (c.status == 206) {
            EXPECT_TRUE(response->body == whole.substr(c.from, c.length));
        }
    }
}

TEST_F(ServiceTrailers, OnlyTheCataloguesClipsAreServed)
{
    // The names come close to a served clip or to a real file: a suffix too many, a missing
    // extension, the build's stamp file, and an encoded slash that would lead out of the directory
    // if it were decoded and followed.
    for (const char* path : {"/video/nothing.mp4", "/video/trailer-1001.mp4.part", "/video/trailers.stamp",
                             "/video/trailer-1001", "/video/..%2Fcatalogue.json"}) {
        auto response = get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 404) << path;
    }
}

TEST_F(ServiceTrailers, WithoutItsClipsTheServiceNamesSimulatedVideosOfTheirLength)
{
    // The directory is changed between stopping and starting, so that the new service looks for
    // its clips there.
    stopService();
    m_trailerDir = m_dataDir + "/no-trailers-here";
    startService();
    const std::string count = std::to_string(cataloguedClips());
    // The same number stands twice because every catalogued clip is missing, not just some of
    // them.
    EXPECT_TRUE(logContains(count + " of " + count + " trailers are missing in " + m_trailerDir));
    for (const std::string& url : videoUrls())
        EXPECT_TRUE(std::regex_match(url, std::regex("sim-video://(trailer|menu|topic)-[0-9]+\\?length=4\\.0"))) << url;
    EXPECT_EQ(m_service->trailerCount(), 0u);
}

TEST_F(ServiceTrailers, ClientsThatPlayWithoutDecodingGetSimulatedVideos)
{
    stopService();
    m_simulatedVideos = true;
    startService();
    // The clips are still in place here. The simulated videos are a choice, so the log must not
    // complain of missing files as it does in the test above.
    EXPECT_FALSE(logContains("trailers are missing"));
    for (const std::string& url : videoUrls())
        EXPECT_EQ(url.rfind("sim-video://", 0), 0u) << url;
}
