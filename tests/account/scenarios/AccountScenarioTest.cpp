// The account screens as a user meets them: nimbarra-sim runs headless in
// fast mode under a script, against a service started here whose seeded
// accounts are logged in before the run, and its trace, log and screenshots
// show what happened.
#include "ScenarioService.h"
#include "SimRun.h"
#include "TraceReader.h"

#include "stage/Image.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDemoPhone = "13700137000";
constexpr const char* kEmptyPhone = "13700137001";

std::string keys(const std::string& names) { return SimRun::keys(names); }

std::string repeated(const std::string& name, int times)
{
    std::string names;
    for (int i = 0; i < times; ++i)
        names += name + " ";
    return keys(names);
}

// The home page at rest, the focus on tab 1's label.
const char* const kHomeAtRest = "until screen 1 10\nuntil idle 5\nwait 0.5\n";
// From tab 1's label: up to the message line, the icon and the diamond to its right.
const std::string kToDiamonds = keys("up right right ok");

// A picture of the built pack.
stage::Image packPicture(const std::string& name)
{
    stage::Image image;
    image.initWithImageFile(std::string(NIMBARRA_RESOURCE_DIR) + "/screens/" + name);
    return image;
}

// The share of the picture's opaque pixels that a screenshot shows unchanged
// with the picture centred at `centre` (design coordinates, y up).
double shownShare(const std::string& screenshot, const stage::Image& picture, int centreX, int centreY)
{
    stage::Image shot;
    if (!shot.initWithImageFile(screenshot) || picture.isEmpty())
        return 0;
    const int left = centreX - picture.getWidth() / 2;
    const int top = (shot.getHeight() - centreY) - picture.getHeight() / 2;
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < picture.getHeight(); y += 3) {
        for (int x = 0; x < picture.getWidth(); x += 3) {
            const stage::Color4B p = picture.getPixel(x, y);
            if (p.a != 255)
                continue;
            ++opaque;
            const stage::Color4B s = shot.getPixel(left + x, top + y);
            same += std::abs(p.r - s.r) <= 3 && std::abs(p.g - s.g) <= 3 && std::abs(p.b - s.b) <= 3;
        }
    }
    return opaque ? double(same) / opaque : 0;
}

// The share of the pixels in `rect` (x, y, width, height; design
// coordinates, y up) that differ between two screenshots.
double changedShare(const std::string& before, const std::string& after, const std::vector<int>& rect)
{
    stage::Image a;
    stage::Image b;
    if (rect.size() != 4 || !a.initWithImageFile(before) || !b.initWithImageFile(after))
        return 0;
    int seen = 0;
    int changed = 0;
    const int top = a.getHeight() - (rect[1] + rect[3]);
    for (int y = top; y < top + rect[3]; y += 2) {
        for (int x = rect[0]; x < rect[0] + rect[2]; x += 2) {
            const stage::Color4B p = a.getPixel(x, y);
            const stage::Color4B q = b.getPixel(x, y);
            ++seen;
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
        }
    }
    return seen ? double(changed) / seen : 0;
}

bool contains(const std::vector<std::string>& texts, const std::string& wanted)
{
    for (const std::string& text : texts)
        if (text.find(wanted) != std::string::npos)
            return true;
    return false;
}

// The addresses of the catalogue's GPU servers, in order.
std::vector<std::string> catalogueServers()
{
    std::ifstream file(std::string(NIMBARRA_SOURCE_DIR) + "/service/catalogue.json");
    Json::Value catalogue;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::vector<std::string> out;
    if (!Json::parseFromStream(builder, file, &catalogue, &errors))
        return out;
    for (const Json::Value& server : catalogue["GPUServers"])
        out.push_back(server["Url"].asString());
    return out;
}

class AccountScenario : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(m_service.start(), 0); }

    // Runs `script` with `phone` logged in beforehand (empty: as the device's tourist).
    int runAs(const std::string& phone, const std::string& script)
    {
        if (!phone.empty()) {
            const std::string token = m_service.makePhoneAccount(phone);
            EXPECT_FALSE(token.empty()) << phone;
            ScenarioService::storeAccount(m_run.path("data"), phone, token);
        }
        m_run.writeFile("host.json", m_service.hostConfig());
        return m_run.runScript(script,
                               {"--host-config", m_run.path("host.json"), "--screenshot-dir", m_run.path("shots")});
    }

    ScenarioService m_service;
    SimRun m_run;
};

}  // namespace

TEST_F(AccountScenario, RecordsProfileAndTheHiddenServerChoice)
{
    const std::string script =
        std::string(kHomeAtRest) + "step the diamond records\n" + kToDiamonds +
        "until screen 23 5\nuntil idle 5\nwait 0.5\n" + keys("down down down") + "wait 0.8\nkey back\n" + kHomeAtRest +
        // Back on the diamond balance; the icon lies left of it.
        "step the profile\n" + keys("left ok") + "until screen 19 5\nuntil idle 5\nwait 0.5\n" + keys("down") +
        "wait 0.8\n" + keys("up") + "wait 0.8\n" +
        // Nine quick presses, a pause, one more: no ten.
        "step nine and a pause\n" + repeated("ok", 9) + "wait 2.5\n" + keys("ok") + "wait 1\n" +
        // Nine more make ten within the time.
        "step ten\n" + repeated("ok", 9) + "until screen 30 5\nuntil idle 5\nwait 0.5\n" +
        // Pin the first, then the one below it, remove that pin, pin it again.
        keys("ok down ok ok ok") + "wait 0.3\nkey back\nuntil screen 19 5\nuntil idle 5\nwait 0.5\n" +
        "step the pin again\n" + repeated("ok", 10) +
        "until screen 30 5\nuntil idle 5\nwait 0.5\nkey back\nuntil screen 19 5\nwait 0.5\n";
    ASSERT_EQ(runAs(kDemoPhone, script), 0) << m_run.err() << m_run.out();
    const TraceReader trace(m_run);

    // The diamond records: the first card of the list takes the focus at the
    // top of the list (y 880 on the screen), 60 below it for the month heading.
    const float card = float(packPicture("FeedBackScreen/a020_img_2.png").getHeight());
    ASSERT_GT(card, 0);
    const int diamonds = trace.screen(23);
    ASSERT_GE(diamonds, 0);
    ASSERT_GE(m_run.find("request", "tag", "GetUserDiamondData.ashx"), 0);
    const int diamondsLeft = trace.screen(1, diamonds);
    const std::vector<Json::Value> diamondFocus = trace.focusOn(23, diamonds, diamondsLeft);
    ASSERT_FALSE(diamondFocus.empty());
    EXPECT_EQ(SimRun::rectOf(diamondFocus.front()), (std::vector<int>{260, int(880 - 60 - card), 1400, int(card)}));
    // Three downs: the fourth card, which the list brought up as it scrolled.
    std::vector<std::vector<int>> cards;
    for (const Json::Value& event : diamondFocus) {
        const std::vector<int> rect = SimRun::rectOf(event);
        EXPECT_EQ(rect[2], 1400);
        EXPECT_EQ(rect[3], int(card));
        if (cards.empty() || cards.back()[1] != rect[1])
            cards.push_back(rect);
    }
    EXPECT_GT(cards.back()[1], cards[cards.size() / 2][1]) << "the focused card moved up with the list";

    // The profile: the account card focused at (960, -190) in the list; down
    // reaches the first membership record, 340 + 60 below the list's top.
    const int profile = trace.screen(19);
    ASSERT_GT(profile, diamondsLeft);
    const std::vector<Json::Value> profileFocus = trace.focusOn(19, profile);
    ASSERT_GE(profileFocus.size(), 2u);
    const std::vector<int> accountCard = {260, 540, 1400, 300};
    EXPECT_EQ(SimRun::rectOf(profileFocus[0]), accountCard);
    EXPECT_EQ(SimRun::rectOf(profileFocus[1]), (std::vector<int>{260, int(880 - 400 - card), 1400, int(card)}));

    // Ten presses, not nine and a pause and one.
    const std::vector<int> oks = trace.acceptedKeys("ok", profile);
    ASSERT_GE(oks.size(), 20u);
    const int choice = trace.screen(30, profile);
    ASSERT_GT(choice, oks[18]) << "no server choice before the tenth quick press";
    EXPECT_LT(choice, oks[20]);

    // On it: OK pins, OK on another moves the pin, OK on the pinned one removes it.
    const std::vector<std::string> servers = catalogueServers();
    ASSERT_GT(servers.size(), 6u);
    std::vector<std::string> pins;
    for (const Json::Value& event : m_run.events("host")) {
        if (event["order"] == "setForceGS")
            pins.push_back(event["info"].asString());
    }
    EXPECT_EQ(pins, (std::vector<std::string>{servers[0], servers[3], "", servers[3]}));
    EXPECT_NE(m_run.log().find("simhost: the next games stream from " + servers[3]), std::string::npos);
    EXPECT_NE(m_run.log().find("simhost: the streaming server is chosen by the service again"), std::string::npos);
    // The first server of a visit without a pin takes the focus...
    ASSERT_FALSE(trace.focusOn(30, choice).empty());
    EXPECT_EQ(SimRun::rectOf(trace.focusOn(30, choice).front()), (std::vector<int>{189, 675, 476, 290}));
    // ...and the next visit opens on the pinned one, below it.
    const int again = trace.screen(30, choice + 1);
    ASSERT_GT(again, choice);
    ASSERT_FALSE(trace.focusOn(30, again).empty());
    EXPECT_EQ(SimRun::rectOf(trace.focusOn(30, again).front()), (std::vector<int>{189, 335, 476, 290}));
    // Back from it finds the account card focused again.
    const int back = trace.screen(19, again);
    ASSERT_GT(back, again);
    ASSERT_FALSE(trace.focusOn(19, back).empty());
    EXPECT_EQ(SimRun::rectOf(trace.focusOn(19, back).front()), accountCard);
}

TEST_F(AccountScenario, EmptyListsThenANameAndAPictureSaved)
{
    // The letter keyboard: digits on the left, then a-g, h-n, o-u, v-z in
    // rows, with "done" at the right end of the two lower rows and "delete"
    // above it. It opens on "done".
    const std::string typeAdmin = keys("left up up left left left left left left ok") +    // a
                                  keys("right right right ok") +                           // d
                                  keys("down right right ok") +                            // m
                                  keys("left left left left ok") +                         // i
                                  keys("right right right right right ok") +               // n
                                  keys("down right ok");                                   // done
    const std::string typeTom = keys("up") + repeated("ok", 5) +                           // delete it all
                                keys("left down left ok") +                                // t
                                keys("left left left left left ok") +                      // o
                                keys("up right right right right right ok") +              // m
                                "key 8\nwait 0.2\nkey 8\n" + keys("down right right ok");  // 88, done
    const std::string script = std::string(kHomeAtRest) + "step empty diamond records\n" + kToDiamonds +
                               "until screen 23 5\nuntil idle 5\nwait 0.5\nscreenshot diamonds.png\nkey back\n" +
                               kHomeAtRest + "step empty membership records\n" + keys("left ok") +
                               "until screen 19 5\nuntil idle 5\nwait 0.5\nscreenshot profile.png\nkey back\n" +
                               kHomeAtRest +
                               // Down from the icon is tab 1, tab 0 the personal centre: play history,
                               // favourites, store and the nickname entry in its first column.
                               "step the nickname form\n" + keys("down left") + "wait 0.8\nuntil idle 5\n" +
                               keys("down down down down ok") + "until screen 2 5\nuntil idle 5\nwait 0.5\n" +
                               // Confirm with nothing typed.
                               keys("down ok") + "wait 0.5\n" + "step a name the service refuses\n" + keys("up ok") +
                               "until dialog 12 3\nwait 0.5\n" + typeAdmin + "wait 0.8\n" + keys("down ok") +
                               "wait 1\n" + "step a name saved\n" + keys("up ok") + "until dialog 12 3\nwait 0.5\n" +
                               typeTom + "wait 0.8\n" + keys("down ok") + kHomeAtRest +
                               "texts\nscreenshot named.png\n" +
                               // Back on the nickname entry: the picture entry ends the row above.
                               // The grid opens on picture 1, the account's own; the one right of
                               // it is saved, so that the new picture can be told from the old.
                               "step a picture saved\n" + keys("up right right right right ok") +
                               "until screen 3 5\nuntil idle 5\nwait 0.5\n" + keys("right ok") + kHomeAtRest +
                               "screenshot pictured.png\n" +
                               // The account card lies above the picture entry.
                               "step the profile after the saves\n" + keys("up ok") +
                               "until screen 19 5\nuntil idle 5\nwait 0.5\ntexts\nscreenshot profile-saved.png\n" +
                               "key back\n" + kHomeAtRest;
    ASSERT_EQ(runAs(kEmptyPhone, script), 0) << m_run.err() << m_run.out();
    const TraceReader trace(m_run);

    // The empty lists show their pictures where the lists would be.
    EXPECT_GT(shownShare(m_run.path("shots/diamonds.png"), packPicture("public/a030_img_default.png"), 960, 540), 0.95);
    EXPECT_GT(shownShare(m_run.path("shots/profile.png"), packPicture("public/a020_img_default.png"), 960, 273), 0.95);
    const int diamonds = trace.screen(23);
    ASSERT_GE(diamonds, 0);
    EXPECT_TRUE(trace.focusOn(23, diamonds, trace.screen(1, diamonds)).empty()) << "nothing to focus";

    // The nickname: an empty one refused at once, one refused by the service,
    // then one saved, each with its toast; the keyboard typed them.
    const int form = trace.screen(2);
    ASSERT_GE(form, 0);
    EXPECT_EQ(trace.requestValues("SaveNickName.ashx", "NickName"), (std::vector<std::string>{"admin", "tom88"}));
    const std::vector<std::string> shown = trace.toasts();
    for (const char* toast : {"昵称不能为空！", "该昵称不可使用", "修改昵称成功！", "修改头像成功！"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), toast), shown.end()) << toast;
    int keyboards = 0;
    for (const Json::Value& event : m_run.events("dialog"))
        keyboards += event["id"] == 12 && event["open"].asBool();
    EXPECT_EQ(keyboards, 2);
    // Saved, the form goes back and the home page asks for the account again.
    const int saved = m_run.find("toast", "text", "修改昵称成功！");
    const int home = trace.screen(1, saved);
    ASSERT_GT(home, saved);
    EXPECT_GT(m_run.find("request", "tag", "GetUserData.ashx", saved), saved);
    int named = -1;
    EXPECT_TRUE(contains(trace.texts(home, &named), "tom88")) << "the personal centre's card shows the new name";
    EXPECT_EQ(trace.at(named)["screen"], 1);

    // The picture grid opens on picture 1, at (710, 705); OK saves it. (A
    // pressed rectangle's origin is cut to whole units: 628.5 is 628.)
    const int grid = trace.screen(3);
    ASSERT_GT(grid, home);
    ASSERT_FALSE(trace.focusOn(3, grid).empty());
    EXPECT_EQ(SimRun::rectOf(trace.focusOn(3, grid).front()), (std::vector<int>{628, 623, 163, 163}));
    EXPECT_EQ(trace.requestValues("SaveUserIcon.ashx", "OrderId"), std::vector<std::string>{"2"});
    const int pictureSaved = m_run.find("toast", "text", "修改头像成功！");
    EXPECT_GT(trace.screen(1, pictureSaved), pictureSaved);
    EXPECT_GT(m_run.find("request", "tag", "GetUserData.ashx", pictureSaved), pictureSaved);

    // The new picture on the top bar (the icon item, where the focus passed
    // on the way to the diamonds) and on the profile screen's card (its
    // picture centred at (172, 152) on the card at (260, 540)), the name too.
    const int topBarIcon = trace.find("focus", "flag", "icon");
    ASSERT_GE(topBarIcon, 0);
    EXPECT_GT(changedShare(m_run.path("shots/named.png"), m_run.path("shots/pictured.png"),
                           SimRun::rectOf(trace.at(topBarIcon))),
              0.2)
        << "the top bar's picture";
    EXPECT_GT(changedShare(m_run.path("shots/profile.png"), m_run.path("shots/profile-saved.png"),
                           {332, 592, 200, 200}),
              0.4)
        << "the account card's picture";
    int profileTexts = -1;
    EXPECT_TRUE(contains(trace.texts(trace.screen(19, pictureSaved), &profileTexts), "tom88"));
    EXPECT_EQ(trace.at(profileTexts)["screen"], 19);
}

TEST_F(AccountScenario, ATouristIsAskedToLogInInsteadOfEditingTheProfile)
{
    const std::string script =
        std::string("until screen 1 10\n") + SimRun::kDismissTouristOffer + "until idle 5\nwait 0.5\n" +
        keys("left") + "wait 0.8\nuntil idle 5\n" + keys("down down down down ok") + "until dialog 8 3\nwait 0.3\n";
    ASSERT_EQ(runAs("", script), 0) << m_run.err() << m_run.out();
    const TraceReader trace(m_run);
    const int toast = m_run.find("toast", "text", "请登录账号！");
    ASSERT_GE(toast, 0);
    EXPECT_GE(m_run.find("dialog", "id", 8, toast), 0);
    EXPECT_EQ(trace.screen(2), -1);
}
