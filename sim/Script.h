// The simulator's script: one command a line, parsed and checked as a whole
// before the run starts, so a typo on line 40 does not end a run halfway.
//
//   wait SECONDS              let time pass on the run's clock
//   key NAME                  up, down, left, right, ok, back, 0 ... 9 (also enter)
//   tap X Y                   a touch in design coordinates (origin bottom left)
//   action NAME [DATA]        an inbound host action, through the JNI bridge's entry
//   screenshot NAME.png       the current frame into the screenshot directory
//   step TEXT                 prints a progress line
//   until screen ID [SECONDS] waits until screen ID is the running one
//   until dialog ID [SECONDS] waits until a dialog ID lies over a screen
//   until idle [SECONDS]      waits until no request is in flight and no download runs
//   texts                     writes the texts the running screen shows (its visible
//                             labels and its dialogs') to the trace
//   fault TARGET cut          the embedded service's answers to TARGET break off halfway
//   fault TARGET garbage      ... come as bytes that are neither JSON nor a picture
//   fault TARGET endless      ... (endpoints) come as a body that never ends
//   fault TARGET status CODE  ... come with the HTTP status CODE (100 to 599)
//   fault TARGET delay MS     ... come MS milliseconds late (real time: in fast mode the
//                             clock waits for the answer, up to the simulator's bound)
//   fault TARGET clear        TARGET is answered normally again
//   fault clear               every fault is cleared
//
// A fault TARGET is an endpoint name (GetMenu.ashx), a picture's file name or
// "*" for every request; a fault holds until it is cleared or replaced by
// another fault line for the same target. Faults act on the embedded service,
// so a script with fault lines is refused when the host configuration names
// another service.
//
// Blank lines and lines starting with # are skipped.
#pragma once

#include "stage/KeyCode.h"

#include <string>
#include <vector>

struct ScriptLine {
    enum class Kind { Wait, Key, Tap, Action, Screenshot, Step, UntilScreen, UntilDialog, UntilIdle, Fault, Texts };
    // What a fault line does; its target is in `name` (empty for "fault
    // clear"), a status code or a delay in `id`.
    enum class FaultKind { Cut, Garbage, Endless, Status, Delay, Clear, ClearAll };

    static constexpr double kDefaultUntilSeconds = 10.0;
    // The longest a wait or an until may last: an hour. Nothing in the core
    // waits that long (its time-outs are seconds), and a run must end.
    static constexpr double kMaxSeconds = 3600.0;
    // Taps beyond this distance from the design space are typing mistakes.
    static constexpr double kMaxTapCoordinate = 100000.0;

    Kind kind = Kind::Wait;
    int number = 0;    // line number in its source, from 1
    std::string text;  // the line as written, without surrounding blanks
    double seconds = 0;
    stage::KeyCode key = stage::KeyCode::Other;
    float x = 0;
    float y = 0;
    int id = 0;        // screen or dialog id; status code or delay of a fault
    FaultKind fault = FaultKind::ClearAll;
    std::string name;  // action name, screenshot file name, step text, fault target
    std::string data;  // action data
};

struct Script {
    std::string origin;  // file name, "--keys" or "tour"
    std::vector<ScriptLine> lines;

    // The first fault line, or null: such a script needs the embedded service.
    const ScriptLine* firstFaultLine() const;
};

class ScriptParser {
public:
    // False with `error` naming the origin and line ("script.txt line 3: ...").
    static bool parse(const std::string& text, const std::string& origin, Script& script, std::string& error);
    // "down down ok" as script text, one key line per word.
    static std::string keysToScript(const std::string& keys);
    // A screenshot name is a plain file name ending in ".png": nothing that
    // could lead out of the screenshot directory.
    static bool isPlainPngName(const std::string& name);
};
