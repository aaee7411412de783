/*
 * Turns events from the core's trace sink into lines of JSON in a file. Between open and close the
 * sink passes each event to write, which stamps it with the director's time, swaps aliases and
 * hidden values in a copy, and flushes the line. Aliases and hidden parameters touch only events
 * written after they are set, so they have to be in place before the first event that needs them.
 * A failed write or close is remembered until the next open.
 */
#include "TraceWriter.h"

#include "app/Trace.h"

#include "stage/Director.h"

#include <json/json.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

TraceWriter::TraceWriter()
{
    Json::StreamWriterBuilder builder;
    // An empty indentation keeps a value on one line, which the one-object-a-line format depends
    // on.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    m_writer.reset(builder.newStreamWriter());
}

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, std::string& error)
{
    close();
    // Reset only after close, which may set the flag for the file before.
    m_failed = false;
    m_out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_out) {
        error = "cannot write the trace " + path;
        return false;
    }
    // The sink holds this object's address, so it must be gone before the object is; the
    // destructor sees to that through close.
    Trace::setSink([this](const Json::Value& event) { write(event); });
    return true;
}

void TraceWriter::close()
{
    if (!m_out.is_open())
        return;
    Trace::setSink(nullptr);
    m_out.close();
    // Closing writes out what is still buffered, so a full device may show only here.
    if (!m_out)
        m_failed = true;
}

// Puts the object together by hand, because JsonCpp would sort "t" and "ev" in among the other
// members. An event with ev "toast" and id 3 at 1500 ms gives {"t":1500,"ev":"toast","id":3}. A
// "t" of the event's own is dropped in favour of timeMs.
std::string TraceWriter::line(const Json::Value& event, long long timeMs) const
{
    auto compact = [this](const Json::Value& value) {
        std::ostringstream text;
        m_writer->write(value, &text);
        return text.str();
    };
    std::string out = "{\"t\":" + std::to_string(timeMs) + ",\"ev\":" + compact(event["ev"]);
    // getMemberNames is sorted, so the members after "t" and "ev" come in name order.
    for (const std::string& name : event.getMemberNames()) {
        if (name == "ev" || name == "t")
            continue;
        out += "," + compact(Json::Value(name)) + ":" + compact(event[name]);
    }
    out += "}";
    return out;
}

void TraceWriter::setAlias(const std::string& text, const std::string& alias)
{
    // An empty text would be found at every position, and replaceAll would never end.
    if (!text.empty())
        m_aliases.push_back({text, alias});
}

void TraceWriter::hideQueryValue(const std::string& name)
{
    if (!name.empty())
        m_hiddenParameters.push_back(name + "=");
}

namespace {

// What a query value may hold unescaped, and its escapes.
bool inQueryValue(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("-._~%+", c) != nullptr);
}

// The search goes on after the inserted text, so a replacement that contains what it replaces is
// not replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Aliases go first, then hidden values: with Notify hidden, "a=1&Notify=ab%2F&b=2" becomes
// "a=1&Notify=<hidden>&b=2". The value ends at "&", which inQueryValue does not accept.
std::string TraceWriter::aliased(std::string text) const
{
    for (const Alias& alias : m_aliases)
        replaceAll(text, alias.text, alias.alias);
    for (const std::string& parameter : m_hiddenParameters)
        for (size_t at = text.find(parameter); at != std::string::npos; at = text.find(parameter, at + 1)) {
            // Only a whole parameter name: "xNotify=" is another one.
            if (at > 0 && inQueryValue(text[at - 1]))
                continue;
            const size_t from = at + parameter.size();
            size_t to = from;
            while (to < text.size() && inQueryValue(text[to]))
                ++to;
            text.replace(from, to - from, kHidden);
        }
    return text;
}

// Goes down through objects and arrays and changes strings in place; member names stay as they
// are.
void TraceWriter::applyAliases(Json::Value& value) const
{
    if (value.isString()) {
        std::string text = aliased(value.asString());
        if (text != value.asString())
            value = text;
    } else if (value.isObject() || value.isArray()) {
        for (Json::Value& member : value)
            applyAliases(member);
    }
}

void TraceWriter::write(const Json::Value& event)
{
    const double now = stage::Director::getInstance().getTotalTime();
    if (m_aliases.empty() && m_hiddenParameters.empty()) {
        m_out << line(event, std::llround(now)) << '\n';
    } else {
        // The sink's event is const, so the replacements are made in a copy.
        Json::Value named = event;
        applyAliases(named);
        m_out << line(named, std::llround(now)) << '\n';
    }
    m_out.flush();
    if (!m_out)
        m_failed = true;
}
