// The answer of the GPU-server list.
#include "Endpoints.h"

#include "Catalogue.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

namespace nimbarra::service {

// Lists the catalogue's GPU servers as JSON and numbers them from 1 in catalogue order, so an Id
// is a position in this answer and shifts when the catalogue's entries are reordered.
Endpoints::Answer Endpoints::getGpuList(const QueryString&)
{
    Json::Value list(Json::arrayValue);
    int id = 0;
    for (const CatalogueGpuServer& server : m_catalogue.gpuServers()) {
        Json::Value item(Json::objectValue);
        item["Id"] = ++id;
        item["Name"] = server.name;
        item["Url"] = server.url;
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["GPUList"] = list;
    return success("", data);
}

}  // namespace nimbarra::service
