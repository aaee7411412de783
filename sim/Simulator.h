// nimbarra-sim: runs the core on the desktop. It starts the service in
// process on a free loopback port (unless the host configuration points the
// core elsewhere), the simulated host pointed at it, sets the writable
// directory to the data directory, adds the picture pack to the search paths
// and runs the core's start-up. Then it drives the frame loop, in a window or
// headless, under a script, and writes the trace, the screenshots and their
// contact sheet.
//
// Time: the director's clock. Real-time pacing runs a frame each 1/60 s of
// wall time on the real clock. Fast mode runs a virtual clock as fast as the
// work allows but keeps causality: while a request is in flight or a
// download runs, the next frame waits for it (in real time, up to a bound),
// so timers, polls and answers come in the order they would in real time and
// a run's trace is the same every time.
//
// Everything here runs on the user-interface thread.
#pragma once

#include "ScriptRunner.h"
#include "SimOptions.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class FocusWatcher;
class FrameStats;
class SimWindow;
class SimulatedHost;
class FrameTimer;
class StuckWatcher;
class TraceWriter;
namespace nimbarra::service {
class Service;
}
namespace stage {
class Renderer;
}
namespace layout {
class LayoutReport;
}

class Simulator : public ScriptContext {
public:
    // Exit statuses of the program.
    static constexpr int kOk = 0;
    static constexpr int kScriptFailed = 1;
    static constexpr int kSetupFailed = 2;
    // The run went through, but an output (trace, log, contact sheet) could
    // not be written whole: a full device must not pass for a good run.
    static constexpr int kOutputFailed = 3;
    // A strict layout check found what no allowance accepts.
    static constexpr int kLayoutFindings = 4;
    // The stuck-state check found a state a remote-only user could not leave.
    static constexpr int kStuck = 5;
    // The monkey's run ended in a crash (a signal, a sanitizer report).
    static constexpr int kCrashed = 6;
    // Stopped by a signal while its script still ran (128 + SIGINT, as shells report it).
    static constexpr int kInterrupted = 130;

    // The longest a fast-mode frame waits for the work in flight: the core's
    // own transfer time-outs, so that a slow answer on a loaded machine (a
    // sanitizer build under parallel tests) still arrives in the same frame
    // and two runs keep the same trace.
    static constexpr std::chrono::milliseconds kWorkBound{20000};
    // The SMS code of the embedded service, so a script can log in by phone.
    static constexpr const char* kDemoSmsCode = "123456";
    // How the trace names the embedded service's origin ("http://127.0.0.1:PORT").
    static constexpr const char* kServiceAlias = "<service>";
    static constexpr const char* kDataDirAlias = "<data>";
    // The secret of a payment's notify address, left out of the trace.
    static constexpr const char* kNotifyParameter = "Notify";
    // Where the host's clock starts unless the host configuration says
    // otherwise: 2026-01-01 00:00 UTC. The core keeps only the low nine digits
    // of the host's milliseconds; a base that ends in zeros would make them
    // start near 0, and the remote's 100 ms key filter, which starts from 0,
    // would then drop a key sent in the first 100 ms of a run.
    static constexpr long long kClockBaseMs = 1767225600000LL;
    // A script is lines of a few words; one past this size is refused before
    // it fills memory (a script read from a device or a pipe that never ends).
    static constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;

    explicit Simulator(SimOptions options);
    ~Simulator() override;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    int run();

    // Asks the loop to end after the current frame (signals).
    static void requestStop();

    // ScriptContext.
    double nowSeconds() const override;
    void pressKey(stage::KeyCode key) override;
    void touch(stage::TouchPhase phase, stage::Vec2 point) override;
    void hostAction(const std::string& action, const std::string& data) override;
    bool screenshot(const std::string& name, std::string& error) override;
    bool isScreenRunning(int id) const override;
    bool isDialogOpen(int id) const override;
    bool isIdle() const override;
    bool applyFault(const ScriptLine& line, std::string& error) override;
    void progress(const std::string& line) override;
    void recordTexts() override;

private:
    bool loadScript(std::string& error);
    // Fault lines need the embedded service; against another one they are refused.
    bool checkFaultLines(std::string& error) const;
    bool prepareDataDir(std::string& error);
    bool openOutputs(std::string& error);
    bool prepareLayoutCheck(std::string& error);
    bool readHostConfig(std::string& error);
    bool startService(std::string& error);
    bool startHost(std::string& error);
    void addResources();
    void openWindow();
    // Fault lines at the very start of a script act before the core sends
    // its first requests; they are taken out of the script the runner gets.
    void applyLeadingFaults();
    void startCore();
    int loop();
    void waitForWork();
    // Fast mode: the pictures decoding for sprites of this frame, given
    // before it is drawn.
    void waitForPictures();
    // Where the script is, for a person reading why a run stopped.
    std::string scriptPlace() const;
    // True when the stuck check has found something; said on standard error.
    bool reportStuck(double frameMs);
    // Draws the frame just run where it is shown (the window, or headless
    // when every frame is drawn); true when it drew.
    bool drawFrame(double& paintedShare);
    // Ends the run; kOutputFailed when an output was not written whole.
    int finish();
    bool writeContactSheet();
    void cleanUp();
    std::string defaultPictureDir() const;

    SimOptions m_options;
    Script m_script;
    bool m_hasScript = false;
    ScriptRunner::Mode m_mode = ScriptRunner::Mode::Strict;
    std::string m_dataDir;
    bool m_ownsDataDir = false;
    std::string m_hostConfigText;
    bool m_useService = true;

    std::ofstream m_log;
    int m_logSink = 0;
    // Set by the log sink, which runs on whichever thread logs.
    std::atomic<bool> m_logFailed{false};
    std::unique_ptr<TraceWriter> m_trace;
    std::unique_ptr<FrameStats> m_frameStats;
    std::unique_ptr<FocusWatcher> m_focus;
    std::unique_ptr<StuckWatcher> m_stuck;
    std::unique_ptr<FrameTimer> m_frameTimer;
    std::unique_ptr<nimbarra::service::Service> m_service;
    // Seconds since the epoch as the service sees them: the host's clock base
    // plus the director's time, set between frames and read by the service's
    // threads.
    std::atomic<long long> m_serviceNow{0};
    std::unique_ptr<SimulatedHost> m_host;
    SimulatedHost* m_bridgeInstalled = nullptr;
    std::unique_ptr<SimWindow> m_window;
    std::unique_ptr<ScriptRunner> m_runner;
    std::unique_ptr<stage::Renderer> m_shotRenderer;
    // Headless with --draw-every-frame: the picture a window would show.
    std::unique_ptr<stage::Renderer> m_frameRenderer;
    std::unique_ptr<layout::LayoutReport> m_layout;

    std::vector<std::string> m_shotPaths;
    std::vector<std::string> m_shotNames;
    bool m_toldNoScreenshotDir = false;
    bool m_toldStillBusy = false;
    bool m_toldPicturesLate = false;

    static std::atomic<bool> s_stopRequested;
};
