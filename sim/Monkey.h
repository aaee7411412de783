// nimbarra-sim --monkey N --seed S: plays N random remote inputs from the
// seed against the core with the stuck-state check on, each stretch of them
// in a run of its own (the simulator as a child process, headless and fast,
// on a fresh data directory): when the application exits (Quit in the home
// page's exit dialog), the next run goes on with the next input, as a user
// who starts the application again would. A run that stops stuck or crashes
// ends the monkey: the inputs of that run up to the finding are reduced by
// replaying candidate subsequences in fresh runs, and printed as a script
// that --stuck-check --script replays to the same finding.
//
// Each run starts on a fresh data directory, so that a run's script alone
// replays it: nothing a former run stored (a login, a history) is needed.
#pragma once

#include "MonkeyInputs.h"
#include "SimOptions.h"

#include <string>
#include <vector>

class Monkey {
public:
    Monkey(SimOptions options, std::string program);
    int run();

    // What one run of the simulator ended with.
    struct Outcome {
        // Failed: the run could not be made (a bad option or opening script).
        enum class Kind { Finished, Exited, Stuck, Crashed, Hung, Failed };
        Kind kind = Kind::Failed;
        int status = -1;     // exit status; -1 for a signal
        int signal = 0;
        int line = 0;        // the script line where it exited or got stuck; 0: not known
        std::string stuck;   // the stuck state's kind (no-focus, wait, ...)
        int screen = -1;
        std::string message; // the run's own words on why it stopped
        // Same kind of finding on the same screen; any crash is a crash, any hang a hang.
        bool sameFailure(const Outcome& other) const;
    };

private:
    // Runs the inputs as a script in a fresh child; `traced` passes on the
    // trace and log the monkey was given.
    Outcome play(const std::string& scriptText, const std::string& name, bool traced) const;
    // Several at once, each in its own child; only the trace of one can be kept.
    std::vector<Outcome> playAll(const std::vector<std::string>& scripts, const std::string& name, bool traced) const;
    // The script of `inputs` with the trailing wait in which the finding shows.
    std::string failureScript(const std::vector<MonkeyInput>& inputs, const Outcome& outcome) const;
    // The --script every run opens with; false when it cannot be used.
    bool readOpening();
    int report(const std::vector<MonkeyInput>& inputs, size_t firstInput, const Outcome& outcome);
    std::vector<std::string> childArguments(bool traced) const;

    SimOptions m_options;
    std::string m_program;
    std::string m_dir;
    std::string m_opening;
    int m_openingLines = 0;
};
