/*
 * Shows one game and carries out its buttons. init() builds the widgets with empty texts and
 * requests the details of s_gameId, which the opener has to set first; onDetails() fills the texts
 * and unlocks update(), which acts on presses. A launch runs from startGame() through the token
 * answer and onToken() to the host, and ends with the host's return, a failure or a timeout. Two
 * gates keep a second token or favorite request from going out while the first is pending.
 */
#include "screens/launch/GameDetailsScreen.h"

#include "app/Globe.h"
#include "app/Texts.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"
#include "net/ParseTools.h"
#include "screens/content/StrategyDetailsScreen.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/LoginScreen.h"
#include "ui/MySprite.h"
#include "ui/MyVideoPlayer.h"
#include "ui/ScreenManager.h"
#include "ui/ServiceAnswer.h"
#include "utils/StringUtil.h"

#include "stage/Label.h"
#include "stage/Log.h"
#include "stage/RepeatForever.h"
#include "stage/Rotate.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

#include <json/json.h>

std::string GameDetailsScreen::s_gameId;
// Comes from the details answer, and is what startGame() reports and onToken() hands to the host.
std::string GameDetailsScreen::s_cloudGameId;

namespace {

constexpr float kButtonY = 181;
constexpr int kButtonZOrder = 5;
// The spinner lies above the buttons, and the login dialog above both.
constexpr int kSpinnerZOrder = 150;
constexpr int kLoginZOrder = 300;
const char* const kCollectPicture = "GameDetailsScreen/a007_btn_04.png";
const char* const kCollectedPicture = "GameDetailsScreen/a007_btn_04_r.png";
const char* const kStartGameLockKey = "changeEnabeld";
// Names the pending launch timeout, so that it can be cancelled when the host returns or a new
// launch begins.
const char* const kLaunchWaitKey = "launchWait";

const char* const kDetailsTag = "GetGameDetails.ashx";
const char* const kFavoriteTag = "SetGameFavoriteStatus.ashx";
const char* const kTokenTag = "GetGameToken.ashx";
const char* const kUserDataTag = "GetUserData.ashx";

// Service descriptions are passed in as they come; an empty one shows nothing.
void toast(const std::string& text)
{
    if (!text.empty())
        Globe::showHintText(text);
}

// Makes a label without text, to be filled later. The result may be null, so callers check it
// before use.
stage::RefPtr<stage::Label> makeLabel(float size, const stage::Size& box, const stage::Vec2& anchor,
                                      const stage::Vec2& position, stage::TextVAlignment vertical)
{
    stage::RefPtr<stage::Label> label =
        stage::Label::createWithTTF("", Globe::FONTNAME, size, box, stage::TextHAlignment::Left, vertical);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
    }
    return label;
}

}  // namespace

GameDetailsScreen::GameDetailsScreen() : BaseScreen(GAME_DETAILS_SCREEN) {}

GameDetailsScreen::~GameDetailsScreen() { clear(); }

bool GameDetailsScreen::init()
{
    if (!BaseScreen::init())
        return false;
    addTilteName(Texts::display(TextId::GameDetails), stage::Color4B(38, 198, 253, 255), 255);
    addBackSprite();

    isFavorite = false;
    // An open gate (true) means that no request of its kind is pending.
    favoriteGate = true;
    launchGate = true;
    detailsLoaded = false;
    // onDetails() writes to the labels created further down, so it relies on the answer arriving
    // after init() has finished.
    netHander->getGameDetails(s_gameId);

    startButton = addButton("startGame", "GameDetailsScreen/a007_btn_01.png", 398);
    addButton("buyDiamond", "GameDetailsScreen/a007_btn_02.png", 751);
    addButton("buyGamePad", "GameDetailsScreen/a007_btn_03.png", 970);
    collectButton = addButton("collect", kCollectPicture, 1162);
    const char* guides[] = {"GameDetailsScreen/a007_btn_05.png", "GameDetailsScreen/a007_btn_06.png",
                            "GameDetailsScreen/a007_btn_07.png"};
    // The guides stand at x = 1328, 1494 and 1660 and carry the ids 1, 2 and 3, which a press
    // passes on as the strategy id.
    for (int i = 0; i < 3; ++i) {
        if (MySprite* guide = addButton("strategy", guides[i], 1328 + 166 * float(i)))
            guide->setCommonId(i + 1);
    }
    // The start button takes the default focus, and update() uses it without a null check, so the
    // screen cannot do without it. The other buttons may be missing.
    if (!startButton)
        return false;
    startButton->setDefaultFocus(true, this);

    stage::RefPtr<stage::Sprite> panel = stage::Sprite::create("GameDetailsScreen/a007_bg_intro.png");
    // The labels need a parent even when the panel's picture cannot be loaded, so an empty sprite
    // stands in.
    if (!panel)
        panel = stage::Sprite::create();
    if (!panel)
        return false;
    panel->setPosition(1494, 577);
    addChild(panel.get());
    introPanel = panel.get();
    stage::RefPtr<stage::Label> type =
        makeLabel(26, stage::Size(390, 26), stage::Vec2(0, 0.5f), stage::Vec2(41, 480), stage::TextVAlignment::Center);
    stage::RefPtr<stage::Label> introduce =
        makeLabel(26, stage::Size(390, 350), stage::Vec2(0, 1), stage::Vec2(41, 441), stage::TextVAlignment::Top);
    stage::RefPtr<stage::Label> price =
        makeLabel(25, stage::Size(), stage::Vec2(0, 0.5f), stage::Vec2(97, 37), stage::TextVAlignment::Center);
    // onDetails() writes to these three without null checks, so init() fails if one is missing.
    if (!type || !introduce || !price)
        return false;
    introduce->setLineHeight(35);
    introPanel->addChild(type.get());
    introPanel->addChild(introduce.get());
    introPanel->addChild(price.get());
    typeLabel = type.get();
    introduceLabel = introduce.get();
    priceLabel = price.get();

    stage::RefPtr<stage::Sprite> waiting = stage::Sprite::create("GameDetailsScreen/a007_img_loading.png");
    // The launch code shows and hides the spinner without null checks; an empty sprite keeps that
    // valid when the picture is missing.
    if (!waiting)
        waiting = stage::Sprite::create();
    if (!waiting)
        return false;
    waiting->setPosition(960, 200);
    waiting->setVisible(false);
    addChild(waiting.get(), kSpinnerZOrder);
    spinner = waiting.get();
    // The wheel is optional decoration. As the spinner's child it is shown and hidden along with
    // it, and it makes one turn every two seconds.
    if (stage::RefPtr<stage::Sprite> wheel = stage::Sprite::create("GameDetailsScreen/a007_loading.png")) {
        wheel->setPosition(357, spinner->getContentSize().height / 2);
        wheel->runAction(stage::RepeatForever::create(stage::Rotate::by(2.0f, 360).get()).get());
        spinner->addChild(wheel.get());
    }
    return true;
}

// Returns a plain pointer to a button held by the scene graph, or null when none could be made.
// The flag is what update() tells the buttons apart by.
MySprite* GameDetailsScreen::addButton(const std::string& flag, const std::string& picture, float x)
{
    // Without its picture a button still has to be there to be pressed.
    stage::RefPtr<MySprite> button = MySprite::createOrBlank(picture, stage::Size(150, 100));
    if (!button)
        return nullptr;
    button->setFlag(flag);
    button->setPosition(x, kButtonY);
    addChild(button.get(), kButtonZOrder);
    return button.get();
}

void GameDetailsScreen::update(float dt)
{
    // A failed details request leaves the screen inert; Back still works.
    if (!detailsLoaded)
        return;
    // A press may replace the scene and with it this screen.
    stage::RefPtr<GameDetailsScreen> self(this);
    if (videoPlayer)
        videoPlayer->update(dt);
    Screen::update(dt);

    // Reads and clears the signal in one step, so one return is handled once and a signal raised
    // in between is not lost. The launch gate needs no reset here, because onToken() has already
    // opened it.
    if (s_isCancelWait.exchange(false)) {
        // The host is back from the game: ready again, with a fresh balance.
        unschedule(kLaunchWaitKey);
        spinner->setVisible(false);
        setKeyboardEnabled(true);
        netHander->getGameUserData();
    }

    for (MyButton* button : canTouchPoints) {
        if (!button->isPress())
            continue;
        // A copy, so the comparisons below do not depend on the button while a handler changes the
        // scene.
        const std::string flag = button->getFlag();
        if (flag == "buyDiamond") {
            openChild(STORE_SCREEN, "the store");
        } else if (flag == "buyGamePad") {
            openChild(BUY_GAME_PAD_SCREEN, "the gamepad shop");
        } else if (flag == "startGame") {
            startGame();
            // The lock follows every press, also one that ended at the login dialog or the balance
            // check, where the launch gate was never closed. It limits how fast presses repeat;
            // the gate limits requests.
            startButton->changeEnabeld(false);
            scheduleOnce([this](float) { startButton->changeEnabeld(true); }, kStartGameLockSeconds,
                         kStartGameLockKey);
        } else if (flag == "strategy") {
            // The guide screen takes its input from these statics, so they are set before it is
            // opened.
            StrategyDetailsScreen::s_gameId = s_gameId;
            StrategyDetailsScreen::s_strategyId = button->getCommonId();
            openChild(STRATEGY_DETAILS_SCREEN, "the guides");
        } else if (flag == "collect") {
            collect();
        } else if (flag == "VideoPlayer") {
            if (videoPlayer)
                videoPlayer->playVideo();
        }
        // One press a frame: a handler may have added a dialog or replaced the scene, so the loop
        // must not go on over the buttons.
        return;
    }
}

void GameDetailsScreen::openChild(SCREEN_ID id, const char* what)
{
    // A screen this build does not make yet: a press only says so.
    if (!ScreenManager::switchToChildScreen(this, id))
        stage::log("GameDetailsScreen: %s (screen %d) is not available yet", what, int(id));
}

// The checks run in order: a tourist gets the login dialog, then an account without diamonds is
// turned away (0 is refused, 1 passes). Both return before the gate closes, so nothing has to be
// undone.
void GameDetailsScreen::startGame()
{
    if (Globe::isTourist()) {
        toast(Texts::display(TextId::PleaseLogin));
        if (stage::RefPtr<LoginScreen> login = LoginScreen::create())
            addScreen(login.get(), kLoginZOrder);
        return;
    }
    // A balance below zero (the last start took more than was left) is no
    // balance either.
    if (HomePageScreen::s_userData.diamond <= 0) {
        toast(Texts::display(TextId::NotEnoughDiamonds));
        return;
    }
    // Reported ahead of the gate, so a press during a pending token request is counted too,
    // although it sends no second request.
    Json::Value event(Json::objectValue);
    event[Texts::display(TextId::EventKeyAccount)] = NetHander::userId;
    event[Texts::display(TextId::EventKeyGameId)] = s_cloudGameId;
    Json::FastWriter writer;
    Globe::umengEvent("startGameButtonDown", writer.write(event));

    if (!launchGate)
        return;
    // Gate, keys and spinner change together before the request goes out; endLaunch() puts all
    // three back when the launch fails.
    launchGate = false;
    setKeyboardEnabled(false);
    spinner->setVisible(true);
    netHander->getGameToken();
}

void GameDetailsScreen::collect()
{
    if (!favoriteGate)
        return;
    // One request at a time matters here because onFavorite() flips the local state instead of
    // reading the new one from the answer.
    favoriteGate = false;
    netHander->setGameFavoriteStatus(s_gameId);
}

void GameDetailsScreen::back() { ScreenManager::backToPreviousScreen(this); }

void GameDetailsScreen::clear() { Screen::clear(); }

void GameDetailsScreen::setVideoVisible(bool visible)
{
    if (videoPlayer)
        videoPlayer->setVideoVisible(visible);
}

// Handles an answer in stages: the base class first, then the outer envelope, then its success
// mark, and last the handler for the tag. The envelope's data is JSON text of its own, which the
// handlers parse again.
void GameDetailsScreen::call(const std::string& data, const std::string& tag)
{
    Screen::call(data, tag);
    // The network-error dialog has taken over the screen.
    if (data.empty())
        return;
    const bool isToken = tag == kTokenTag;
    const bool isFavoriteAnswer = tag == kFavoriteTag;
    // Every answer opens its gate, also one that cannot be read: otherwise
    // the button would never work again.
    if (isFavoriteAnswer)
        favoriteGate = true;
    stage::RefPtr<InterFaceObject> envelope = ParseTools::parseInterFaceObject(data);
    if (!envelope) {
        if (tag == kDetailsTag) {
            // Without its details the screen has nothing to show: a failed request.
            ServiceAnswer::pageUnreadable(this, tag);
            return;
        }
        if (isToken)
            endLaunch();
        // The user pressed for this answer: silence would leave them waiting.
        if (isToken || isFavoriteAnswer)
            ServiceAnswer::showUnreadable();
        return;
    }
    // A refused token request also has to give back the keys and hide the spinner. A refused
    // details request only shows its text: detailsLoaded stays false, so update() keeps returning
    // early.
    if (!envelope->isSuccess()) {
        if (isToken)
            endLaunch();
        toast(envelope->description);
        return;
    }
    if (tag == kDetailsTag) {
        onDetails(envelope->data);
    } else if (isToken) {
        onToken(envelope->data);
    } else if (isFavoriteAnswer) {
        // Gets the description rather than the data, because the text for the user is all that is
        // taken from this answer.
        onFavorite(envelope->description);
    } else if (tag == kUserDataTag) {
        Json::Value payload;
        // The current balance is the fallback, so an answer without "Diamond" leaves it unchanged.
        if (JsonRead::parse(envelope->data, payload))
            HomePageScreen::s_userData.diamond =
                JsonRead::getInt(payload, "Diamond", HomePageScreen::s_userData.diamond);
    }
}

void GameDetailsScreen::onDetails(const std::string& data)
{
    Json::Value payload;
    if (!JsonRead::parse(data, payload)) {
        ServiceAnswer::pageUnreadable(this, kDetailsTag);
        return;
    }
    // Set only after the payload has parsed, since it lets update() act on presses, and starting a
    // game needs the cloud id read below.
    detailsLoaded = true;
    const std::string name = JsonRead::getString(payload, "GameName");
    s_cloudGameId = JsonRead::getString(payload, "CloudGameId");
    const std::string introduce = JsonRead::getString(payload, "GameIntroduce");
    const std::string type = JsonRead::getString(payload, "GameType");
    const int price = JsonRead::getInt(payload, "ConsumeDiamondNum");
    isFavorite = JsonRead::getBool(payload, "IsFavorite");

    showName(name);
    typeLabel->setString(Texts::display(TextId::GameTypePrefix) + type);
    introduceLabel->setString(introduce);
    // The texts are GBK here, and the digits are the same bytes in GBK as in ASCII, so the line is
    // joined first and converted to UTF-8 once.
    priceLabel->setString(StringUtil::GBKToUTF(Texts::gbk(TextId::DiamondCostPrefix) + std::to_string(price) +
                                               Texts::gbk(TextId::DiamondsPerMinute)));
    // The button was made with the not-collected picture, so only a favorite needs a change.
    if (isFavorite)
        showFavorite();

    // The video is optional: without one, or without a player, the method ends here with the texts
    // already in place. The parser takes text, so the object is written out again first.
    stage::RefPtr<VideoObject> video =
        ParseTools::parseVideoObject(JsonRead::toStyledString(JsonRead::get(payload, "Video")));
    if (!video)
        return;
    stage::RefPtr<MyVideoPlayer> player = MyVideoPlayer::create("public/laoding.png");
    if (!player)
        return;
    player->setPosition(700, 577);
    // The poster is stored under its image id, so id 42 ends in "/42". Without a poster the player
    // keeps its loading picture.
    if (ImageObject* poster = video->image.get()) {
        player->setLoadImageSize(stage::Size(float(poster->width), float(poster->height)));
        player->setMd5(poster->md5);
        player->getImageFromUrl(poster->url,
                                Globe::gameDetailsScreenSavePath + "/" + std::to_string(poster->imageId));
    }
    player->playVideoByUrl(video->url);
    addChild(player.get());
    // Set last, so that update() and setVideoVisible() never meet a half-prepared player.
    videoPlayer = player.get();
}

void GameDetailsScreen::showName(const std::string& name)
{
    std::string shown = name;
    // Counts characters, not bytes: five Chinese characters are 15 bytes in UTF-8 but count as 5.
    // A name of exactly kShortNameLength still gets the large single line.
    const bool isLong = Globe::getUtf32StringLength(name) > kShortNameLength;
    stage::RefPtr<stage::Label> label;
    if (isLong) {
        // Cuts the copy in place. The smaller font has room for two lines, 2 x 45 = 90 within the
        // box height of 100.
        Globe::substrUtf32String(shown, kLongNameLength);
        label = makeLabel(35, stage::Size(410, 100), stage::Vec2(0, 0.5f), stage::Vec2(41, 543),
                          stage::TextVAlignment::Center);
        if (label)
            label->setLineHeight(45);
    } else {
        label = makeLabel(41, stage::Size(410, 41), stage::Vec2(0, 0.5f), stage::Vec2(41, 553),
                          stage::TextVAlignment::Center);
    }
    // The old label is removed only once a new one exists, so a failure here keeps the name
    // already shown.
    if (!label)
        return;
    label->setBold(true);
    label->setString(shown);
    if (nameLabel)
        nameLabel->removeFromParent();
    introPanel->addChild(label.get());
    nameLabel = label.get();
}

void GameDetailsScreen::onToken(const std::string& data)
{
    // The gate covers the token request alone. From here on the disabled keys hold off another
    // launch.
    launchGate = true;
    Json::Value payload;
    std::string token;
    // An unreadable payload and a missing "UserToken" both leave the token empty and end in the
    // same branch.
    if (JsonRead::parse(data, payload))
        token = JsonRead::getString(payload, "UserToken");
    if (token.empty()) {
        // Nothing to hand to the host: waiting for it would never end.
        stage::log("GameDetailsScreen: a token answer without a token");
        endLaunch();
        ServiceAnswer::showUnreadable();
        return;
    }
    // The spinner stays and keys stay off until the host reports back, or
    // for as long as a launch can take.
    Globe::startGame(s_gameId, s_cloudGameId, token);
    // Cancels a timeout left from an earlier launch, which would otherwise cut this one short.
    unschedule(kLaunchWaitKey);
    scheduleOnce([this](float) { launchTimedOut(); }, kLaunchWaitSeconds, kLaunchWaitKey);
}

// Recovers as after a failed token request and tells the user. A host signal that comes later is
// still picked up by update().
void GameDetailsScreen::launchTimedOut()
{
    stage::log("GameDetailsScreen: no word from the host %.0f s after startGame", double(kLaunchWaitSeconds));
    endLaunch();
    toast(Texts::display(TextId::GameNotStarted));
}

// Undoes the three changes startGame() makes before its request. It only sets fixed states, so a
// repeated call changes nothing more.
void GameDetailsScreen::endLaunch()
{
    launchGate = true;
    spinner->setVisible(false);
    setKeyboardEnabled(true);
}

void GameDetailsScreen::onFavorite(const std::string& description)
{
    // Starts from the state the details gave and flips it on each successful answer.
    isFavorite = !isFavorite;
    showFavorite();
    toast(description);
}

void GameDetailsScreen::showFavorite()
{
    if (!collectButton)
        return;
    stage::Texture* texture =
        stage::TextureCache::getInstance().addImage(isFavorite ? kCollectedPicture : kCollectPicture);
    // Without the picture the button keeps its old look, while isFavorite still holds the new
    // state.
    if (!texture)
        return;
    collectButton->setTexture(texture);
    const stage::Size size = texture->getContentSize();
    // The visible part is set to the whole new picture, since the two pictures need not be the
    // same size.
    collectButton->setTextureRect(stage::Rect(0, 0, size.width, size.height));
}
