#include "app/Trace.h"

#include "net/JsonRead.h"

#include <json/json.h>

#include <atomic>
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <mutex>

namespace Trace {
namespace {

// The lock is recursive so that a sink which itself reaches a trace point
// (a log line that ends up traced) cannot deadlock.
std::recursive_mutex& lock()
{
    static std::recursive_mutex instance;
    return instance;
}

// Guarded by lock().
Sink& sink()
{
    static Sink instance;
    return instance;
}

// Read without the lock so that a disabled trace costs one atomic load.
std::atomic<bool> s_enabled{false};

void emit(const char* name, Json::Value event)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    if (!sink())
        return;
    event["ev"] = name;
    sink()(event);
}

bool parseObject(const std::string& text, Json::Value& value)
{
    return JsonRead::parse(text, value) && value.isObject();
}

Json::Value::Int whole(float value)
{
    return std::isfinite(value) ? static_cast<Json::Value::Int>(std::lround(value)) : 0;
}

}  // namespace

void setSink(Sink newSink)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    s_enabled = static_cast<bool>(newSink);
    sink() = std::move(newSink);
}

bool enabled() { return s_enabled.load(std::memory_order_relaxed); }

std::string className(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Screens live in the global namespace; anything qualified keeps only its last part.
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void screen(int id, const std::string& name)
{
    if (!enabled())
        return;
    Json::Value event;
    event["id"] = id;
    event["name"] = name;
    emit("screen", event);
}

void screen(int id, const std::type_info& type)
{
    if (enabled())
        screen(id, className(type));
}

void dialog(int id, const std::string& name, bool open)
{
    if (!enabled())
        return;
    Json::Value event;
    event["id"] = id;
    event["name"] = name;
    event["open"] = open;
    emit("dialog", event);
}

void dialog(int id, const std::type_info& type, bool open)
{
    if (enabled())
        dialog(id, className(type), open);
}

void request(const std::string& tag, const std::string& url)
{
    if (!enabled())
        return;
    Json::Value event;
    event["tag"] = tag;
    event["url"] = url;
    emit("request", event);
}

void response(const std::string& tag, bool ok)
{
    if (!enabled())
        return;
    Json::Value event;
    event["tag"] = tag;
    event["ok"] = ok;
    emit("response", event);
}

void host(const std::string& order, const std::string& info)
{
    if (!enabled())
        return;
    Json::Value event;
    event["order"] = order;
    event["info"] = info;
    emit("host", event);
}

void hostCommand(const std::string& message)
{
    if (!enabled())
        return;
    Json::Value command;
    if (!parseObject(message, command) || !command["order"].isString()) {
        // Not a command the host could read; nothing of it is shown.
        host("", kRedacted);
        return;
    }
    const std::string order = command["order"].asString();
    const std::string info = command["info"].isString() ? command["info"].asString() : std::string();
    host(order, hostInfoWithoutSecrets(order, info));
}

std::string hostInfoWithoutSecrets(const std::string& order, const std::string& info)
{
    if (order != "startGame")
        return info;
    Json::Value details;
    if (!parseObject(info, details))
        return kRedacted;
    // The signing key, and the game token that lets whoever holds it play on
    // this account's diamonds.
    bool hidden = false;
    for (const char* secret : {"key", "gameArgs"}) {
        if (details.isMember(secret)) {
            details[secret] = kRedacted;
            hidden = true;
        }
    }
    if (!hidden)
        return info;
    // The core writes the info with Json::FastWriter, so writing it back the
    // same way keeps everything but the secrets as they were sent.
    Json::FastWriter writer;
    return writer.write(details);
}

void action(const std::string& actionName, const std::string& data)
{
    if (!enabled())
        return;
    Json::Value event;
    event["action"] = actionName;
    event["data"] = data;
    emit("action", event);
}

void toast(const std::string& text)
{
    if (!enabled())
        return;
    Json::Value event;
    event["text"] = text;
    emit("toast", event);
}

void texts(int screenId, const std::vector<std::string>& shown)
{
    if (!enabled())
        return;
    Json::Value event;
    event["screen"] = screenId;
    Json::Value list(Json::arrayValue);
    for (const std::string& text : shown)
        list.append(text);
    event["texts"] = list;
    emit("texts", event);
}

void focus(int screenId, const std::string& flag, const stage::Rect& rect)
{
    if (!enabled())
        return;
    Json::Value event;
    event["screen"] = screenId;
    event["flag"] = flag;
    Json::Value box(Json::arrayValue);
    box.append(whole(rect.origin.x));
    box.append(whole(rect.origin.y));
    box.append(whole(rect.size.width));
    box.append(whole(rect.size.height));
    event["rect"] = box;
    emit("focus", event);
}

void key(const std::string& name, bool accepted)
{
    if (!enabled())
        return;
    Json::Value event;
    event["key"] = name;
    event["accepted"] = accepted;
    emit("key", event);
}

const char* keyName(stage::KeyCode code)
{
    return code == stage::KeyCode::DpadCenter ? "ok" : stage::keyCodeName(code);
}

void key(stage::KeyCode code, bool accepted)
{
    if (enabled())
        key(keyName(code), accepted);
}

void exit() { emit("exit", Json::Value(Json::objectValue)); }

}  // namespace Trace
