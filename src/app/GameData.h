// One entry of the search history: a game opened from the search results.
#pragma once

#include <string>

struct GameData {
    std::string gameName;
    std::string gameId;
};
