// The first screen: a splash shown for at least two seconds while the device
// logs in (the stored phone account, or the device's own tourist account) and
// the service configuration is fetched into Globe::s_config. Once the delay
// has passed and both answers are in, it hands over to the home page.
//
// A request that fails, or an answer the service refuses or garbles, opens
// the network-error dialog, whose reload runs the whole start again: the
// splash never waits for an answer that will not come. Back does nothing.
#pragma once

#include "ui/Screen.h"

class StartScreen : public Screen {
public:
    static stage::RefPtr<StartScreen> create();

    StartScreen();
    ~StartScreen() override;

    bool init() override;
    void update(float dt) override;
    void clear() override;
    void back() override;
    void call(const std::string& data, const std::string& tag) override;

    // Opens the home page once the delay has passed and both answers are in.
    void start();

    bool getDelayElapsed() const { return delayElapsed; }
    bool getLoginAnswered() const { return loginAnswered; }
    bool getConfigAnswered() const { return configAnswered; }

    static constexpr float kSplashSeconds = 2.0f;

private:
    void onLogin(const std::string& data);
    void onConfig(const std::string& data);
    // The start cannot go on with this answer: say why and offer the reload.
    void failStart(const std::string& description);

    bool delayElapsed = false;
    bool loginAnswered = false;
    bool configAnswered = false;
};
