// One game: its name, type, price per minute, introduction and trailer, with
// the buttons to start it, buy diamonds, buy a gamepad, keep it as a
// favourite and open its three guides.
//
// Starting a game is the main road of the system: the screen checks the
// login and the diamond balance, fetches a game token, hands game, cloud game
// and token to the host, and then waits with keys off under a spinner until
// the host reports back ("startGameCallBack"), when it refreshes the balance.
//
// Opened by any list: set s_gameId, then switch to GAME_DETAILS_SCREEN.
// Until the details have arrived the screen does nothing but leave on Back.
// User-interface thread only.
#pragma once

#include "ui/BaseScreen.h"

#include <string>

class MySprite;
class MyVideoPlayer;

namespace stage {
class Label;
class Sprite;
}  // namespace stage

class GameDetailsScreen : public BaseScreen {
public:
    // A name longer than this many characters gets the two-line label and is
    // cut to kLongNameLength characters.
    static constexpr int kShortNameLength = 9;
    static constexpr int kLongNameLength = 22;
    // How long "startGame" stays disabled after a press.
    static constexpr float kStartGameLockSeconds = 3.0f;
    // How long the screen waits, keys off under the spinner, for the host to
    // report back after "startGame". A launch queues for a streaming server
    // and sets the stream up, which on a busy service takes a minute or more;
    // a host that has not answered after two minutes has lost the launch (a
    // crash, a command dropped), and the keys come back with a toast.
    static constexpr float kLaunchWaitSeconds = 120.0f;

    GameDetailsScreen();
    ~GameDetailsScreen() override;

    bool init() override;
    void update(float dt) override;
    void back() override;
    void clear() override;
    void setVideoVisible(bool visible) override;
    void call(const std::string& data, const std::string& tag) override;

    // The checks (login, diamonds) and the token request.
    void startGame();
    // One favourite request at a time; the service toggles the state.
    void collect();

    static std::string s_gameId;
    static std::string s_cloudGameId;

    // What the screen shows, for tests.
    stage::Label* getNameLabel() const { return nameLabel; }
    stage::Label* getTypeLabel() const { return typeLabel; }
    stage::Label* getIntroduceLabel() const { return introduceLabel; }
    stage::Label* getPriceLabel() const { return priceLabel; }
    MyVideoPlayer* getVideoPlayer() const { return videoPlayer; }
    MySprite* getCollectButton() const { return collectButton; }
    MySprite* getStartButton() const { return startButton; }
    stage::Sprite* getSpinner() const { return spinner; }
    bool getIsFavorite() const { return isFavorite; }
    bool isDetailsLoaded() const { return detailsLoaded; }
    bool isLaunching() const { return !launchGate; }
    bool isFavoriteInFlight() const { return !favoriteGate; }

private:
    MySprite* addButton(const std::string& flag, const std::string& picture, float x);
    void onDetails(const std::string& data);
    void onToken(const std::string& data);
    void onFavorite(const std::string& description);
    void showName(const std::string& name);
    // Back to ready after a start that did not reach the host.
    void endLaunch();
    // The host never reported back: ready again, and the user is told.
    void launchTimedOut();
    void showFavorite();
    // Screens of later issues: opened as children once this build makes them.
    void openChild(SCREEN_ID id, const char* what);

    stage::Label* nameLabel = nullptr;
    stage::Label* typeLabel = nullptr;
    stage::Label* introduceLabel = nullptr;
    stage::Label* priceLabel = nullptr;
    MyVideoPlayer* videoPlayer = nullptr;
    MySprite* collectButton = nullptr;
    MySprite* startButton = nullptr;
    stage::Sprite* introPanel = nullptr;
    stage::Sprite* spinner = nullptr;
    bool isFavorite = false;
    // Open (true) while no favourite request is in flight.
    bool favoriteGate = true;
    // Open (true) while no token request is in flight.
    bool launchGate = true;
    bool detailsLoaded = false;
};
