// Screens of the login and game-start paths on the real platform layer,
// headless, on the virtual clock, against the real service started in process
// on a loopback port (its SMS code fixed to 123456).
//
// The host is a recording fake: its clock is the director's (the key filter
// reads it), it keeps every command it is sent, and it answers nothing else.
// The pictures and fonts are the built picture pack's.
#pragma once

#include "stage/ScratchDirectory.h"

#include "Service.h"

#include "app/HostBridge.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

#include "stage/Director.h"
#include "stage/KeyCode.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace logintest {

// The host as the core sees it in these tests.
class RecordingHost : public HostBridge {
public:
    struct Command {
        std::string order;
        std::string info;
        std::string message;  // the whole text as sent
    };

    std::string call(const std::string& message) override;

    // Commands of one order, oldest first.
    std::vector<Command> commandsNamed(const std::string& order) const;
    // The orders of every command but the clock readings, oldest first.
    std::vector<std::string> orders() const;
    void forget();

private:
    mutable std::mutex m_lock;
    std::vector<Command> m_commands;
};

class LoginTest : public ::testing::Test {
protected:
    static constexpr const char* kDevice = "99999999111";
    static constexpr const char* kPhone = "13800138000";
    static constexpr const char* kSmsCode = "123456";

    void SetUp() override;
    void TearDown() override;

    static stage::Director& director() { return stage::Director::getInstance(); }

    // Frames of 1/60 s. While a request is in flight a frame first waits (in
    // real time, bounded) for its answer, so answers arrive in the order and
    // at the virtual time they would in a real run.
    void frames(int count);
    void advance(double seconds) { frames(int(seconds * 60 + 0.5)); }
    // Frames until nothing is in flight (or the bound of frames is reached).
    void settle(int maxFrames = 600);
    // Frames until `done` holds; false when it never did within maxFrames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600);

    // A remote key as the director delivers it; the key filter wants 100 ms
    // between accepted keys, so each key first lets 0.2 s pass.
    void pressKey(stage::KeyCode code);
    void pressKeys(const std::vector<stage::KeyCode>& codes);
    // Types digits on the remote's number keys.
    void typeDigits(const std::string& digits);

    // Makes `screen` the running one, as after its entry transition.
    template <typename T>
    T* show(stage::RefPtr<T> screen)
    {
        EXPECT_TRUE(screen->init());
        runScreen(screen.get());
        return screen.get();
    }
    void runScreen(Screen* screen);

    // The screen at the top of the running scene, or null.
    Screen* runningScreen() const;
    // The dialog over `screen` with this id (a direct child), or null.
    static Screen* dialogOver(Screen* screen, int id);

    // Toasts shown since the test began (or since forgetToasts), oldest first.
    const std::vector<std::string>& toasts();
    void forgetToasts() { m_toasts.clear(); }

    // Session: the device's tourist account, logged in at the service.
    void loginAsTourist();
    // A phone account logged in at the service, as after a start with a stored token.
    void loginWithPhone(const std::string& phone = kPhone);
    // Requests that reached the service since the test began, by endpoint name.
    int requestCount(const std::string& endpoint) const;

    // The service's clock in seconds; the tests move it with the virtual clock.
    int64_t serviceNow() const { return m_serviceEpoch + int64_t(director().getTotalTime() / 1000.0); }

    std::unique_ptr<nimbarra::service::Service> m_service;
    RecordingHost m_host;
    ScratchDirectory m_writable;
    ScratchDirectory m_serviceData;

private:
    void collectToasts();

    std::unique_ptr<HostBridge::Scope> m_hostScope;
    std::vector<std::string> m_previousSearchPaths;
    std::string m_previousWritable;
    std::vector<std::string> m_toasts;
    std::vector<const void*> m_seenToasts;
    int64_t m_serviceEpoch = 1719800000;
    std::atomic<int64_t> m_clockSeconds{1719800000};
    mutable std::mutex m_requestLock;
    std::vector<std::string> m_requests;
};

}  // namespace logintest
