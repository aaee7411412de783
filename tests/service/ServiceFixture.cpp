/*
 * Runs a real service inside the test process and talks to it over HTTP. SetUp() clears the test's
 * data directory and starts the service, whose clock and log are wired to the fixture's members.
 * The request helpers build a parameter list, call() signs it and turns it into a URL, and
 * getUrl() sends it and parses the answer into a Reply. The login helpers build on these, with
 * loginWithPhone() taking the code directly from the running service. The service must be stopped
 * before the fixture is destroyed, since it calls back into it.
 */
#include "ServiceFixture.h"

#include "app/BuildSettings.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>

#include <filesystem>
#include <memory>

namespace servicetest {

// Gives 32 lowercase hex digits, two for each of the 16 bytes. The case matters, since tests
// compare the result as text with the MD5 fields of answers.
std::string md5Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    char buffer[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", digest[i]);
        out += buffer;
    }
    return out;
}

// Encodes byte by byte in the form style: a space becomes "+", and other bytes outside the
// unreserved set become uppercase %XX. "OPPO :OPPO R11" gives "OPPO+%3AOPPO+R11".
std::string urlEncode(const std::string& text)
{
    std::string out;
    char buffer[4];
    // Unsigned, because isalnum() is undefined for negative values and a sign-extended UTF-8 byte
    // would not fit the two digits printed below.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
}

Json::Value parseJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string error;
    // Text that does not parse gives null instead of an error, so callers can pass a plain message
    // and test isNull().
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &error))
        return Json::Value(Json::nullValue);
    return value;
}

std::string signKey() { return BuildSettings::kSignKey; }

void ServiceFixture::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together keep tests apart on disk. The directory is emptied here and not
    // in startService(), so a restart within a test finds its earlier data.
    m_dataDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/service-data/" + info->test_suite_name() + "." + info->name();
    std::error_code error;
    std::filesystem::remove_all(m_dataDir, error);
    startService();
}

void ServiceFixture::TearDown() { stopService(); }

void ServiceFixture::startService(bool testControl)
{
    nimbarra::service::ServiceOptions options;
    options.dataDir = m_dataDir;
    options.pictureDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/service-pictures";
    options.testControl = testControl;
    options.trailerDir = m_trailerDir;
    options.simulatedVideos = m_simulatedVideos;
    // Read on each call, so advanceClock() takes effect in a running service without a restart.
    // Like the log sink below, it captures the fixture.
    options.clock = [this] { return m_now.load(); };
    options.logSink = [this](const std::string& line) {
        std::lock_guard<std::mutex> guard(m_logLock);
        m_log.push_back(line);
    };
    m_service = std::make_unique<nimbarra::service::Service>(options);
    // A fatal assertion leaves only this function. After a failure in SetUp() the test body is
    // skipped, but a test that calls startService() itself carries on.
    ASSERT_GT(m_service->start(), 0) << m_service->lastError();
}

// Can be called twice or with no service. TearDown() needs it because m_service is declared before
// the clock and the log, so it would otherwise be destroyed after the members its callbacks use.
void ServiceFixture::stopService()
{
    if (m_service)
        m_service->stop();
    m_service.reset();
}

Reply ServiceFixture::getUrl(const std::string& url, const httplib::Headers& headers)
{
    const std::string origin = m_service->origin();
    EXPECT_EQ(url.compare(0, origin.size(), origin), 0) << url;
    httplib::Client client(origin);
    client.set_read_timeout(20, 0);
    // The URL is sent exactly as built, as the client program sends it.
    client.set_url_encode(false);
    Reply reply;
    auto response = client.Get(url.substr(origin.size()), headers);
    // Without a response the reply keeps status 0 and a null envelope. That envelope reads as
    // Result 0 and Code 0, so only status tells a failed transfer.
    if (!response)
        return reply;
    reply.status = response->status;
    reply.body = response->body;
    reply.envelope = parseJson(response->body);
    return reply;
}

Reply ServiceFixture::call(const std::string& endpoint, const Parameters& parameters, const std::string& key)
{
    std::string url = m_service->baseUrl() + endpoint;
    std::string signSource;
    // The URL takes the encoded values and the signature the raw ones, both in list order. For
    // BossId, UserId and Version the signed text is "vo300", the user, "3.0" and then the key,
    // without names or separators.
    for (size_t i = 0; i < parameters.size(); ++i) {
        url += (i == 0 ? "?" : "&") + parameters[i].first + "=" + urlEncode(parameters[i].second);
        signSource += parameters[i].second;
    }
    // An empty key selects the build's own; passing another produces a signature made with a
    // different key. The sj parameter is added afterwards and is not signed.
    url += std::string(parameters.empty() ? "?" : "&") + "sign=" + md5Hex(signSource + (key.empty() ? signKey() : key));
    url += "&sj=0";
    return getUrl(url);
}

Reply ServiceFixture::callSimple(const std::string& endpoint, const std::string& userId)
{
    return call(endpoint, {{"BossId", "vo300"}, {"UserId", userId}, {"Version", "3.0"}});
}

namespace {

// Builds the list in alphabetical order of the names, which also fixes the signed text. Optional
// entries are therefore pushed at their place and not appended at the end. A null userType leaves
// the parameter out, while an empty string elsewhere is still sent.
Parameters accountParameters(const std::string& password, const std::string& phone, const std::string& userId,
                             const std::string& verification, const std::string& device, const char* userType,
                             bool loginExtras)
{
    Parameters parameters = {{"APKVersion", "1.0"},   {"BossId", "vo300"},          {"DeviceMode", "OPPO :OPPO R11"},
                             {"DeviceType", "1"},     {"HardwareAccount", device},  {"HotVersion", "1"},
                             {"PassWord", password},  {"PhoneNum", phone}};
    if (loginExtras)
        parameters.push_back({"QQAccount", ""});
    parameters.push_back({"SystemVersion", "5.1.1"});
    parameters.push_back({"ThirdUserId", "99999999111"});
    parameters.push_back({"UserId", userId});
    if (userType)
        parameters.push_back({"UserType", userType});
    parameters.push_back({"VerificationCode", verification});
    parameters.push_back({"Version", "3.0"});
    if (loginExtras)
        parameters.push_back({"WeiXinAccount", ""});
    return parameters;
}

}  // namespace

Reply ServiceFixture::touristLogin(const std::string& device)
{
    // A tourist has no phone: the device number serves as both the user and the hardware account.
    return call("AutoLogin.ashx", accountParameters("", "", device, "", device, "0", false));
}

Reply ServiceFixture::tokenLogin(const std::string& phone, const std::string& token, const std::string& device)
{
    // The token travels as PassWord and the phone as UserId, with PhoneNum left empty.
    return call("AutoLogin.ashx", accountParameters(token, "", phone, "", device, "1", false));
}

Reply ServiceFixture::requestCode(const std::string& phone, const std::string& device)
{
    return call("GetVerificationCode.ashx", {{"BossId", "vo300"},
                                             {"PhoneNum", phone},
                                             {"QQAccount", ""},
                                             {"UserId", device},
                                             {"Version", "3.0"},
                                             {"WeiXinAccount", ""}});
}

Reply ServiceFixture::phoneLogin(const std::string& phone, const std::string& code, const std::string& device)
{
    return call("Login.ashx", accountParameters("", phone, phone, code, device, nullptr, true));
}

std::string ServiceFixture::loginWithPhone(const std::string& phone, const std::string& device)
{
    // The code has to be requested first, since lastSmsCode() is read from the service for this
    // phone. The returned token is what tokenLogin() takes.
    Reply sent = requestCode(phone, device);
    EXPECT_EQ(sent.code(), 0) << sent.body;
    Reply login = phoneLogin(phone, m_service->lastSmsCode(phone), device);
    EXPECT_EQ(login.result(), 0) << login.body;
    EXPECT_EQ(login.code(), 0) << login.body;
    return login.data()["Password"].asString();
}

bool ServiceFixture::logContains(const std::string& text) const
{
    // Takes the same lock as the log sink, so a line added by the service meanwhile cannot disturb
    // the search.
    std::lock_guard<std::mutex> guard(m_logLock);
    for (const std::string& line : m_log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace servicetest
