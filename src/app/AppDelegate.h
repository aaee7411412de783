// The application object: the start-up hooks the platform calls. It configures
// the view and the frame loop, asks the host for the session values, restores
// the stored account and shows the first screen; going to the background stops
// the frame loop and coming back restarts it.
//
// One object per process, made when the native library is loaded and never
// destroyed. Every hook runs on the user-interface thread.
#pragma once

#include "stage/Ref.h"

#include <functional>

namespace stage {
class Node;
}

class AppDelegate {
public:
    // The view's buffer sizes, in bits. The platform applies them before it
    // creates its view; the desktop view has no GL context and only records them.
    struct ViewAttributes {
        int red = 8;
        int green = 8;
        int blue = 8;
        int alpha = 8;
        int depth = 24;
        int stencil = 8;
    };
    static constexpr const char* kViewName = "Nimbarra";
    static constexpr float kDesignWidth = 1920;
    static constexpr float kDesignHeight = 1080;
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr const char* kResourceSearchPath = "screens";

    // The process's application object (created on the first call).
    static AppDelegate& createApplication();

    // Builds the first screen: the start screen unless the simulator or a
    // test chooses another (null restores the start screen).
    using ScreenFactory = std::function<stage::RefPtr<stage::Node>()>;
    void setStartScreenFactory(ScreenFactory factory);

    // Hooks, in the order the platform calls them.
    ViewAttributes initViewAttributes();
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    const ViewAttributes& getViewAttributes() const { return m_viewAttributes; }

    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

private:
    AppDelegate();
    ~AppDelegate() = default;

    ViewAttributes m_viewAttributes;
    ScreenFactory m_startScreenFactory;
};
