// The home page with its recommendation tab loaded, for the frame
// benchmarks: the real picture pack, two recommended tiles (one a playing
// video), five history entries and a grid of games whose posters are JPEGs
// already in the picture cache with their MD5, the eight tabs and the top bar.
// The answers are handed to the screens directly and no request leaves the
// process; the host's clock is the director's, so keys pass the remote's
// 100 ms filter when frames have passed between them.
//
// Whatever the fixture changes in the process (search paths, writable path,
// transport, host bridge, director) is put back when it ends, so benchmarks
// run in any order.
#pragma once

#include "app/HostBridge.h"

#include "stage/KeyCode.h"
#include "stage/Ref.h"

#include <memory>
#include <string>
#include <vector>

class HomePageScreen;
class ChoicenessLayer;
class MySprite;
namespace stage {
class Renderer;
class Scene;
}

namespace bench {

class LoadedHomePage {
public:
    explicit LoadedHomePage(int gameCount = 40);
    ~LoadedHomePage();
    LoadedHomePage(const LoadedHomePage&) = delete;
    LoadedHomePage& operator=(const LoadedHomePage&) = delete;

    // The tab loaded every entry it was given.
    bool ready() const;
    // Puts the focus on the first game of the grid and lets it settle.
    bool focusFirstGame();
    MySprite* focused() const;

    // One frame of the director, and one drawn as a window would show it.
    void step();
    void stepAndDraw();
    // `frames` frames, each drawn.
    void settle(int frames);
    void pressKey(stage::KeyCode key);
    stage::Renderer& renderer() { return *m_renderer; }

private:
    class Host : public HostBridge {
    public:
        Host();
        std::string call(const std::string& message) override;

    private:
        static long long s_nextBaseMs;
        long long m_baseMs;
    };

    int m_gameCount;
    std::string m_resources;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    Host m_host;
    std::unique_ptr<HostBridge::Scope> m_hostScope;
    std::unique_ptr<stage::Renderer> m_renderer;
    stage::RefPtr<stage::Scene> m_scene;
    stage::RefPtr<HomePageScreen> m_home;
    ChoicenessLayer* m_layer = nullptr;
};

}  // namespace bench
