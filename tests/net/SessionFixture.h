// Test fixture pieces for NetHander: the session values saved and restored
// around each test, a receiver that records its answers, the requests caught
// by the transport seam, and the platform log lines.
#pragma once

#include "net/Callback.h"
#include "net/NetHander.h"
#include "stage/HttpClient.h"
#include "stage/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Every session static, as a copy that goes back when the test ends.
class SavedSession {
public:
    SavedSession()
    {
        for (std::string* value : refs())
            m_saved.push_back(*value);
    }
    ~SavedSession()
    {
        std::vector<std::string*> values = refs();
        for (size_t i = 0; i < values.size(); ++i)
            *values[i] = m_saved[i];
    }

private:
    static std::vector<std::string*> refs()
    {
        return {&NetHander::serverUrl,      &NetHander::key,         &NetHander::brisoltUrl,
                &NetHander::appId,          &NetHander::appKey,      &NetHander::bossId,
                &NetHander::factUserId,     &NetHander::userId,      &NetHander::loginUserId,
                &NetHander::thirdUserId,    &NetHander::portVersion, &NetHander::apkVersonCode,
                &NetHander::apkVersionName, &NetHander::hotVersion,  &NetHander::deviceType,
                &NetHander::deviceMode,     &NetHander::systemVersion, &NetHander::networkOperator,
                &NetHander::simOperator,    &NetHander::gameId,      &NetHander::regionId,
                &NetHander::regionIdList};
    }
    std::vector<std::string> m_saved;
};

class RecordingReceiver : public Callback {
public:
    struct Answer {
        std::string data;
        std::string tag;
    };
    void call(const std::string& data, const std::string& tag) override
    {
        answers.push_back({data, tag});
        if (onCall)
            onCall(data, tag);
    }
    std::vector<Answer> answers;
    std::function<void(const std::string&, const std::string&)> onCall;
};

// Collects the platform log lines written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        stage::setLogToStderr(false);
        m_id = stage::addLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture()
    {
        stage::removeLogSink(m_id);
        stage::setLogToStderr(true);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    int m_id = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Catches what NetHander would hand to the HTTP client.
class CaughtRequests {
public:
    CaughtRequests()
    {
        NetHander::setTransportForTesting([this](stage::HttpRequest* request) { requests.emplace_back(request); });
    }
    ~CaughtRequests() { NetHander::setTransportForTesting(nullptr); }

    // Completes a caught request as the HTTP client would.
    static void deliver(stage::HttpRequest* request, bool succeed, long code, const std::string& body,
                        const std::string& error = "")
    {
        auto response = stage::make<stage::HttpResponse>(request);
        response->setSucceed(succeed);
        response->setResponseCode(code);
        response->setResponseData(body);
        response->setErrorBuffer(error);
        request->getCallback()(response.get());
    }

    std::vector<stage::RefPtr<stage::HttpRequest>> requests;
};
