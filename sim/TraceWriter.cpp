#include "TraceWriter.h"

#include "app/Trace.h"

#include "stage/Director.h"

#include <json/json.h>

#include <cmath>
#include <sstream>

TraceWriter::TraceWriter()
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    m_writer.reset(builder.newStreamWriter());
}

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, std::string& error)
{
    close();
    m_failed = false;
    m_out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_out) {
        error = "cannot write the trace " + path;
        return false;
    }
    Trace::setSink([this](const Json::Value& event) { write(event); });
    return true;
}

void TraceWriter::close()
{
    if (!m_out.is_open())
        return;
    Trace::setSink(nullptr);
    m_out.close();
    if (!m_out)
        m_failed = true;
}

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
    m_aliasedText = text;
    m_alias = alias;
}

void TraceWriter::applyAlias(Json::Value& value) const
{
    if (value.isString()) {
        std::string text = value.asString();
        bool changed = false;
        for (size_t at = text.find(m_aliasedText); at != std::string::npos;
             at = text.find(m_aliasedText, at + m_alias.size())) {
            text.replace(at, m_aliasedText.size(), m_alias);
            changed = true;
        }
        if (changed)
            value = text;
    } else if (value.isObject() || value.isArray()) {
        for (Json::Value& member : value)
            applyAlias(member);
    }
}

void TraceWriter::write(const Json::Value& event)
{
    const double now = stage::Director::getInstance().getTotalTime();
    if (m_aliasedText.empty()) {
        m_out << line(event, std::llround(now)) << '\n';
    } else {
        Json::Value named = event;
        applyAlias(named);
        m_out << line(named, std::llround(now)) << '\n';
    }
    m_out.flush();
    if (!m_out)
        m_failed = true;
}
