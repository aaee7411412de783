// The home screens on the real parts a user meets: the service started in
// process on a free loopback port (its own SQLite file per test, pictures
// drawn once into the build tree), the simulated host on the director's
// virtual clock, the picture pack, and the settings and credential stores in
// a scratch writable directory.
//
// Time is the test's: frames advance the virtual clock by 1/60 s. Before a
// frame the fixture waits (in real time, with a bound) for the requests and
// picture downloads in flight, so answers arrive in the frame after they were
// asked for, as they would on a quick network, and runs repeat exactly.
#pragma once

#include "stage/ScratchDirectory.h"

#include "Service.h"
#include "host/SimulatedHost.h"
#include "net/Callback.h"
#include "net/NetHander.h"
#include "ui/Screen.h"

#include "stage/Director.h"
#include "stage/HttpClient.h"
#include "stage/KeyCode.h"
#include "stage/Scene.h"
#include "stage/Settings.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

class HomePageScreen;
class MyButton;
class MyLayer;
class MySprite;

namespace stage {
class Label;
class Node;
}  // namespace stage

namespace hometest {

// An answer as the service writes it, with `data` as the JSON text of "Data",
// for a test that plays an answer of its own to a screen.
std::string envelope(int result, int code, const std::string& description, const std::string& data = "");
// An accepted answer ("Result" and "Code" 0) carrying `data`.
inline std::string accepted(const std::string& data) { return envelope(0, 0, "", data); }

// What the running system reported, as the simulator's trace would show it.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    std::vector<Json::Value> events(const std::string& kind) const;
    std::vector<Json::Value> all() const;
    // Toast texts, in order.
    std::vector<std::string> toasts() const;
    // Tags of the requests sent, in order.
    std::vector<std::string> requestTags() const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::vector<Json::Value> m_events;
};

// Log lines, from any thread.
class LogLines {
public:
    LogLines();
    ~LogLines();
    bool contains(const std::string& text) const;

private:
    int m_id = 0;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// A stand-in for a full screen of a later version: it records that it was
// built and goes back where it came from on Back.
class ProbeScreen : public Screen {
public:
    explicit ProbeScreen(SCREEN_ID id) : Screen(id) {}
    bool init() override;
    void back() override;
    static int s_built;
};

// The process-wide values a test changes, put back when it ends.
class SavedStatics {
public:
    SavedStatics();
    ~SavedStatics();

private:
    std::vector<std::string> m_session;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

// The application's settings and credential stores on files of one test.
class StoreFiles {
public:
    explicit StoreFiles(const std::string& directory);
    ~StoreFiles();
    stage::SettingsStore settings;
    stage::CredentialStore credentials;
};

class HomeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static stage::Director& director() { return stage::Director::getInstance(); }

    // Every scene dropped, the answers and downloads they started come back
    // and delivered to no one, the download records cleared; the service,
    // the host and the stores stay.
    void dropScreens();
    // One frame, after the network work in flight has come back.
    void frame();
    void frames(int count);
    // Frames for `seconds` of virtual time.
    void advance(double seconds);
    // Frames until `done` holds; false when `seconds` of virtual time passed first.
    bool runUntil(const std::function<bool()>& done, double seconds = 10);

    // Keys as the remote sends them; the 100 ms key filter wants a pause first.
    void pressKey(stage::KeyCode code);
    void press(stage::KeyCode code, int times);

    // The application's first scene: the start screen, as the start-up runs it.
    void runStartScreen();
    // Start screen, then the home page with its first layer loaded.
    HomePageScreen* openHomePage();
    // The same with `phone` logged in (the device's tourist account is made
    // first, as a first start would); a seeded account is given its past at
    // this, its first login.
    HomePageScreen* openHomePageAs(const std::string& phone);
    // The screen of the running scene (after any transition has finished).
    Screen* runningScreen() const;
    template <typename T>
    T* running() const
    {
        return dynamic_cast<T*>(runningScreen());
    }
    // Waits until a screen of class T runs, past its entry transition, and a
    // few frames more for the answers and presses it brings.
    template <typename T>
    T* waitFor(double seconds = 10)
    {
        EXPECT_TRUE(runUntil([this] { return running<T>() != nullptr; }, seconds)) << typeid(T).name();
        settle();
        return running<T>();
    }
    // Frames until nothing is in flight any more, and a few more for the
    // presses they bring.
    void settle();
    // Moves the focus of `screen` to `item`, lets its list bring the item
    // into view, and presses OK.
    void pressItem(Screen* screen, MyButton* item);
    // The dialog laid over `screen` with this id, if any.
    static Screen* dialogOver(Screen* screen, int id);
    // The texts of the labels below `node`, depth first, and the label that
    // shows `text` (null when none does).
    static std::vector<std::string> textsOf(const stage::Node* node);
    static stage::Label* labelWith(const stage::Node* node, const std::string& text);
    // The item of the running screen that holds the focus, as a picture item.
    MySprite* focused() const;
    // Waits until the current layer has loaded its content.
    bool waitForLayer(HomePageScreen* home);
    // Moves the focus to a tab as the remote would land on it.
    void focusTab(HomePageScreen* home, size_t index);

    // Accounts on the service, made through the core's own client.
    // Logs the device in as tourist (creating its account).
    void makeTouristAccount();
    // Logs `phone` in with the SMS code; returns the password token.
    std::string makePhoneAccount(const std::string& phone);
    // Sends one request through a NetHander and returns the answer body.
    std::string ask(const std::function<void(NetHander&)>& send, const std::string& tag);
    // Stores a phone account as a login would.
    void storeAccount(const std::string& phone, const std::string& token);

    // URLs of the requests sent, with their queries (the trace leaves the
    // account requests' queries out).
    std::vector<std::string> sentUrls(const std::string& endpoint) const;
    // Requests to `endpoint` wait here, unsent, until released: an answer
    // that comes late on the test's clock.
    void holdRequests(const std::string& endpoint);
    void releaseHeldRequests();
    static std::string queryValue(const std::string& url, const std::string& name);

    nimbarra::service::Service& service() { return *m_service; }
    SimulatedHost& host() { return *m_host; }
    bool hostSaw(const std::string& order) const;

    static constexpr const char* kPhone = "13800138000";
    // The seeded demonstration account: its first login gives it records of
    // several months, a gold membership, favourites and a play history.
    static constexpr const char* kDemoPhone = "13700137000";
    static constexpr const char* kSmsCode = "123456";

    std::unique_ptr<ScratchDirectory> m_writable;
    std::unique_ptr<ScratchDirectory> m_serviceData;
    std::unique_ptr<nimbarra::service::Service> m_service;
    std::unique_ptr<SimulatedHost> m_host;
    std::unique_ptr<HostBridge::Scope> m_hostScope;
    std::unique_ptr<SavedStatics> m_saved;
    std::unique_ptr<StoreFiles> m_stores;
    TraceLog m_trace;
    mutable std::mutex m_urlLock;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_heldEndpoints;
    std::vector<stage::RefPtr<stage::HttpRequest>> m_held;

    static std::string s_pictureDir;
};

}  // namespace hometest
