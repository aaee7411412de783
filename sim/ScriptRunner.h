// Runs a script against the simulation, between frames: each call to step()
// carries out the lines that are due and returns when the next one has to
// wait for time to pass or for a condition. All times are the director's.
#pragma once

#include "Script.h"

#include "stage/Geometry.h"
#include "stage/KeyCode.h"
#include "stage/Touch.h"

#include <string>

// What a script acts on; the simulator implements it.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    virtual double nowSeconds() const = 0;
    virtual void pressKey(stage::KeyCode key) = 0;
    virtual void touch(stage::TouchPhase phase, stage::Vec2 point) = 0;
    virtual void hostAction(const std::string& action, const std::string& data) = 0;
    virtual bool screenshot(const std::string& name, std::string& error) = 0;
    virtual bool isScreenRunning(int id) const = 0;
    virtual bool isDialogOpen(int id) const = 0;
    virtual bool isIdle() const = 0;
    // Carries out a fault line on the service; false with `error` when it cannot.
    virtual bool applyFault(const ScriptLine& line, std::string& error) = 0;
    virtual void progress(const std::string& line) = 0;
    // Traces the texts the running screen shows.
    virtual void recordTexts() = 0;
};

class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };
    // Strict: a timed-out until fails the run. Tour: a screen that does not
    // come ends the tour early (this build may not have it yet); a dialog
    // that does not come skips the rest of its step (an offer that is not
    // made); a timed-out "until idle" is only reported.
    enum class Mode { Strict, Tour };

    // Time after a key before the next line: more than the remote's 100 ms
    // repeat filter, so consecutive key lines all count.
    static constexpr double kKeySettleSeconds = 0.15;
    // How long a tap holds the finger down, and the pause after it.
    static constexpr double kTapHoldSeconds = 0.05;
    static constexpr double kTapSettleSeconds = 0.15;

    ScriptRunner(Script script, ScriptContext& context, Mode mode);

    State step();
    State getState() const { return m_state; }
    // Why the run failed ("script.txt line 4: until screen 7 timed out after 10 s").
    const std::string& getFailure() const { return m_failure; }
    // The line being carried out, or null when finished.
    const ScriptLine* currentLine() const;
    size_t screenshotCount() const { return m_screenshots; }

private:
    // Carries out the current line's next phase; true when the line is done.
    bool advance(const ScriptLine& line);
    bool conditionMet(const ScriptLine& line) const;
    void next();
    void skipToNextStep();
    std::string where(const ScriptLine& line) const;

    Script m_script;
    ScriptContext& m_context;
    Mode m_mode;
    State m_state = State::Running;
    std::string m_failure;
    size_t m_index = 0;
    int m_phase = 0;
    double m_resumeAt = 0;
    size_t m_screenshots = 0;
    int m_steps = 0;
};
