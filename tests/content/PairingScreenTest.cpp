// The phone-gamepad pairing screen with the simulated host: what the QR code
// holds (read back by an independent decoder), the hint where no code could
// pair or none was made, the host's reply checked before it is shown, a new
// code on every visit, and Back to the home page.
#include "ContentFixture.h"

#include "host/QrReader.h"

#include "app/Globe.h"
#include "screens/content/VirtualGamePadScreen.h"
#include "screens/home/HomePageScreen.h"
#include "ui/ScreenManager.h"

#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/Sprite.h"
#include "stage/Texture.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/inotify.h>
#include <unistd.h>

using namespace contenttest;

namespace {

// One row of the table below: the two inputs, the address expected from them, and a name that
// becomes part of the test's name and so may hold only letters, digits and underscores.
struct AddressCase {
    const char* name;
    const char* url;
    const char* connection;
    const char* address;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside the
// struct. Without it a failing case would be printed as the raw bytes of its four pointers.
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class PairingAddress : public testing::TestWithParam<AddressCase> {};

}  // namespace

TEST_P(PairingAddress, JoinsTheConnectionStringToTheAddress)
{
    // The function is static and works on its two arguments, so these cases need neither a screen
    // nor a service.
    EXPECT_EQ(VirtualGamePadScreen::pairingAddress(GetParam().url, GetParam().connection), GetParam().address);
}

// The joining character depends on the address. "?" is added when it has no query, "&" when it has
// one, and nothing when it already ends in either of them: "pair?a=1&" with "device=1" gives
// "pair?a=1&device=1". When one part is empty the result is empty, which the screen takes as a
// sign not to ask for a code.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairingAddress,
    testing::Values(AddressCase{"Plain", "http://tv.test/pair", "device=1&session=2", "http://tv.test/pair?device=1&session=2"},
                    AddressCase{"WithAQuery", "http://tv.test/pair?channel=7", "device=1",
                                "http://tv.test/pair?channel=7&device=1"},
                    AddressCase{"EndingInTheMark", "http://tv.test/pair?", "device=1", "http://tv.test/pair?device=1"},
                    AddressCase{"EndingInAJoin", "http://tv.test/pair?a=1&", "device=1",
                                "http://tv.test/pair?a=1&device=1"},
                    AddressCase{"NoAddress", "", "device=1", ""}, AddressCase{"NoConnection", "http://tv.test/pair", "", ""}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Each test sets up the host or the configuration, opens the screen and looks at whether it has a
// code or a hint. The picture travels through a file: the screen names the path, the host writes
// there, and the tests decode that same file.
class PairingScreenTest : public ContentTest {
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        // The base set-up goes first, since the address is made from the origin of the service it
        // provides.
        Globe::s_config.tvControlUrl = service().origin() + "/tvcontrol/pair";
    }

    VirtualGamePadScreen* open() { return run<VirtualGamePadScreen>(VIRTUAL_GAME_PAD_SCREEN); }
    void configureHost(const std::string& text)
    {
        std::string error;
        // ASSERT_TRUE returns from the function it stands in, which is why this helper is void. A
        // failure here ends the helper and is recorded, but the calling test runs on.
        ASSERT_TRUE(host().loadConfigText(text, error)) << error;
    }
    // The "content" of the last QR request the host saw; "" when none.
    std::string askedContent() const
    {
        // Later requests overwrite earlier ones, so after two visits this is the content of the
        // second.
        std::string content;
        for (const SimulatedHost::Command& command : m_host->getCommands())
            if (command.order == "getQRCode") {
                // A command's info is JSON written as text inside the command, so it needs a parse
                // of its own.
                Json::Value info;
                Json::Reader().parse(command.info, info);
                content = info["content"].asString();
            }
        return content;
    }
    static std::string decodeShown()
    {
        const std::string decoded = qrreader::decode(VirtualGamePadScreen::picturePath());
        // A missing reader program gives a value of its own. Checking it first keeps a machine
        // without the tool from looking like a code that cannot be read.
        EXPECT_NE(decoded, qrreader::kNoReader) << "zbarimg comes with the setup's zbar-tools";
        return decoded;
    }
};

TEST_F(PairingScreenTest, TheCodeHoldsTheAddressAndTheConnectionStringAndDecodes)
{
    VirtualGamePadScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getCode(), nullptr);
    EXPECT_EQ(screen->getHint(), nullptr);
    EXPECT_EQ(screen->getCode()->getPosition(), stage::Vec2(500, 540));
    EXPECT_EQ(screen->getCode()->getLocalZOrder(), 10);
    EXPECT_EQ(screen->getCode()->getBoundingBox().size, stage::Size(450, 450));
    EXPECT_TRUE(screen->getCanTouchPoints().empty()) << "nothing on this screen takes the focus";

    const std::string content = askedContent();
    // rfind with a start of 0 can match only at the beginning, so this is a test of the prefix.
    // The session's value after it is left open because it differs from visit to visit.
    EXPECT_EQ(content.rfind(Globe::s_config.tvControlUrl + "?device=99999999111&session=", 0), 0u) << content;
    EXPECT_EQ(decodeShown(), content);
}

TEST_F(PairingScreenTest, TwoVisitsShowTwoCodes)
{
    VirtualGamePadScreen* first = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getCode(), nullptr);
    const std::string firstContent = decodeShown();
    // The reference keeps the first texture alive after its screen is gone. Were it freed, the
    // second texture could be given the same address, and comparing the pointers would prove
    // nothing.
    stage::RefPtr<stage::Texture> firstPicture = first->getCode()->getTexture();

    VirtualGamePadScreen* second = open();
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared. The first screen has been replaced and must not be read any
    // more.
    ASSERT_NE(second, first);
    ASSERT_NE(second->getCode(), nullptr);
    const std::string secondContent = decodeShown();
    EXPECT_NE(firstContent, secondContent);
    EXPECT_EQ(secondContent, askedContent());
    // What is on screen is the second file, not the first one kept somewhere.
    stage::Image shown;
    ASSERT_TRUE(shown.initWithImageFile(VirtualGamePadScreen::picturePath()));
    // Both visits use the same path, so a texture looked up by path alone would be the first
    // visit's. A different object whose width is that of the file as it is now rules this out.
    EXPECT_NE(second->getCode()->getTexture(), firstPicture.get());
    EXPECT_EQ(second->getCode()->getTexture()->getPixelsWide(), shown.getWidth());
}

TEST_F(PairingScreenTest, NoCodeThatCouldNotPair)
{
    // Without a connection string the joined address is empty, so the screen shows its hint and
    // does not trouble the host for a picture.
    configureHost(R"({"connectString": ""})");
    VirtualGamePadScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCode(), nullptr);
    ASSERT_NE(screen->getHint(), nullptr);
    EXPECT_EQ(screen->getHint()->getString(), "暂时无法连接手机手柄，\n请稍后再试。");
    EXPECT_FALSE(hostSaw("getQRCode"));

    // Now the connection string is good and the configured address is missing, so each half is
    // shown to be needed on its own.
    configureHost(R"({"connectString": "device=1"})");
    Globe::s_config.tvControlUrl.clear();
    screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCode(), nullptr);
    EXPECT_NE(screen->getHint(), nullptr);
    EXPECT_FALSE(hostSaw("getQRCode"));
}

TEST_F(PairingScreenTest, TheHostsReplyIsCheckedBeforeItIsShown)
{
    // A code is shown when the reply names the file asked for, by its path or its bare name, and
    // that file is really there. The order of the cases matters: the third leaves a picture at the
    // path, so the fourth would show that old one if the screen did not remove it before asking.
    const struct {
        const char* name;
        const char* config;
        bool shown;
    } cases[] = {
        {"no picture made", R"({"makeQrCode": false})", false},
        {"another file named", R"({"makeQrCode": true, "qrCodeReply": "/etc/hostname"})", false},
        {"the file asked for, by its name alone", R"({"qrCodeReply": "qrPop.png"})", true},
        {"named, but not made", R"({"makeQrCode": false, "qrCodeReply": "qrPop.png"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        configureHost(c.config);
        VirtualGamePadScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        // The two checks together require exactly one of code and hint on the screen, never both
        // and never neither.
        EXPECT_EQ(screen->getCode() != nullptr, c.shown);
        EXPECT_EQ(screen->getHint() != nullptr, !c.shown);
        if (!c.shown) {
            EXPECT_EQ(screen->getHint()->getString(), "二维码生成失败，\n请返回后重新进入。");
        }
    }
}

// A host that answers the QR request by writing `written` to the file asked
// for (a link to `linkTo` when set); every other command goes on to the
// simulated host.
class WritingHost : public HostBridge {
public:
    // next is borrowed, not owned, and has to outlive this object.
    WritingHost(HostBridge* next, std::string written, std::string linkTo = "")
        : next(next), written(std::move(written)), linkTo(std::move(linkTo)) {}
    // A message that does not parse is passed on as well, so its handling stays with the simulated
    // host. For a QR request the next host is never called, and the file holds exactly what the
    // test chose.
    std::string call(const std::string& message) override
    {
        Json::Value command;
        Json::Value info;
        if (!Json::Reader().parse(message, command) || command["order"] != "getQRCode")
            return next->call(message);
        Json::Reader().parse(command["info"].asString(), info);
        const std::string path = info["savePath"].asString();
        // The picture's folder may not exist yet, and neither a link nor a file can be made
        // without it.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // An empty linkTo chooses the plain file, even when there is nothing to write, as in the
        // case of the empty file. create_symlink throws if something is already at the path, so
        // the link case also relies on the screen having cleared it before asking.
        if (!linkTo.empty())
            std::filesystem::create_symlink(linkTo, path);
        else
            std::ofstream(path, std::ios::binary) << written;
        // The reply names the very path asked for, so it passes the check of the name and what
        // happens next depends on the file alone.
        return path;
    }

private:
    HostBridge* next;
    std::string written;
    std::string linkTo;
};

TEST_F(PairingScreenTest, AFileThatIsNoPlainPictureIsNotShown)
{
    // A real picture elsewhere, for the link to point at.
    const std::string elsewhere = m_writable->path() + "/elsewhere.png";
    ASSERT_TRUE(SimulatedHost::writeQrPicture("x", 450, 450, -1, elsewhere));
    // A picture far larger than any code, which would take its memory.
    const std::string huge = m_writable->path() + "/huge.png";
    ASSERT_TRUE(SimulatedHost::writeQrPicture("x", 3000, 3000, -1, huge));
    // The file is read whole and in binary, so that the host can write the same bytes to the path
    // the screen asks for.
    std::ifstream hugeFile(huge, std::ios::binary);
    const std::string hugeBytes((std::istreambuf_iterator<char>(hugeFile)), std::istreambuf_iterator<char>());
    stage::Image hugePicture;
    // The huge picture has to be a valid one, or the screen might turn it down as unreadable and
    // its size would never be tested. The width is measured too, since the bound is 2048 and the
    // file's real size is what counts.
    ASSERT_TRUE(hugePicture.initWithImageFile(huge));
    ASSERT_GT(hugePicture.getWidth(), 2048);
    const struct {
        const char* name;
        std::string written;
        std::string linkTo;
    } cases[] = {
        {"text", "not a picture", ""},
        {"an empty file", "", ""},
        {"a link to a picture", "", elsewhere},
        {"a picture past 2048 pixels", hugeBytes, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WritingHost writer(&host(), c.written, c.linkTo);
        // The scope puts this host in place for one round. It is declared after the writer and so
        // ends before it, which keeps the bridge from pointing at an object that is gone.
        HostBridge::Scope scope(&writer);
        VirtualGamePadScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCode(), nullptr);
        EXPECT_NE(screen->getHint(), nullptr);
    }
}

TEST_F(PairingScreenTest, WhatTheHostLeftAtThePictureIsRemovedWithoutBeingOpened)
{
    const std::string elsewhere = m_writable->path() + "/elsewhere.png";
    ASSERT_TRUE(SimulatedHost::writeQrPicture("x", 450, 450, -1, elsewhere));
    {
        // The inner block ends the scope before the second visit, so that visit is answered by the
        // simulated host, with the link still lying at the path.
        WritingHost writer(&host(), "", elsewhere);
        HostBridge::Scope scope(&writer);
        ASSERT_NE(open(), nullptr);
    }
    // The next visit finds the link where its picture goes.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is on the file the link points to, and an open through the link counts as an open
    // of that file. It starts after the first visit, so that whatever happened during that visit
    // is not reported.
    ASSERT_GE(::inotify_add_watch(watch, elsewhere.c_str(), IN_OPEN), 0);
    VirtualGamePadScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->getCode(), nullptr) << "a code of its own";
    char events[4096];
    // The descriptor does not block, so with no event waiting the read fails at once with -1. A
    // single open would give a positive length.
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the file the link named was opened";
    ::close(watch);
}

TEST_F(PairingScreenTest, BackGoesToTheHomePageWhateverOpenedIt)
{
    // This map remembers which screen another was opened from. It is set to the messages here to
    // show that Back on the pairing screen does not follow it.
    ScreenManager::s_saveScreenMap[VIRTUAL_GAME_PAD_SCREEN] = MESSAGE_SCREEN;
    VirtualGamePadScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    pressKey(stage::KeyCode::Back);
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}
