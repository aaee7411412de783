// Observation points of the running system: screens entered, dialogs opened
// and closed, requests and answers, host commands and actions, toasts, focus
// moves and keys. The simulator installs a sink and writes them as its trace;
// tests use the same sink. Without a sink every call is a cheap no-op.
//
// Threads: the points are meant for the user-interface thread, but the host
// may deliver an inbound action on a thread of its own, so the sink is held
// and called under the trace's one lock: events never interleave, and a sink
// being replaced is never running at the same time.
//
// Nothing secret may reach a sink: the host command point hides the "key" and
// the game token "gameArgs" of "startGame" itself, and request URLs arrive as
// the log shows them.
#pragma once

#include "stage/Geometry.h"
#include "stage/KeyCode.h"

#include <json/value.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Trace {

// Gets every event as an object with "ev" set to the event's name.
using Sink = std::function<void(const Json::Value& event)>;

void setSink(Sink sink);
bool enabled();

// The unqualified class name of a type ("HomePageScreen").
std::string className(const std::type_info& type);

// A screen became the running one (run as the first scene, or its entry
// transition finished).
void screen(int id, const std::string& name);
void screen(int id, const std::type_info& type);
// A dialog was laid over a screen (open) or taken away again.
void dialog(int id, const std::string& name, bool open);
void dialog(int id, const std::type_info& type, bool open);
// url as the "httpUrl:%s" log line shows it (account requests without their query).
void request(const std::string& tag, const std::string& url);
// ok is false when the receiver gets empty data (a failed transfer or an empty body).
void response(const std::string& tag, bool ok);
// The caller hides secrets before tracing.
void host(const std::string& order, const std::string& info);
// A whole host command message ({"info":…,"order":…}), its info shown as
// hostInfoWithoutSecrets gives it.
void hostCommand(const std::string& message);
// The info of a host command as anything that records commands may keep it:
// the values of "key" and "gameArgs" in the info of "startGame" become kRedacted, and a
// "startGame" info that cannot be read is hidden whole.
std::string hostInfoWithoutSecrets(const std::string& order, const std::string& info);
void action(const std::string& action, const std::string& data);
void toast(const std::string& text);
// The texts a screen shows (its labels and its dialogs'), in drawing order.
void texts(int screen, const std::vector<std::string>& shown);
// The pressed rectangle in world coordinates, rounded to whole units.
void focus(int screen, const std::string& flag, const stage::Rect& rect);
void key(const std::string& key, bool accepted);
// Named as scripts name keys: "ok" for the D-pad centre, "up", "back", "5"...
void key(stage::KeyCode code, bool accepted);
const char* keyName(stage::KeyCode code);
void exit();

// The text that stands in for a hidden value.
constexpr const char* kRedacted = "<redacted>";

}  // namespace Trace
