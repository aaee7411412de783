// Observation points of the running system: screens entered, dialogs opened
// and closed, requests and answers, host commands and actions, toasts, focus
// moves and keys. The simulator installs a sink and writes them as its trace;
// tests use the same sink. Without a sink every call is a cheap no-op.
// User-interface thread only.
#pragma once

#include "stage/Geometry.h"

#include <json/value.h>

#include <functional>
#include <string>

namespace Trace {

using Sink = std::function<void(const Json::Value& event)>;

void setSink(Sink sink);
bool enabled();

void screen(int id, const std::string& name);
void dialog(int id, const std::string& name, bool open);
// url as the "httpUrl:%s" log line shows it (account requests without their query).
void request(const std::string& tag, const std::string& url);
void response(const std::string& tag, bool ok);
// The caller hides secrets (the "key" of "startGame") before tracing.
void host(const std::string& order, const std::string& info);
void action(const std::string& action, const std::string& data);
void toast(const std::string& text);
void focus(int screen, const std::string& flag, const stage::Rect& rect);
void key(const std::string& key, bool accepted);
void exit();

}  // namespace Trace
