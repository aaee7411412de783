#include "SimWindow.h"

#include "stage/Director.h"
#include "stage/Image.h"
#include "stage/KeyCode.h"
#include "stage/Renderer.h"

#include <SDL.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// SDL loads the display's libraries (D-Bus, the X client, a GL driver) at run
// time and keeps what they allocate until the process ends, some of it in
// libraries unloaded by then; the leak checker of sanitizer builds would
// report those as ours. What is allocated while a pause lives is not reported.
class LeakCheckPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#else
    // User-provided, so a pause reads as used where it does nothing.
    LeakCheckPause() {}
    ~LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1080;

bool keyFor(SDL_Keycode key, stage::KeyCode& code)
{
    switch (key) {
    case SDLK_UP:
        code = stage::KeyCode::Up;
        return true;
    case SDLK_DOWN:
        code = stage::KeyCode::Down;
        return true;
    case SDLK_LEFT:
        code = stage::KeyCode::Left;
        return true;
    case SDLK_RIGHT:
        code = stage::KeyCode::Right;
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        code = stage::KeyCode::DpadCenter;
        return true;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        code = stage::KeyCode::Back;
        return true;
    default:
        break;
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        code = stage::keyForDigit(int(key - SDLK_0));
        return true;
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        code = stage::keyForDigit(int(key - SDLK_KP_1) + 1);
        return true;
    }
    if (key == SDLK_KP_0) {
        code = stage::KeyCode::Digit0;
        return true;
    }
    return false;
}

}  // namespace

struct SimWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    stage::Renderer frame{kDesignWidth / 2, kDesignHeight / 2};
    bool mouseDown = false;
    // The window shows the last picture until something changes, or the
    // desktop asks for it again (uncovered, resized).
    bool mustPresent = true;

    ~Impl()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    stage::Vec2 toDesign(int x, int y) const
    {
        int width = 1;
        int height = 1;
        SDL_GetWindowSize(window, &width, &height);
        stage::Director& director = stage::Director::getInstance();
        director.setFrameSize(float(std::max(width, 1)), float(std::max(height, 1)));
        return director.convertFrameToDesign(stage::Vec2(float(x), float(y)));
    }
};

SimWindow::SimWindow() : m_impl(std::make_unique<Impl>()) {}

SimWindow::~SimWindow() = default;

std::unique_ptr<SimWindow> SimWindow::open(std::string& error)
{
    LeakCheckPause pause;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SimWindow> result(new SimWindow());
    Impl& impl = *result->m_impl;

    // The largest of a few simple scales that leaves room for the desktop's panels.
    int width = kDesignWidth / 2;
    int height = kDesignHeight / 2;
    SDL_DisplayMode display;
    if (SDL_GetDesktopDisplayMode(0, &display) == 0 && display.w > 0 && display.h > 0) {
        for (double scale : {1.0, 0.75, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25}) {
            width = int(kDesignWidth * scale);
            height = int(kDesignHeight * scale);
            if (width <= display.w * 0.9 && height <= display.h * 0.9)
                break;
        }
    }
    impl.window = SDL_CreateWindow("Nimbarra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
    if (!impl.window) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl.renderer = SDL_CreateRenderer(impl.window, -1, 0);
    if (!impl.renderer) {
        error = std::string("SDL cannot draw into its window: ") + SDL_GetError();
        return nullptr;
    }
    return result;
}

bool SimWindow::pollEvents()
{
    stage::Director& director = stage::Director::getInstance();
    SDL_Event event;
    while (true) {
        {
            // Key and pointer events reach the X client's input methods.
            LeakCheckPause pause;
            if (!SDL_PollEvent(&event))
                break;
        }
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                m_impl->mustPresent = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            stage::KeyCode code;
            if (keyFor(event.key.keysym.sym, code))
                director.dispatchKey(code, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_impl->mouseDown = true;
                director.dispatchTouch(stage::TouchPhase::Began, m_impl->toDesign(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_impl->mouseDown)
                director.dispatchTouch(stage::TouchPhase::Moved, m_impl->toDesign(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_impl->mouseDown) {
                m_impl->mouseDown = false;
                director.dispatchTouch(stage::TouchPhase::Ended, m_impl->toDesign(event.button.x, event.button.y));
            }
            break;
        default:
            break;
        }
    }
    return true;
}

double SimWindow::lastPaintedShare() const { return m_impl->frame.getLastPaintedShare(); }

void SimWindow::present()
{
    Impl& impl = *m_impl;
    int width = 0;
    int height = 0;
    {
        LeakCheckPause pause;
        SDL_GetRendererOutputSize(impl.renderer, &width, &height);
    }
    if (width <= 0 || height <= 0)
        return;
    impl.frame.resize(width, height);
    const stage::Image& picture = impl.frame.renderFrame();
    // A frame in which nothing changed presents nothing new.
    if (impl.frame.getLastPaintedShare() == 0 && !impl.mustPresent)
        return;
    impl.mustPresent = false;
    LeakCheckPause pause;
    if (!impl.texture || impl.textureWidth != picture.getWidth() || impl.textureHeight != picture.getHeight()) {
        if (impl.texture)
            SDL_DestroyTexture(impl.texture);
        // stage's native pixels are 32-bit words of (A or unused), R, G, B from
        // the top bit down; the frame is opaque, so the top byte is ignored.
        impl.texture = SDL_CreateTexture(impl.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         picture.getWidth(), picture.getHeight());
        impl.textureWidth = picture.getWidth();
        impl.textureHeight = picture.getHeight();
        if (!impl.texture)
            return;
    }
    SDL_UpdateTexture(impl.texture, nullptr, picture.getNativeData(), picture.getStride());
    SDL_RenderClear(impl.renderer);
    SDL_RenderCopy(impl.renderer, impl.texture, nullptr, nullptr);
    SDL_RenderPresent(impl.renderer);
}
