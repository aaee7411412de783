// Starts a service in process for one test: its own data directory and a
// virtual clock, pictures shared between tests so they are drawn once. Requests
// are signed here with the test's own MD5, independent of the service's code.
#pragma once

#include "FaultTable.h"
#include "Service.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace servicetest {

// Characters of a UTF-8 text, as the screens count them (every byte that is
// not a continuation byte begins one).
inline size_t codePoints(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xc0) != 0x80)
            ++count;
    return count;
}

using Parameters = std::vector<std::pair<std::string, std::string>>;

std::string md5Hex(const std::string& data);
std::string urlEncode(const std::string& text);
Json::Value parseJson(const std::string& text);
std::string signKey();

struct Reply {
    int status = 0;  // 0 when the transfer failed
    std::string body;
    Json::Value envelope;  // null when the body is not JSON
    int result() const { return envelope["Result"].asInt(); }
    int code() const { return envelope["Code"].asInt(); }
    std::string description() const { return envelope["Description"].asString(); }
    // The payload: "Data" parsed a second time.
    Json::Value data() const { return parseJson(envelope["Data"].asString()); }
};

class ServiceFixture : public ::testing::Test {
protected:
    static constexpr const char* kDevice = "99999999111";
    static constexpr const char* kPhone = "13800138000";

    void SetUp() override;
    void TearDown() override;
    // Starts (again) on the same data directory.
    void startService(bool testControl = true);
    void stopService();

    // The request as the client sends it: values in the given order, signed over
    // the raw values followed by the key, then "&sign=" and "&sj=0".
    Reply call(const std::string& endpoint, const Parameters& parameters, const std::string& key = "");
    Reply getUrl(const std::string& url, const httplib::Headers& headers = {});
    // The usual B, U, V request.
    Reply callSimple(const std::string& endpoint, const std::string& userId);

    Reply touristLogin(const std::string& device = kDevice);
    Reply requestCode(const std::string& phone = kPhone, const std::string& device = kDevice);
    Reply phoneLogin(const std::string& phone, const std::string& code, const std::string& device = kDevice);
    Reply tokenLogin(const std::string& phone, const std::string& token, const std::string& device = kDevice);
    // Code request and login in one; returns the password token.
    std::string loginWithPhone(const std::string& phone = kPhone, const std::string& device = kDevice);

    void advanceClock(int64_t seconds) { m_now += seconds; }
    int64_t now() const { return m_now; }
    bool logContains(const std::string& text) const;

    std::unique_ptr<nimbarra::service::Service> m_service;
    std::string m_dataDir;
    // Where the next start finds its trailer clips (empty: the build's), and
    // whether it is to name simulated videos instead.
    std::string m_trailerDir;
    bool m_simulatedVideos = false;
    std::atomic<int64_t> m_now{1719800000};  // 2024-07-01, a fixed moment
    mutable std::mutex m_logLock;
    std::vector<std::string> m_log;
};

}  // namespace servicetest
