#include "app/Trace.h"

namespace Trace {
namespace {

Sink& sink()
{
    static Sink instance;
    return instance;
}

void emit(const char* name, Json::Value event)
{
    if (!sink())
        return;
    event["ev"] = name;
    sink()(event);
}

}  // namespace

void setSink(Sink newSink) { sink() = std::move(newSink); }

bool enabled() { return static_cast<bool>(sink()); }

void screen(int id, const std::string& name)
{
    if (!enabled())
        return;
    Json::Value event;
    event["id"] = id;
    event["name"] = name;
    emit("screen", event);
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

void focus(int screenId, const std::string& flag, const stage::Rect& rect)
{
    if (!enabled())
        return;
    Json::Value event;
    event["screen"] = screenId;
    event["flag"] = flag;
    Json::Value box(Json::arrayValue);
    box.append(rect.origin.x);
    box.append(rect.origin.y);
    box.append(rect.size.width);
    box.append(rect.size.height);
    event["rect"] = box;
    emit("focus", event);
}

void key(const std::string& keyName, bool accepted)
{
    if (!enabled())
        return;
    Json::Value event;
    event["key"] = keyName;
    event["accepted"] = accepted;
    emit("key", event);
}

void exit() { emit("exit", Json::Value(Json::objectValue)); }

}  // namespace Trace
