// Screens on the real platform layer, headless, on the virtual clock: the
// director is reset around each test, a fake host answers "getCurrentTime"
// with the director's clock (the key filter reads it), and the pictures the
// framework names are made in a scratch resource directory.
#pragma once

#include "stage/ScratchDirectory.h"

#include "app/Globe.h"
#include "app/HostBridge.h"
#include "net/NetHander.h"
#include "ui/MyScrollView.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/Image.h"
#include "stage/Log.h"
#include "stage/NineSliceSprite.h"
#include "stage/Scene.h"
#include "stage/TextureCache.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace uitest {

// The host as the key filter sees it: its clock is the director's.
class ClockHost : public HostBridge {
public:
    // Answers a single order and gives "" for the rest. The time is cut to a whole number and sent
    // as decimal digits. A message without "order" reads as an empty string and so falls through
    // to "".
    std::string call(const std::string& message) override
    {
        Json::Value command;
        Json::Reader reader;
        // The isObject() test has to come before the lookup below: jsoncpp does not accept a
        // string key on an array or a plain value.
        if (!reader.parse(message, command) || !command.isObject())
            return "";
        if (command["order"].asString() == "getCurrentTime")
            return std::to_string(static_cast<long long>(stage::Director::getInstance().getTotalTime()));
        return "";
    }
};

// Log lines, collected from any thread.
class LogCapture {
public:
    // The sink captures `this`, so it is registered in the constructor's body, when the mutex and
    // the vector already exist.
    LogCapture()
    {
        m_id = stage::addLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    // Must run before the members go, or a later log line would call into a destroyed object.
    ~LogCapture() { stage::removeLogSink(m_id); }
    bool contains(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds 1, since the comparison
    // yields 0 or 1.
    int count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(text) != std::string::npos;
        return n;
    }

private:
    int m_id = 0;
    // Mutable so that the const queries can lock it against a sink running on another thread.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A screen that records the hooks the framework calls.
class ProbeScreen : public Screen {
public:
    // The default id serves for full screens; tests that need a dialog pass HINT_SCREEN.
    explicit ProbeScreen(SCREEN_ID id = HOME_PAGE_SCREEN) : Screen(id) {}
    // This hook and the five after it record the call and do not pass it on to Screen, so a key
    // that reaches one has no further effect there.
    void back() override { ++backCalls; }
    void leftNoButton(MyButton* button) override { leftNoButtons.push_back(button); }
    void rightNoButton(MyButton* button) override { rightNoButtons.push_back(button); }
    void selectButton(MySprite* sprite) override { selected.push_back(sprite); }
    void unSelectButton(MySprite* sprite) override { unselected.push_back(sprite); }
    void numberKeyPressed(stage::KeyCode code) override { numbers.push_back(code); }
    // Unlike the other hooks this one runs the base version first, so the screen really is enabled
    // or disabled and the record shows the order of the calls.
    void setScreenEnabled(bool enabled) override
    {
        Screen::setScreenEnabled(enabled);
        enabledCalls.push_back(enabled);
    }

    int backCalls = 0;
    // The recorded pointers are not retained. They serve for comparison and must not be followed
    // once the item may be gone.
    std::vector<MyButton*> leftNoButtons;
    std::vector<MyButton*> rightNoButtons;
    std::vector<MySprite*> selected;
    std::vector<MySprite*> unselected;
    std::vector<stage::KeyCode> numbers;
    std::vector<bool> enabledCalls;
};

// An item whose waiting-for-picture state a test can set.
class TestSprite : public MySprite {
public:
    // Without a file name the sprite is set up by plain init() and has no picture file. A failed
    // init gives a null RefPtr, which the caller has to check.
    static stage::RefPtr<TestSprite> make(const std::string& file = "")
    {
        stage::RefPtr<TestSprite> sprite = stage::make<TestSprite>();
        bool ok = file.empty() ? sprite->init() : sprite->initWithFile(file);
        return ok ? sprite : nullptr;
    }
    void setWaitingImage(bool waiting) { isWaitingImage = waiting; }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Saves what it is about to change, builds the scratch resources, then points the file layer,
    // the texture cache, the host and the framework's statics at a fresh state. The saved paths
    // must be read before the setters below replace them.
    void SetUp() override
    {
        stage::Director& d = director();
        d.reset();
        d.useVirtualClock();
        m_previousSearchPaths = stage::FileUtils::getInstance().getSearchPaths();
        m_previousWritable = stage::FileUtils::getInstance().getWritablePath();
        // makePicture() writes by full path, so the pictures can be made before the search path is
        // set.
        makePicture("public/foucs.png", 422, 422);
        for (const char* name : {"public/foucs01.png", "public/foucs02.png", "public/foucs03.png",
                                 "public/foucs04.png", "public/foucs05.png", "public/foucs06.png",
                                 "public/foucs10.png"})
            makePicture(name, 422, 422);
        makePicture("public/back.png", 120, 60);
        makePicture("public/a045_popup_bg.jpg", 900, 500);
        makePicture("public/a051_btn.png", 300, 90);
        makePicture("public/a001_img_tips.png", 60, 60);
        makePicture("public/a001_bg.jpg", 64, 36);
        makePicture("public/a005_img_tab.png", 400, 60);
        makePicture("item.png", 100, 100);
        makePicture("poster.png", 150, 100);
        makePicture("selected.png", 100, 100);
        // Replaces the whole list instead of adding to it, so pictures are looked up in the
        // scratch directory alone.
        stage::FileUtils::getInstance().setSearchPaths({m_resources.path()});
        stage::FileUtils::getInstance().setWritablePath(m_writable.path() + "/");
        // Every test uses the same picture names, so a texture cached under one of them by an
        // earlier test must not be served again.
        stage::TextureCache::getInstance().removeAllTextures();
        m_hostScope = std::make_unique<HostBridge::Scope>(&m_host);
        // Statics of Screen and ScreenManager outlive a test. A key time left over from the
        // previous one would be compared with the clock of this one.
        Screen::s_keyIntervalTime = 0;
        Screen::clearAllRecordData();
        Screen::clearDownLoadSprite(nullptr);
        ScreenManager::s_saveScreenMap.clear();
        ScreenManager::clearScreenFactories();
    }

    // The director is reset first, so that the scene goes while the host, the textures and the
    // scratch files are still there. The search and writable paths come back last.
    void TearDown() override
    {
        director().reset();
        Screen::clearDownLoadSprite(nullptr);
        Screen::clearAllRecordData();
        ScreenManager::s_saveScreenMap.clear();
        ScreenManager::clearScreenFactories();
        stage::TextureCache::getInstance().removeAllTextures();
        m_hostScope.reset();
        stage::FileUtils::getInstance().setSearchPaths(m_previousSearchPaths);
        stage::FileUtils::getInstance().setWritablePath(m_previousWritable);
    }

    static stage::Director& director() { return stage::Director::getInstance(); }

    // A count of zero or less runs nothing. advance() rounds to the nearest frame: 0.2 s is 12
    // frames, 0.1 s is 6.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoopStep();
    }

    // Runs frames until `seconds` of virtual time have passed.
    static void advance(double seconds) { frames(int(seconds * 60 + 0.5)); }

    // A one-colour picture in the resource directory.
    void makePicture(const std::string& name, int width, int height,
                     stage::Color4B color = stage::Color4B(200, 120, 40, 255))
    {
        // For "public/back.png" the part before the last slash ends in "public"; that directory
        // has to exist before the picture is saved.
        std::string path = m_resources.file(name);
        std::string directory = path.substr(0, path.rfind('/'));
        stage::FileUtils::getInstance().createDirectory(directory);
        stage::Image image;
        // A failing ASSERT leaves this helper, not the test that called it, and needs the void
        // return type.
        ASSERT_TRUE(image.initWithColor(width, height, color));
        ASSERT_TRUE(image.saveToFile(path));
    }

    // Makes `screen` the running one, as after its entry transition.
    template <typename T>
    T* show(stage::RefPtr<T> screen)
    {
        // The scene holds the screen and the director is given the scene, so the raw pointer
        // returned is good while that scene lives. init() is checked with EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        stage::RefPtr<stage::Scene> scene = stage::Scene::create();
        EXPECT_TRUE(screen->init());
        scene->addChild(screen.get());
        director().runWithScene(scene.get());
        frames(1);
        return screen.get();
    }

    // An item of `size` centred at `centre`, added to `screen` and registered.
    static MySprite* addItem(Screen* screen, stage::Vec2 centre, stage::Size size = stage::Size(100, 100),
                             const std::string& flag = "")
    {
        // The screen retains the item as its child, which is why a raw pointer can be returned
        // after the local RefPtr is gone.
        stage::RefPtr<MySprite> item = MySprite::create("item.png");
        item->setPosition(centre);
        item->setLoadImageSize(size);
        item->setFlag(flag);
        screen->addChild(item.get(), 1);
        return item.get();
    }

    // Keys reach the screen after the frame's input delivery; the filter
    // wants 100 ms between accepted keys, so each key waits 0.2 s first.
    static void pressKey(stage::KeyCode code)
    {
        // Twelve frames are 200 ms, twice what the filter asks for. Press and release are then
        // handed over together and delivered by the one frame at the end.
        advance(0.2);
        director().dispatchKey(code, true);
        director().dispatchKey(code, false);
        frames(1);
    }

    // Began and Ended go into separate frames. `moveBy` shifts the release sideways: 30 lets the
    // finger go 30 to the right of where it came down.
    static void tap(stage::Vec2 point, int moveBy = 0)
    {
        director().dispatchTouch(stage::TouchPhase::Began, point);
        frames(1);
        director().dispatchTouch(stage::TouchPhase::Ended, point + stage::Vec2(float(moveBy), 0));
        frames(1);
    }

    ScratchDirectory m_resources;
    ScratchDirectory m_writable;
    ClockHost m_host;
    // Declared after m_host, so it is destroyed first and the scope never outlasts the host it
    // points to.
    std::unique_ptr<HostBridge::Scope> m_hostScope;
    std::vector<std::string> m_previousSearchPaths;
    std::string m_previousWritable;
};

}  // namespace uitest
