/*
 * Carries a parsed script through a frame loop as a small state machine. step() hands the line at
 * m_index to advance(), which returns true when that line is done and false when it has to be
 * tried again on a later call; next() then moves on and sets m_phase back to 0. m_phase tells how
 * far the current line has come, and m_resumeAt holds the time it waits for. Finished and Failed
 * are final: once either is set, step() carries out nothing more.
 */
#include "ScriptRunner.h"

#include <sstream>

namespace {

// Stream formatting drops trailing zeros, so 10.0 reads "10" in a message, where std::to_string
// would give "10.000000".
std::string secondsText(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, ScriptContext& context, Mode mode)
    : m_script(std::move(script)), m_context(context), m_mode(mode)
{
    // step() reads lines[m_index] without a bounds check while Running, so an empty script has to
    // be Finished from the start.
    if (m_script.lines.empty())
        m_state = State::Finished;
}

const ScriptLine* ScriptRunner::currentLine() const
{
    return m_index < m_script.lines.size() ? &m_script.lines[m_index] : nullptr;
}

std::string ScriptRunner::where(const ScriptLine& line) const
{
    return m_script.origin + " line " + std::to_string(line.number);
}

// With a step at index 0, the timed-out until at 1, a key at 2 and a step at 3, the index stops at
// 2 and the next() in step() lands on 3.
void ScriptRunner::skipToNextStep()
{
    // Stops just before the next step line (or the end), where next() goes on.
    while (m_index + 1 < m_script.lines.size() && m_script.lines[m_index + 1].kind != ScriptLine::Kind::Step)
        ++m_index;
}

void ScriptRunner::next()
{
    ++m_index;
    m_phase = 0;
    if (m_index >= m_script.lines.size())
        m_state = State::Finished;
}

ScriptRunner::State ScriptRunner::step()
{
    while (m_state == State::Running) {
        const ScriptLine& line = m_script.lines[m_index];
        if (!advance(line))
            break;
        // A failed line keeps m_index, so currentLine() still returns it.
        if (m_state == State::Running)
            next();
    }
    return m_state;
}

bool ScriptRunner::conditionMet(const ScriptLine& line) const
{
    switch (line.kind) {
    case ScriptLine::Kind::UntilScreen:
        return m_context.isScreenRunning(line.id);
    case ScriptLine::Kind::UntilDialog:
        return m_context.isDialogOpen(line.id);
    case ScriptLine::Kind::UntilIdle:
        return m_context.isIdle();
    default:
        return true;
    }
}

bool ScriptRunner::advance(const ScriptLine& line)
{
    const double now = m_context.nowSeconds();
    // A phase that waits for time resumes here.
    if (m_phase > 0 && line.kind != ScriptLine::Kind::UntilScreen && line.kind != ScriptLine::Kind::UntilDialog &&
        line.kind != ScriptLine::Kind::UntilIdle && now < m_resumeAt)
        return false;

    switch (line.kind) {
    case ScriptLine::Kind::Wait:
        if (m_phase == 0) {
            m_phase = 1;
            m_resumeAt = now + line.seconds;
            // A wait of 0 is done within the same call. With 2 seconds at time 5, m_resumeAt is 7
            // and calls before then stop at the check above.
            return line.seconds <= 0;
        }
        return true;
    case ScriptLine::Kind::Key:
        if (m_phase == 0) {
            m_context.pressKey(line.key);
            m_phase = 1;
            m_resumeAt = now + kKeySettleSeconds;
            return false;
        }
        return true;
    case ScriptLine::Kind::Tap:
        // Each pause counts from the call that really ran the phase: a press at 1.00 is released
        // at 1.05 or later, and if that call comes at 1.06, the next line starts no earlier than
        // 1.21.
        if (m_phase == 0) {
            m_context.touch(stage::TouchPhase::Began, stage::Vec2(line.x, line.y));
            m_phase = 1;
            m_resumeAt = now + kTapHoldSeconds;
            return false;
        }
        if (m_phase == 1) {
            m_context.touch(stage::TouchPhase::Ended, stage::Vec2(line.x, line.y));
            m_phase = 2;
            m_resumeAt = now + kTapSettleSeconds;
            return false;
        }
        return true;
    case ScriptLine::Kind::Action:
        m_context.hostAction(line.name, line.data);
        return true;
    case ScriptLine::Kind::Screenshot: {
        std::string error;
        if (!m_context.screenshot(line.name, error)) {
            m_failure = where(line) + ": " + error;
            m_state = State::Failed;
            return true;
        }
        ++m_screenshots;
        return true;
    }
    case ScriptLine::Kind::Fault: {
        std::string error;
        if (!m_context.applyFault(line, error)) {
            m_failure = where(line) + ": " + error;
            m_state = State::Failed;
        }
        return true;
    }
    case ScriptLine::Kind::Texts:
        m_context.recordTexts();
        return true;
    case ScriptLine::Kind::Step:
        ++m_steps;
        m_context.progress("[" + std::to_string(m_steps) + "] " + line.name);
        return true;
    case ScriptLine::Kind::UntilScreen:
    case ScriptLine::Kind::UntilDialog:
    case ScriptLine::Kind::UntilIdle:
        // For until lines m_resumeAt is a deadline, not a pause, which is why the check at the top
        // lets them through on every call.
        if (m_phase == 0) {
            m_phase = 1;
            m_resumeAt = now + line.seconds;
        }
        // Tested before the deadline, so a condition that comes true on the last call still
        // counts, and a limit of 0 seconds gets one try.
        if (conditionMet(line))
            return true;
        if (now < m_resumeAt)
            return false;
        if (m_mode == Mode::Tour) {
            if (line.kind == ScriptLine::Kind::UntilIdle) {
                m_context.progress("    still busy after " + secondsText(line.seconds) + " s; going on");
                return true;
            }
            if (line.kind == ScriptLine::Kind::UntilDialog) {
                m_context.progress("    no dialog " + std::to_string(line.id) + " within " + secondsText(line.seconds) +
                                   " s; this step is skipped");
                skipToNextStep();
                return true;
            }
            m_context.progress("    \"" + line.text + "\" did not happen within " + secondsText(line.seconds) +
                               " s: the tour ends here");
            m_state = State::Finished;
            return true;
        }
        m_failure = where(line) + ": \"" + line.text + "\" timed out after " + secondsText(line.seconds) + " s";
        m_state = State::Failed;
        return true;
    }
    return true;
}
