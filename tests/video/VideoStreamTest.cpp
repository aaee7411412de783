// The video view streaming the service's trailers over loopback HTTP: a clip
// plays to its end while it arrives, and answers that are no clip (cut off,
// an error status, garbage, a server that never answers) fail with a log line
// and leave the poster, without a crash or a thread left behind.
#include "VideoFixture.h"

#include "FaultTable.h"
#include "Service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

using namespace videotest;
using nimbarra::service::Fault;
using nimbarra::service::TrailerDescription;
using stage::VideoView;

namespace {

// The service's trailers: 640 x 360, 4 s at 25 frames a second.
TrailerDescription servedSpec()
{
    TrailerDescription description;
    description.width = 640;
    description.height = 360;
    description.seconds = 4;
    // Made on their game's picture, which puts the marker on the bottom line.
    description.paintStill = [](stage::RenderContext&, float, float) {};
    return description;
}

// Accepts connections (the system does, into its queue) and never answers.
class SilentServer {
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 4) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

}  // namespace

class VideoStream : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        view->setContentSize(stage::Size(640, 360));
        nimbarra::service::ServiceOptions options;
        options.dataDir = scratch.path();
        options.pictureDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/service-pictures";
        options.logSink = [](const std::string&) {};
        m_service = std::make_unique<nimbarra::service::Service>(options);
        ASSERT_GT(m_service->start(), 0) << m_service->lastError();
        ASSERT_GT(m_service->trailerCount(), 0u) << "the build makes the trailers";
    }

    void TearDown() override
    {
        VideoView::setNetworkTimeout(10);
        // The views and their decoders go first: they read from the service.
        VideoTest::TearDown();
        if (m_service)
            m_service->stop();
    }

    std::string url(const std::string& clip) const { return m_service->origin() + "/video/" + clip + ".mp4"; }
    int shownTrailerFrame() { return markerFrameIn(render(scene, 640, 360, kPoster), servedSpec()); }

    // Plays until the view fails (or gives up after `limit` frames); true
    // when a picture of the clip was shown on the way.
    bool playUntilFailed(int limit = 400)
    {
        bool sawPicture = false;
        EXPECT_TRUE(framesUntil([&] {
            sawPicture = sawPicture || shownTrailerFrame() >= 0;
            return view->getState() == VideoView::State::Failed;
        }, limit)) << "still in state " << int(view->getState());
        return sawPicture;
    }

    std::unique_ptr<nimbarra::service::Service> m_service;
};

TEST_F(VideoStream, PlaysAServedTrailerToItsEnd)
{
    view->setURL(url("trailer-1001"));
    view->play();
    frames(120);
    EXPECT_EQ(shownTrailerFrame(), int(std::floor(120 * double(kFrame) * 25)));
    EXPECT_DOUBLE_EQ(view->getDuration(), 4.0);
    frames(125);
    int end = 0;
    for (double played = 0; played < 4.0 - 1e-6; played += double(kFrame))
        ++end;
    EXPECT_EQ(events, (std::vector<std::string>{"playing@1", "completed@" + std::to_string(end)}));
}

TEST_F(VideoStream, AConnectionCutHalfWayPlaysWhatArrivedThenFails)
{
    Fault cut;
    cut.cut = true;
    m_service->setFault("trailer-1001.mp4", cut);
    LogCapture log;
    view->setURL(url("trailer-1001"));
    view->play();
    // Pictures before the cut show: the clip is played as it arrives, not
    // fetched whole first.
    EXPECT_TRUE(playUntilFailed());
    EXPECT_EQ(log.count("VideoView: cannot play " + url("trailer-1001") + ": "), 1u);
    EXPECT_TRUE(pixelIs(render(scene, 640, 360, kPoster), 320, 180, kPoster));
    EXPECT_EQ(events.front(), "playing@1");
    EXPECT_EQ(events.back().rfind("failed@", 0), 0u);
}

namespace {

struct AnswerCase {
    const char* name;
    Fault fault;
    const char* reason;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

Fault withStatus(int status)
{
    Fault fault;
    fault.status = status;
    return fault;
}

Fault garbage()
{
    Fault fault;
    fault.garbage = true;
    return fault;
}

}  // namespace

class AnswerThatIsNoClip : public VideoStream, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerThatIsNoClip, FailsAtOnceLeavingThePoster)
{
    m_service->setFault("trailer-1002.mp4", GetParam().fault);
    view->setURL(url("trailer-1002"));
    view->play();
    EXPECT_FALSE(playUntilFailed(30));
    EXPECT_NE(view->getError().find(GetParam().reason), std::string::npos) << view->getError();
    EXPECT_FALSE(view->hasDecoder());
}

INSTANTIATE_TEST_SUITE_P(Service, AnswerThatIsNoClip,
                         ::testing::Values(AnswerCase{"NotFound", withStatus(404), "no answer: Server returned 404"},
                                           AnswerCase{"ServerError", withStatus(500), "no answer: Server returned 5"},
                                           AnswerCase{"Garbage", garbage(), "not a video: Invalid data"}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(VideoStream, AServerThatNeverAnswersFailsAfterTheTimeout)
{
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    VideoView::setNetworkTimeout(0.5);
    LogCapture log;
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.port()) + "/video/trailer-1001.mp4?token=secret";
    view->setURL(address);
    view->play();
    EXPECT_FALSE(playUntilFailed(30));
    EXPECT_EQ(events, (std::vector<std::string>{"playing@1", "failed@1"}));
    EXPECT_NE(view->getError().find("no answer"), std::string::npos) << view->getError();
    ASSERT_EQ(log.count("VideoView: cannot play"), 1u);
    EXPECT_EQ(log.lines()[0].find("secret"), std::string::npos) << "a URL's query stays out of the log";
}
