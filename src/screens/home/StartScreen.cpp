/*
 * Runs the start as three independent conditions. init() sends the login and the configuration
 * request and starts the splash timer; call() passes each answer to its handler by tag. A handler
 * raises its flag once the answer's Result is 0, and update() checks the flags every frame through
 * start(), so the answers and the timer may finish in any order. The handlers also fill the
 * app-wide state: NetHander::userId and Globe::s_config.
 */
#include "screens/home/StartScreen.h"

#include "app/Globe.h"
#include "app/SaveData.h"
#include "app/VisibleRect.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "ui/ScreenManager.h"

#include "screens/home/HomePageScreen.h"

#include "stage/FontRegistry.h"
#include "stage/Log.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

namespace {

// The three QR-code pictures of the configuration and the keys each one has.
struct CodePicture {
    const char* member;
    // Pointer to the member of Config that this row fills, so one reader serves all the rows.
    Globe::RCodeInfo Globe::Config::*info;
    bool hasCodeUrl;
    bool hasQQQuanKey;
};

const CodePicture kCodePictures[] = {
    {"RCodePopImage", &Globe::Config::rCodePopImage, true, false},
    {"RCodeQQQunImage", &Globe::Config::rCodeQQQunImage, false, true},
    {"RCodeTaoBaoImage", &Globe::Config::rCodeTaoBaoImage, true, false},
};

// The info reference points into config, so the values land in the caller's configuration at once.
// CodeUrl and QQQuanKey are touched only for the rows that have them.
void readCodePicture(const Json::Value& object, const CodePicture& picture, Globe::Config& config)
{
    Globe::RCodeInfo& info = config.*picture.info;
    info.ImageId = JsonRead::getInt(object, "ImageId", 0);
    info.MD5 = JsonRead::getString(object, "MD5");
    info.Url = JsonRead::getString(object, "Url");
    if (picture.hasCodeUrl)
        info.CodeUrl = JsonRead::getString(object, "CodeUrl");
    if (picture.hasQQQuanKey)
        info.QQQuanKey = JsonRead::getString(object, "QQQuanKey");
}

}  // namespace

stage::RefPtr<StartScreen> StartScreen::create()
{
    stage::RefPtr<StartScreen> screen = stage::make<StartScreen>();
    return screen->init() ? screen : nullptr;
}

StartScreen::StartScreen() : Screen(START_SCREEN) {}

StartScreen::~StartScreen() { StartScreen::clear(); }

bool StartScreen::init()
{
    if (!Screen::init())
        return false;
    // Cleared before the requests go out, so that what start() sees belongs to this run.
    delayElapsed = false;
    loginAnswered = false;
    configAnswered = false;

    if (!SaveData::s_phoneNumber.empty())
        netHander->autoLogin(SaveData::s_phoneNumber, SaveData::s_password, 1);
    else
        netHander->autoLogin(NetHander::factUserId, "", 0);
    netHander->getConfig();

    // A splash picture that cannot be loaded is skipped; the timer and the requests do not depend
    // on it.
    if (stage::RefPtr<stage::Sprite> splash = stage::Sprite::create("public/a022_img_bg.jpg")) {
        splash->setPosition(VisibleRect::center());
        stage::Layer::addChild(splash.get());
    }
    // The timer only raises a flag. With both answers in after 0.5 s the switch still waits for 2
    // s; with the last answer at 3 s it happens in the first update after that.
    scheduleOnce([this](float) { delayElapsed = true; }, kSplashSeconds, "start");
    // The splash has time to spare: the fonts and the home page's pictures
    // are read meanwhile on other threads, so the home page is built
    // without waiting for them.
    stage::FontRegistry::getInstance().warmUp({Globe::FONTNAME});
    stage::TextureCache::getInstance().prefetch(HomePageScreen::firstPictures());
    return true;
}

void StartScreen::update(float dt)
{
    // start() comes last because it may hand over to another screen.
    Screen::update(dt);
    start();
}

void StartScreen::start()
{
    if (!delayElapsed || !loginAnswered || !configAnswered)
        return;
    // Lowering the flag makes the switch happen once: the timer does not raise it again, so
    // further updates stop at the check above.
    delayElapsed = false;
    ScreenManager::switchToChildScreen(this, HOME_PAGE_SCREEN);
}

void StartScreen::clear() { Screen::clear(); }

void StartScreen::back() {}

void StartScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    if (data.empty())
        return;
    if (tag == "AutoLogin.ashx")
        onLogin(data);
    else if (tag == "GetConfig.ashx")
        onConfig(data);
}

// Both handlers call this before raising their flag, so a failed answer does not count and start()
// stays blocked. An empty description, as for an unreadable answer, opens the dialog without a
// hint.
void StartScreen::failStart(const std::string& description)
{
    if (!description.empty())
        Globe::showHintText(description);
    openErrorHint(300);
}

void StartScreen::onLogin(const std::string& data)
{
    stage::log("login;;;;;;;;;;;%s", data.c_str());
    Json::Value answer;
    if (!JsonRead::parse(data, answer) || !answer.isObject()) {
        failStart("");
        return;
    }
    // Result and Code are judged apart: a nonzero Result stops the start, while Result 0 with a
    // nonzero Code drops the stored account and lets the start go on. A missing key counts as 0.
    const int result = JsonRead::getInt(answer, "Result", 0);
    const int code = JsonRead::getInt(answer, "Code", 0);
    const std::string description = JsonRead::getString(answer, "Description");
    if (result != 0) {
        failStart(description);
        return;
    }
    // Raised before Code is looked at, so a refused account does not hold the splash.
    loginAnswered = true;

    if (code != 0) {
        // The stored account is no longer valid: end its session, fall back
        // to the device's own account and say why.
        netHander->logout();
        SaveData::clearAccount();
        Globe::showHintText(description);
        return;
    }

    // "Data" is JSON text inside the JSON answer, hence the second parse. If it cannot be read,
    // the first-login mark keeps its value and the login still counts.
    Json::Value payload;
    if (JsonRead::parse(JsonRead::getString(answer, "Data"), payload))
        Globe::s_isTouristFirstLogin = JsonRead::getBool(payload, "isNewAccount", false);
    // The service names the logged-in user in "Description".
    NetHander::userId = description;
    Globe::umengLogin(NetHander::userId);
}

void StartScreen::onConfig(const std::string& data)
{
    stage::log("GetConfig;;;;;;;;;;;%s", data.c_str());
    Json::Value answer;
    if (!JsonRead::parse(data, answer) || !answer.isObject()) {
        failStart("");
        return;
    }
    const int result = JsonRead::getInt(answer, "Result", 0);
    const std::string description = JsonRead::getString(answer, "Description");
    if (result != 0) {
        failStart(description);
        return;
    }
    // Raised before the inner text is parsed: a configuration that cannot be read does not block
    // the start, and the app goes on with the values it has.
    configAnswered = true;

    // The configuration travels as JSON text in "Description"; what is
    // missing keeps its load-time value.
    Json::Value value;
    if (!JsonRead::parse(description, value) || !value.isObject())
        return;
    Globe::Config& config = Globe::s_config;
    config.loginBindPhone = JsonRead::getBool(value, "LoginBindPhone", config.loginBindPhone);
    config.isVideoPlay = JsonRead::getBool(value, "IsVideoPlay", config.isVideoPlay);
    config.isMenuVideoPlay = JsonRead::getBool(value, "IsMenuVideoPlay", config.isMenuVideoPlay);
    config.tvControlUrl = JsonRead::getString(value, "TVControlUrl", config.tvControlUrl);
    config.gaveDiamond = JsonRead::getInt(value, "GaveDiamond", config.gaveDiamond);
    config.loginGaveDiamond = JsonRead::getInt(value, "LoginGaveDiamond", config.loginGaveDiamond);
    config.qqQunText = JsonRead::getString(value, "QQQunText", config.qqQunText);
    for (const CodePicture& picture : kCodePictures)
        readCodePicture(JsonRead::get(value, picture.member), picture, config);
    // A notice that is missing or not an object leaves the current text alone.
    const Json::Value& notice = JsonRead::get(value, "UsersNotice");
    if (notice.isObject())
        config.usersNoticeText = JsonRead::getString(notice, "Text");
}
