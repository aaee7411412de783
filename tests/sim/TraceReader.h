// Reads a simulator run's trace in order, by what the scenario tests ask of
// it: where screens were entered, which requests went out with which query
// values, where the focus was, which keys were taken, which toasts, dialogs
// and host commands came, and the texts a screen showed.
// Positions are indexes into the trace, so that one event can be looked for
// after another.
#pragma once

#include "SimRun.h"

#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

class TraceReader {
public:
    explicit TraceReader(const SimRun& run) : m_trace(run.trace()) {}

    int size() const { return int(m_trace.size()); }
    const Json::Value& at(int i) const { return m_trace[size_t(i)]; }

    // The first event of `kind` at or after `from` whose `member` equals
    // `value`; -1 when none.
    int find(const std::string& kind, const std::string& member, const Json::Value& value, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (is(i, kind.c_str()) && at(i)[member] == value)
                return i;
        return -1;
    }
    // How many events of `kind` whose `member` equals `value` lie from `from`
    // up to (not including) `to` (the end for -1).
    int count(const std::string& kind, const std::string& member, const Json::Value& value, int from = 0,
              int to = -1) const
    {
        int n = 0;
        const int end = to < 0 ? size() : std::min(to, size());
        for (int i = std::max(from, 0); i < end; ++i)
            n += is(i, kind.c_str()) && at(i)[member] == value;
        return n;
    }
    // The last event of `kind` before `before` (on `screen` when given); -1 when none.
    int lastBefore(const std::string& kind, int before, int screen = -1) const
    {
        for (int i = std::min(before, size()) - 1; i >= 0; --i)
            if (is(i, kind.c_str()) && (screen < 0 || at(i)["screen"] == screen))
                return i;
        return -1;
    }

    // Indexes of the screen events of `id`.
    std::vector<int> screens(int id) const
    {
        std::vector<int> out;
        for (int i = 0; i < size(); ++i)
            if (is(i, "screen") && at(i)["id"].asInt() == id)
                out.push_back(i);
        return out;
    }
    // The first screen event of `id` at or after `from`; -1 when none.
    int screen(int id, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (is(i, "screen") && at(i)["id"].asInt() == id)
                return i;
        return -1;
    }

    // The first request to `tag` at or after `from`; -1 when none.
    int request(const std::string& tag, int from = 0) const { return find("request", "tag", tag, from); }
    // The first request to `tag` at or after `from` whose query has
    // name=value (any request to `tag` for an empty name); -1 when none.
    int request(const std::string& tag, const std::string& name, const std::string& value, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (is(i, "request") && at(i)["tag"] == tag &&
                (name.empty() || SimRun::queryValue(at(i)["url"].asString(), name) == value))
                return i;
        return -1;
    }
    // The value of `name` in each request to `tag`, in order.
    std::vector<std::string> requestValues(const std::string& tag, const std::string& name) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < size(); ++i)
            if (is(i, "request") && at(i)["tag"] == tag)
                out.push_back(SimRun::queryValue(at(i)["url"].asString(), name));
        return out;
    }

    // The focus events of `screen` from `from` up to (not including) `to`
    // (the end for -1).
    std::vector<Json::Value> focusOn(int screen, int from = 0, int to = -1) const
    {
        std::vector<Json::Value> out;
        const int end = to < 0 ? size() : std::min(to, size());
        for (int i = std::max(from, 0); i < end; ++i)
            if (is(i, "focus") && at(i)["screen"].asInt() == screen)
                out.push_back(at(i));
        return out;
    }
    // The first focus event on `screen` at or after `from`; null when none.
    const Json::Value* firstFocus(int screen, int from) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (is(i, "focus") && at(i)["screen"].asInt() == screen)
                return &at(i);
        return nullptr;
    }
    // The last focus event on `screen` before `before` (at or after `from`); null when none.
    const Json::Value* lastFocus(int screen, int before, int from = 0) const
    {
        const Json::Value* found = nullptr;
        for (int i = std::max(from, 0); i < std::min(before, size()); ++i)
            if (is(i, "focus") && at(i)["screen"].asInt() == screen)
                found = &at(i);
        return found;
    }

    // The flag of the last focus event on `screen` before `before`; "" when none.
    std::string focusFlagBefore(int screen, int before) const
    {
        const Json::Value* focus = lastFocus(screen, before);
        return focus ? (*focus)["flag"].asString() : std::string();
    }

    // Indexes of the accepted keys named `key` at or after `from`.
    std::vector<int> acceptedKeys(const std::string& key, int from = 0) const
    {
        std::vector<int> out;
        for (int i = std::max(from, 0); i < size(); ++i)
            if (isAcceptedKey(i) && at(i)["key"] == key)
                out.push_back(i);
        return out;
    }
    // Index of the n-th accepted key (from 0) at or after `from`; -1 when none.
    int acceptedKey(int n, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (isAcceptedKey(i) && n-- == 0)
                return i;
        return -1;
    }
    // Whether an accepted key lies between two indexes.
    bool keyBetween(int from, int to) const
    {
        for (int i = std::max(from, 0); i < std::min(to, size()); ++i)
            if (isAcceptedKey(i))
                return true;
        return false;
    }
    // The focus rectangle at rest after the n-th accepted key (from 0): the
    // last focus event before the next accepted key.
    std::vector<int> restingFocusAfterKey(int screen, int key) const
    {
        const int start = acceptedKey(key);
        if (start < 0)
            return {};
        const int next = acceptedKey(0, start + 1);
        const Json::Value* focus = lastFocus(screen, next < 0 ? size() : next, start);
        return focus ? SimRun::rectOf(*focus) : std::vector<int>();
    }

    // The first toast of `text` at or after `from`; -1 when none.
    int toast(const std::string& text, int from = 0) const { return find("toast", "text", text, from); }
    // The first host command `order` at or after `from`; -1 when none.
    int host(const std::string& order, int from = 0) const { return find("host", "order", order, from); }
    // The first opening (or closing) of dialog `id` at or after `from`; -1 when none.
    int dialog(int id, bool open, int from = 0) const
    {
        for (int i = std::max(from, 0); i < size(); ++i)
            if (is(i, "dialog") && at(i)["id"] == id && at(i)["open"] == open)
                return i;
        return -1;
    }
    // The texts a screen showed at the first "texts" line at or after
    // `from` (its index in `where`); empty when none.
    std::vector<std::string> texts(int from, int* where = nullptr) const
    {
        const int i = find("texts", "ev", "texts", from);
        if (where)
            *where = i;
        std::vector<std::string> out;
        if (i >= 0)
            for (const Json::Value& text : at(i)["texts"])
                out.push_back(text.asString());
        return out;
    }

    // The texts of the toasts shown, in order.
    std::vector<std::string> toasts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < size(); ++i)
            if (is(i, "toast"))
                out.push_back(at(i)["text"].asString());
        return out;
    }

private:
    bool is(int i, const char* kind) const { return at(i)["ev"] == kind; }
    bool isAcceptedKey(int i) const { return is(i, "key") && at(i)["accepted"].asBool(); }

    const std::vector<Json::Value>& m_trace;
};
