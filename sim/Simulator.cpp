#include "Simulator.h"

#include "ContactSheet.h"
#include "FocusWatcher.h"
#include "FrameStats.h"
#include "FrameTimer.h"
#include "SceneQuery.h"
#include "Script.h"
#include "StuckWatcher.h"
#include "TraceWriter.h"
#include "layout/LayoutReport.h"
#include "tour/Tour.h"
#ifdef NIMBARRA_SIM_WINDOW
#include "SimWindow.h"
#endif

#include "FaultTable.h"
#include "PicturePackPaths.h"
#include "Service.h"
#include "app/AppDelegate.h"
#include "app/HostBridge.h"
#include "app/Trace.h"
#include "download/Download.h"
#include "download/DownloadResTemplate.h"
#include "host/SimulatedHost.h"
#include "net/JsonRead.h"
#include "ui/Screen.h"

#include "stage/ClockWaits.h"
#include "stage/DecodedPictures.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/HttpClient.h"
#include "stage/Log.h"
#include "stage/Renderer.h"
#include "stage/Scene.h"
#include "stage/Settings.h"
#include "stage/TextureCache.h"
#include "stage/VideoView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

std::atomic<bool> Simulator::s_stopRequested{false};

namespace {

bool readFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why)
{
    return stage::FileUtils::getInstance().readFileUpTo(path, maxBytes, text, why);
}

bool makeDirectory(const std::string& path, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure || !std::filesystem::is_directory(path)) {
        error = "cannot create the directory " + path;
        return false;
    }
    return true;
}

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

std::string withoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

Simulator::Simulator(SimOptions options) : m_options(std::move(options)) {}

Simulator::~Simulator() { cleanUp(); }

void Simulator::requestStop() { s_stopRequested = true; }

int Simulator::run()
{
    std::string error;
    // Everything that can be checked without starting anything comes first,
    // so a mistake costs no service start.
    // The host configuration comes before the script: it tells whether the
    // embedded service runs, which fault lines and the tour depend on.
    if (!readHostConfig(error) || !loadScript(error) || !checkFaultLines(error) || !prepareLayoutCheck(error) ||
        !prepareDataDir(error) || !openOutputs(error)) {
        std::fprintf(stderr, "nimbarra-sim: %s\n", error.c_str());
        return kSetupFailed;
    }
    if (!startService(error) || !startHost(error)) {
        std::fprintf(stderr, "nimbarra-sim: %s\n", error.c_str());
        return kSetupFailed;
    }
    addResources();
    openWindow();
    if (!m_window && !m_hasScript) {
        // Headless without a script: the built-in tour, set up as --tour is.
        m_options.tour = true;
        if (!loadScript(error)) {
            std::fprintf(stderr, "nimbarra-sim: %s\n", error.c_str());
            return kSetupFailed;
        }
    }
    startCore();
    const int status = loop();
    const int written = finish();
    if (status == kOk && written == kOk && m_options.strict && m_layout && m_layout->findings() > 0)
        return kLayoutFindings;
    return status != kOk ? status : written;
}

bool Simulator::prepareLayoutCheck(std::string& error)
{
    if (!m_options.checkLayout)
        return true;
    m_layout = std::make_unique<layout::LayoutReport>([this](const std::string& line) { progress(line); });
    std::string path = m_options.allowancesPath;
#ifdef NIMBARRA_LAYOUT_ALLOWANCES
    // The source tree's file, when it is there (a build moved elsewhere has none).
    if (path.empty() && std::filesystem::exists(NIMBARRA_LAYOUT_ALLOWANCES))
        path = NIMBARRA_LAYOUT_ALLOWANCES;
#endif
    return m_layout->loadAllowances(path, error);
}

bool Simulator::loadScript(std::string& error)
{
    std::string text;
    std::string origin;
    if (!m_options.scriptFile.empty()) {
        std::string why;
        if (!readFile(m_options.scriptFile, kMaxScriptBytes, text, why)) {
            error = "cannot read the script " + m_options.scriptFile + ": " + why;
            return false;
        }
        origin = m_options.scriptFile;
    } else if (m_options.keysGiven) {
        text = ScriptParser::keysToScript(m_options.keys);
        origin = "--keys";
    } else if (m_options.tour) {
        text = Tour::script(m_useService);
        origin = "tour";
        m_mode = ScriptRunner::Mode::Tour;
    } else {
        return true;
    }
    if (!ScriptParser::parse(text, origin, m_script, error))
        return false;
    m_hasScript = true;
    return true;
}

bool Simulator::checkFaultLines(std::string& error) const
{
    const ScriptLine* fault = m_hasScript ? m_script.firstFaultLine() : nullptr;
    if (!fault || m_useService)
        return true;
    error = m_script.origin + " line " + std::to_string(fault->number) + ": \"" + fault->text +
            "\" needs the embedded service, but the host configuration " + m_options.hostConfigPath +
            " names another one (getServerUrl)";
    return false;
}

bool Simulator::readHostConfig(std::string& error)
{
    if (m_options.hostConfigPath.empty())
        return true;
    std::string why;
    if (!readFile(m_options.hostConfigPath, SimulatedHost::kMaxConfigBytes, m_hostConfigText, why)) {
        error = "cannot read the host configuration " + m_options.hostConfigPath + ": " + why;
        return false;
    }
    if (!SimulatedHost::checkConfigText(m_hostConfigText, error)) {
        error = m_options.hostConfigPath + ": " + error;
        return false;
    }
    Json::Value config;
    JsonRead::parse(m_hostConfigText, config);
    // A configuration that names its own service address means another
    // service: the embedded one is not started.
    if (JsonRead::has(JsonRead::getObject(config, "answers"), "getServerUrl"))
        m_useService = false;
    return true;
}

bool Simulator::prepareDataDir(std::string& error)
{
    if (!m_options.dataDir.empty()) {
        m_dataDir = withoutSlash(m_options.dataDir);
        return makeDirectory(m_dataDir, error);
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nimbarra-sim-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        error = "cannot create a temporary data directory from " + pattern;
        return false;
    }
    m_dataDir = buffer.data();
    m_ownsDataDir = true;
    return true;
}

bool Simulator::openOutputs(std::string& error)
{
    stage::setLogToStderr(m_options.verbose);
    if (!m_options.outDir.empty() && !makeDirectory(m_options.outDir, error))
        return false;
    if (!m_options.screenshotDir.empty() && !makeDirectory(m_options.screenshotDir, error))
        return false;
    if (!m_options.logPath.empty()) {
        m_log.open(m_options.logPath, std::ios::binary | std::ios::trunc);
        if (!m_log) {
            error = "cannot write the log " + m_options.logPath;
            return false;
        }
        // Called under the log's own lock, from whichever thread logs.
        m_logSink = stage::addLogSink([this](const std::string& line) {
            m_log << line << '\n';
            m_log.flush();
            if (!m_log)
                m_logFailed = true;
        });
    }
    if (!m_options.tracePath.empty()) {
        m_trace = std::make_unique<TraceWriter>();
        if (!m_trace->open(m_options.tracePath, error))
            return false;
        // Paths the core hands the host (a QR picture's) lie in it. A relative
        // name could stand for other text as well, so only a full path is named.
        if (!m_dataDir.empty() && m_dataDir.front() == '/')
            m_trace->setAlias(m_dataDir, kDataDirAlias);
    }
    if (!m_options.frameStatsPath.empty()) {
        m_frameStats = std::make_unique<FrameStats>();
        if (!m_frameStats->open(m_options.frameStatsPath, error))
            return false;
    }
    return true;
}

std::string Simulator::defaultPictureDir() const
{
    // The service's pictures depend only on its catalogue, so runs share one
    // cache instead of drawing them again each time.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::string(cache) + "/nimbarra/service-pictures";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/nimbarra/service-pictures";
    return m_dataDir + "/service/pictures";
}

bool Simulator::startService(std::string& error)
{
    m_serviceNow = kClockBaseMs / 1000;
    if (!m_useService) {
        stage::log("nimbarra-sim: the host configuration names the service; the embedded one is not started");
        return true;
    }
    nimbarra::service::ServiceOptions options;
    options.dataDir = m_dataDir + "/service";
    options.pictureDir = m_options.pictureDir.empty() ? defaultPictureDir() : m_options.pictureDir;
    options.demoSmsCode = kDemoSmsCode;
    options.clock = [this] { return static_cast<int64_t>(m_serviceNow.load()); };
    options.logSink = [](const std::string& line) { stage::log("service: %s", line.c_str()); };
    m_service = std::make_unique<nimbarra::service::Service>(options);
    if (m_service->start() < 0) {
        error = "the embedded service did not start: " + m_service->lastError();
        m_service.reset();
        return false;
    }
    stage::log("nimbarra-sim: the embedded service listens on %s (%s in the trace)", m_service->origin().c_str(),
               kServiceAlias);
    if (m_trace) {
        m_trace->setAlias(m_service->origin(), kServiceAlias);
        m_trace->hideQueryValue(kNotifyParameter);
    }
    return true;
}

bool Simulator::startHost(std::string& error)
{
    SimulatedHost::Options options;
    options.serverUrl = m_service ? m_service->baseUrl() : std::string();
    options.dataDir = m_dataDir;
    m_host = std::make_unique<SimulatedHost>(options);
    std::string ignored;
    m_host->loadConfigText("{\"clockBaseMs\": " + std::to_string(kClockBaseMs) + "}", ignored);
    if (!m_hostConfigText.empty() && !m_host->loadConfigText(m_hostConfigText, error)) {
        error = m_options.hostConfigPath + ": " + error;
        return false;
    }
    m_serviceNow = m_host->clockMs() / 1000;
    HostBridge::setActive(m_host.get());
    m_bridgeInstalled = m_host.get();
    return true;
}

void Simulator::addResources()
{
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setWritablePath(m_dataDir);
    // Stores opened before this point would sit in the default directory.
    stage::SettingsStore::resetInstance();
    stage::CredentialStore::resetInstance();

    const std::string root =
        withoutSlash(m_options.resourceDir.empty() ? picturepack::resourceRoot() : m_options.resourceDir);
    if (!files.isDirectoryExist(root + "/screens"))
        std::fprintf(stderr, "nimbarra-sim: no picture pack at %s/screens; screens show without their pictures\n",
                     root.c_str());
    picturepack::addPicturePackSearchPaths(root);
}

void Simulator::openWindow()
{
#ifdef NIMBARRA_SIM_WINDOW
    if (m_options.headless || !hasDisplay())
        return;
    std::string error;
    m_window = SimWindow::open(error);
    if (!m_window)
        std::fprintf(stderr, "nimbarra-sim: no window (%s); running headless\n", error.c_str());
    else
        stage::log("nimbarra-sim: showing the frames in a window");
#else
    if (!m_options.headless && hasDisplay())
        std::fprintf(stderr, "nimbarra-sim: built without a window; running headless\n");
#endif
}

void Simulator::applyLeadingFaults()
{
    size_t leading = 0;
    while (leading < m_script.lines.size() && m_script.lines[leading].kind == ScriptLine::Kind::Fault) {
        std::string error;
        // Refused before the start when there is no service to act on.
        if (!applyFault(m_script.lines[leading], error))
            break;
        ++leading;
    }
    m_script.lines.erase(m_script.lines.begin(), m_script.lines.begin() + static_cast<std::ptrdiff_t>(leading));
}

void Simulator::startCore()
{
    stage::Director& director = stage::Director::getInstance();
    // In real time the clock runs from the process's start: the splash
    // lasts its time from the launch, not from the first frame after the
    // service and the window were set up.
    if (m_options.fast)
        director.useVirtualClock(true);
    else
        director.useRealClockFromProcessStart();
    m_focus = std::make_unique<FocusWatcher>();
    if (m_options.stuckCheck) {
        m_stuck = std::make_unique<StuckWatcher>();
        m_frameTimer =
            std::make_unique<FrameTimer>(m_options.fast ? FrameTimer::Clock::Fast : FrameTimer::Clock::RealTime);
    }
    // The start screen sends its first requests while it is built, before a
    // script's first line could run.
    if (m_hasScript)
        applyLeadingFaults();

    Screen::s_focusFallback = !m_options.noFocusFallback;
    AppDelegate& application = AppDelegate::createApplication();
    application.initViewAttributes();
    application.applicationDidFinishLaunching();
    // Said once, so a reader of the log (or a test) knows why no screen shows.
    if (stage::Scene* scene = director.getRunningScene()) {
        if (scene->getChildren().empty())
            stage::log("nimbarra-sim: the first scene is empty");
        else if (!SceneQuery::runningScreen())
            stage::log("nimbarra-sim: the first scene is no screen");
    }
    // Focus given while the first screen was built counts from the start.
    m_focus->look();

    if (m_hasScript)
        m_runner = std::make_unique<ScriptRunner>(m_script, *this, m_mode);
}

int Simulator::loop()
{
    stage::Director& director = stage::Director::getInstance();
    using Clock = std::chrono::steady_clock;
    const auto frameInterval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director.getAnimationInterval()));
    auto nextFrame = Clock::now();
    int status = kOk;
    unsigned long long frames = 0;

    while (!s_stopRequested) {
        if (m_runner) {
            const ScriptRunner::State state = m_runner->step();
            if (state == ScriptRunner::State::Failed) {
                std::fprintf(stderr, "nimbarra-sim: %s\n", m_runner->getFailure().c_str());
                status = kScriptFailed;
                break;
            }
            // A script ends the run in a window too: it was given to be run,
            // not to open a session (that is a window without a script).
            if (state == ScriptRunner::State::Finished)
                break;
        }
#ifdef NIMBARRA_SIM_WINDOW
        if (m_window && !m_window->pollEvents())
            break;
#endif
        if (m_options.fast) {
            waitForWork();
        } else {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += frameInterval;
            // After a long stall (a slow frame, a debugger) the pace restarts
            // instead of running a burst of frames to catch up.
            if (Clock::now() - nextFrame > std::chrono::milliseconds(250))
                nextFrame = Clock::now();
        }
        // The service reads its clock while it answers, on its own threads.
        // It moves here, where in fast mode nothing is in flight: a request
        // sent in this frame sees this time whether it is answered before
        // the frame ends or after, so a run's answers are the same every time.
        m_serviceNow = m_host->clockMs() / 1000;
        const auto updateStart = Clock::now();
        if (m_frameTimer)
            m_frameTimer->start();
        stage::ClockWaits::take();
        director.mainLoopStep();
        const auto updateEnd = Clock::now();
        const double clockWaitMs = stage::ClockWaits::take();
        // Like the service's answers, the pictures the frame's sprites wait
        // for are there before a fast run draws, outside the frame's time;
        // on the wall clock they come with a later frame.
        if (m_options.fast)
            waitForPictures();
        const auto drawStart = Clock::now();
        double painted = 0;
        const bool drawn = drawFrame(painted);
        if (m_frameStats) {
            FrameStats::Frame frame;
            frame.number = ++frames;
            frame.timeMs = director.getTotalTime();
            frame.screen = SceneQuery::shownScreenId();
            frame.updateMs =
                std::max(0.0, std::chrono::duration<double, std::milli>(updateEnd - updateStart).count() - clockWaitMs);
            frame.drawMs = drawn ? std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count() : 0;
            frame.drawn = drawn;
            frame.painted = painted;
            frame.residentKb = FrameStats::residentKilobytes();
            m_frameStats->write(frame);
        }
        if (m_host->isExitRequested()) {
            progress("the application asked the host to exit" + scriptPlace());
            break;
        }
        if (m_stuck && reportStuck(m_frameTimer->elapsedMs())) {
            status = kStuck;
            break;
        }
    }
    if (s_stopRequested && status == kOk && m_runner && m_runner->getState() == ScriptRunner::State::Running) {
        std::fprintf(stderr, "nimbarra-sim: interrupted before the script ended\n");
        status = kInterrupted;
    }
    return status;
}

std::string Simulator::scriptPlace() const
{
    const ScriptLine* line = m_runner ? m_runner->currentLine() : nullptr;
    return line ? " at " + m_script.origin + " line " + std::to_string(line->number) : std::string();
}

bool Simulator::reportStuck(double frameMs)
{
    if (!m_stuck->check(nowSeconds(), frameMs))
        return false;
    const StuckWatcher::Finding& finding = m_stuck->finding();
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", finding.at);
    std::fprintf(stderr, "nimbarra-sim: stuck (%s) on screen %d at %s s%s: %s\n", finding.kind.c_str(),
                 finding.screen, at, scriptPlace().c_str(), finding.what.c_str());
    return true;
}

bool Simulator::drawFrame(double& paintedShare)
{
#ifdef NIMBARRA_SIM_WINDOW
    if (m_window) {
        m_window->present();
        paintedShare = m_window->lastPaintedShare();
        return true;
    }
#endif
    if (!m_options.drawEveryFrame)
        return false;
    if (!m_frameRenderer)
        m_frameRenderer = std::make_unique<stage::Renderer>(1920, 1080);
    m_frameRenderer->renderFrame();
    paintedShare = m_frameRenderer->getLastPaintedShare();
    return true;
}

void Simulator::waitForWork()
{
    if (isIdle())
        return;
    stage::HttpClient& client = stage::HttpClient::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + kWorkBound;
    auto left = [&] {
        return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          deadline - std::chrono::steady_clock::now()));
    };
    const bool answered = client.waitForAllCompleted(left());
    const bool downloaded = Download::waitUntilRunningBelow(1, left());
    if (answered && downloaded) {
        m_toldStillBusy = false;
        return;
    }
    if (!m_toldStillBusy) {
        stage::log("nimbarra-sim: %zu requests and %zu downloads still running after %lld ms; the clock moves on",
                   client.pendingCount(), Download::runningCount(), static_cast<long long>(kWorkBound.count()));
        m_toldStillBusy = true;
    }
}

void Simulator::waitForPictures()
{
    stage::TextureCache& cache = stage::TextureCache::getInstance();
    if (cache.getAwaitedCount() == 0)
        return;
    if (cache.receiveAllDecoded(kWorkBound)) {
        m_toldPicturesLate = false;
        return;
    }
    if (!m_toldPicturesLate) {
        stage::log("nimbarra-sim: %zu pictures still decoding after %lld ms; the frame is drawn without them",
                   cache.getAwaitedCount(), static_cast<long long>(kWorkBound.count()));
        m_toldPicturesLate = true;
    }
}

int Simulator::finish()
{
    stage::Director& director = stage::Director::getInstance();
    // Ending releases the scenes on the next step; the screens close their
    // service clients on the way, so late answers find no receiver.
    director.end();
    director.mainLoopStep();
    Trace::exit();
    int status = kOk;
    bool traceWritten = false;
    if (m_trace) {
        m_trace->close();
        traceWritten = !m_trace->failed();
        if (!traceWritten) {
            std::fprintf(stderr, "nimbarra-sim: the trace %s was not written whole\n", m_options.tracePath.c_str());
            status = kOutputFailed;
        }
    }
    if (m_frameStats) {
        m_frameStats->close();
        if (m_frameStats->failed()) {
            std::fprintf(stderr, "nimbarra-sim: the frame statistics %s were not written whole\n",
                         m_options.frameStatsPath.c_str());
            status = kOutputFailed;
        }
    }
    // The run's pictures and frames are no longer shown: the sheet is drawn
    // without them in memory.
    m_frameRenderer.reset();
    m_shotRenderer.reset();
    stage::TextureCache::getInstance().removeUnusedTextures();
    stage::TextureCache::getInstance().release();
    if (!writeContactSheet())
        status = kOutputFailed;
    if (m_layout)
        m_layout->finish();
    // A trace that was not written whole has been named as failed above; the
    // summary must not name it as written.
    if (!m_shotPaths.empty() || traceWritten) {
        std::string where;
        if (!m_shotPaths.empty())
            where += std::to_string(m_shotPaths.size()) + " screenshots in " + m_options.screenshotDir;
        if (traceWritten)
            where += (where.empty() ? "" : ", ") + std::string("trace in ") + m_options.tracePath;
        progress("wrote " + where);
    }
    cleanUp();
    if (m_logFailed) {
        std::fprintf(stderr, "nimbarra-sim: the log %s was not written whole\n", m_options.logPath.c_str());
        status = kOutputFailed;
    }
    return status;
}

bool Simulator::writeContactSheet()
{
    if (m_shotPaths.empty() || m_options.screenshotDir.empty())
        return true;
    const std::string path = m_options.screenshotDir + "/contact-sheet.png";
    std::string error;
    if (ContactSheet::write(m_shotPaths, m_shotNames, path, error))
        return true;
    std::fprintf(stderr, "nimbarra-sim: %s\n", error.c_str());
    return false;
}

void Simulator::cleanUp()
{
    // Transfers first: their workers must not outlive the service they talk to.
    stage::HttpClient::getInstance().shutdown();
    // The cancelled requests release their receivers here, on this thread.
    stage::HttpClient::getInstance().dispatchCompleted();
    DownloadResTemplate::closeUnfinishedAndClear();
    Download::waitUntilRunningBelow(1, kWorkBound);
    // Pictures queued for the decoders (a build's or an answer's) are not
    // left half decoded while the process ends.
    stage::DecodedPictures::getInstance().waitUntilIdle(kWorkBound);
    // The scenes are gone, and with them every video view: their decoders
    // stream from the service and end before it stops.
    stage::VideoView::waitForDecodersToEnd(kWorkBound);
    m_runner.reset();
    m_stuck.reset();
    m_focus.reset();
    if (m_trace) {
        m_trace->close();
        m_trace.reset();
    }
    m_frameStats.reset();
    m_frameRenderer.reset();
    if (m_service) {
        m_service->stop();
        m_service.reset();
    }
    if (m_bridgeInstalled) {
        HostBridge::clearActive(m_bridgeInstalled);
        m_bridgeInstalled = nullptr;
    }
    m_host.reset();
#ifdef NIMBARRA_SIM_WINDOW
    m_window.reset();
#endif
    if (m_logSink) {
        stage::removeLogSink(m_logSink);
        m_logSink = 0;
        m_log.close();
        if (!m_log)
            m_logFailed = true;
    }
    if (m_ownsDataDir) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        m_ownsDataDir = false;
    }
}

// ScriptContext.

double Simulator::nowSeconds() const { return stage::Director::getInstance().getTotalTime() / 1000.0; }

void Simulator::pressKey(stage::KeyCode key)
{
    stage::Director& director = stage::Director::getInstance();
    if (m_stuck)
        m_stuck->noteKey(key);
    director.dispatchKey(key, true);
    director.dispatchKey(key, false);
}

void Simulator::touch(stage::TouchPhase phase, stage::Vec2 point)
{
    if (m_stuck && phase == stage::TouchPhase::Began)
        m_stuck->noteTap();
    stage::Director::getInstance().dispatchTouch(phase, point);
}

void Simulator::hostAction(const std::string& action, const std::string& data) { m_host->sendAction(action, data); }

bool Simulator::screenshot(const std::string& name, std::string& error)
{
    const bool write = !m_options.screenshotDir.empty();
    if (!write && !m_toldNoScreenshotDir) {
        std::fprintf(stderr, "nimbarra-sim: no --screenshot-dir or --out; screenshot lines are skipped\n");
        m_toldNoScreenshotDir = true;
    }
    if (!write && !m_layout)
        return true;
    // Drawn every frame already: the picture shows what the last frame left.
    stage::Renderer* renderer = m_frameRenderer.get();
    if (!renderer) {
        if (!m_shotRenderer)
            m_shotRenderer = std::make_unique<stage::Renderer>(1920, 1080);
        renderer = m_shotRenderer.get();
        renderer->renderFrame();
    }
    // The check reads the scene of the very frame drawn.
    if (m_layout)
        m_layout->checkDirectorFrame(name, renderer->getImage());
    if (!write)
        return true;
    const std::string path = m_options.screenshotDir + "/" + name;
    if (!renderer->writePng(path)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    for (const std::string& taken : m_shotNames) {
        if (taken == name)
            return true;
    }
    m_shotPaths.push_back(path);
    m_shotNames.push_back(name);
    return true;
}

bool Simulator::isScreenRunning(int id) const { return SceneQuery::isScreenRunning(id); }

bool Simulator::isDialogOpen(int id) const { return SceneQuery::isDialogOpen(id); }

void Simulator::recordTexts()
{
    Screen* screen = SceneQuery::runningScreen();
    Trace::texts(screen ? screen->getScreenId() : -1, SceneQuery::shownTexts());
}

bool Simulator::isIdle() const
{
    return stage::HttpClient::getInstance().pendingCount() == 0 && Download::runningCount() == 0;
}

bool Simulator::applyFault(const ScriptLine& line, std::string& error)
{
    // Refused before the start when there is no embedded service; this is
    // only the last guard.
    if (!m_service) {
        error = "no embedded service to set a fault on";
        return false;
    }
    using Kind = ScriptLine::FaultKind;
    if (line.fault == Kind::ClearAll) {
        m_service->clearFaults();
        stage::log("nimbarra-sim: every fault cleared");
        return true;
    }
    // A fault with nothing set answers normally: that is what clearing one
    // target means, and it also exempts the target from a "*" fault.
    nimbarra::service::Fault fault;
    fault.cut = line.fault == Kind::Cut;
    fault.garbage = line.fault == Kind::Garbage;
    fault.endless = line.fault == Kind::Endless;
    fault.status = line.fault == Kind::Status ? line.id : 0;
    fault.delayMs = line.fault == Kind::Delay ? line.id : 0;
    m_service->setFault(line.name, fault);
    stage::log("nimbarra-sim: %s", line.text.c_str());
    return true;
}

void Simulator::progress(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
