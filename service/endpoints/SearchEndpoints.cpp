// The answer of the game search.
#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

namespace {

constexpr int kMaxSearchResults = 20;

}  // namespace

Endpoints::Answer Endpoints::getSearchList(const QueryString& query)
{
    const std::string keyword = trimmed(query.get("SearchInfo"));
    const std::string upper = upperAscii(keyword);
    Json::Value list(Json::arrayValue);
    if (!keyword.empty())
        for (const CatalogueGame& game : m_catalogue.games()) {
            if (int(list.size()) >= kMaxSearchResults)
                break;
            // The key grid types initials; a name or id typed elsewhere matches too.
            if (upperAscii(game.initials).find(upper) != std::string::npos ||
                game.name.find(keyword) != std::string::npos || game.gameId == keyword)
                list.append(gameSummary(game.gameId));
        }
    Json::Value data(Json::objectValue);
    data["SearchList"] = list;
    return success("", data);
}

}  // namespace nimbarra::service
