#include "app/AppDelegate.h"

#include "app/SaveData.h"
#include "net/NetHander.h"
#include "screens/home/StartScreen.h"
#include "ui/MyVideoPlayer.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/TextureCache.h"
#include "stage/Log.h"
#include "stage/Scene.h"

namespace {

stage::RefPtr<stage::Node> makeStartScreen() { return stage::RefPtr<stage::Node>(StartScreen::create().get()); }

}  // namespace

AppDelegate& AppDelegate::createApplication()
{
    // Lives until the process ends: the host may call a hook at any time.
    static AppDelegate* application = new AppDelegate();
    return *application;
}

AppDelegate::AppDelegate() : m_startScreenFactory(&makeStartScreen) {}

void AppDelegate::setStartScreenFactory(ScreenFactory factory)
{
    m_startScreenFactory = factory ? std::move(factory) : ScreenFactory(&makeStartScreen);
}

AppDelegate::ViewAttributes AppDelegate::initViewAttributes()
{
    m_viewAttributes = ViewAttributes();
    return m_viewAttributes;
}

bool AppDelegate::applicationDidFinishLaunching()
{
    stage::Director& director = stage::Director::getInstance();
    if (!director.hasView())
        director.createView(kViewName);
    director.setAnimationInterval(kFrameInterval);
    // Exact fit: the design area fills the screen in both directions, so every
    // screen can place its items in design coordinates.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, stage::ResolutionPolicy::ExactFit);
    stage::FileUtils::getInstance().addSearchPath(kResourceSearchPath);
    // Large pictures a screen's sprites show are decoded on workers while it
    // is built, instead of one after the other on this thread.
    stage::TextureCache::getInstance().setDecodingLater(true);

    // The session values set the service address and the identities, so they
    // must be in place before the first request is built.
    NetHander::getInfo();
    SaveData::loadData();

    stage::RefPtr<stage::Scene> scene = stage::Scene::create();
    stage::RefPtr<stage::Node> startScreen = m_startScreenFactory ? m_startScreenFactory() : nullptr;
    if (startScreen)
        scene->addChild(startScreen.get());
    else
        stage::log("main: the start screen could not be created");
    director.runWithScene(scene.get());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    // Only the frame loop stops; requests in flight are answered once frames
    // run again.
    stage::Director::getInstance().pause();
}

void AppDelegate::applicationWillEnterForeground()
{
    stage::Director::getInstance().resume();
    MyVideoPlayer::s_isUpdateVideo = true;
}
