/*
 * Keeps a service running on a test's own data directory and catalogue for as long as the object
 * lives, and writes the host configuration that names its address.
 */
#include "ScenarioScripts.h"

#include <json/json.h>

namespace scenario {

OwnService::OwnService(const std::string& dataDir, const std::string& cataloguePath)
{
    nimbarra::service::ServiceOptions options;
    options.dataDir = dataDir;
    options.pictureDir = NIMBARRA_SIM_PICTURE_DIR;
    options.cataloguePath = cataloguePath;
    options.demoSmsCode = kSmsCode;
    options.logSink = [](const std::string&) {};
    m_service = std::make_unique<nimbarra::service::Service>(options);
    // A constructor cannot hold ASSERT_GT, so a failed start is recorded with its error and
    // construction goes on.
    EXPECT_GT(m_service->start(), 0) << m_service->lastError();
}

OwnService::~OwnService() { m_service->stop(); }

std::string OwnService::hostConfig() const
{
    Json::Value config(Json::objectValue);
    config["answers"]["getServerUrl"] = m_service->baseUrl();
    return Json::FastWriter().write(config);
}

}  // namespace scenario
