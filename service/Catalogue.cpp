/*
 * Turns the catalogue's JSON text into typed lists and answers lookups on them. load() reads the
 * file into memory and hands the text to loadText(), which parses it, copies section after section
 * into the members and then checks the references between sections. The order of sections matters:
 * clips are checked against the games while they are read, and guides, recommendations and seed
 * accounts are checked only once the lists they point at are filled. The small readers at the top
 * supply a default for a missing or mistyped value. The lookups return pointers into the member
 * vectors, so a pointer is good only until the next load.
 */
#include "Catalogue.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace nimbarra::service {

namespace {

// Reads never throw: a member of the wrong type reads as the default, and the
// loader's checks below reject a catalogue whose essentials are missing.
const Json::Value& member(const Json::Value& object, const char* key)
{
    // Static, because a reference to it is returned and must outlive the call. It also lets calls
    // be chained: looking up a key in this null yields null again, so a missing parent object
    // needs no check of its own.
    static const Json::Value null;
    if (!object.isObject())
        return null;
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    return value ? *value : null;
}

// The result is a copy, so it stays valid after the parsed document is gone. A number is not
// turned into text: a Phone written without quotes reads as the fallback.
std::string text(const Json::Value& object, const char* key, const std::string& fallback = "")
{
    const Json::Value& value = member(object, key);
    return value.isString() ? value.asString() : fallback;
}

// isInt() also checks the range, so asInt() cannot throw here: 3000000000 does not fit an int and
// reads as the fallback, as do 2.5 and the string "30".
int integer(const Json::Value& object, const char* key, int fallback = 0)
{
    const Json::Value& value = member(object, key);
    return value.isInt() ? value.asInt() : fallback;
}

// Whole numbers count too, so a DaysAgo of 3 reads as 3.0.
double real(const Json::Value& object, const char* key, double fallback = 0)
{
    const Json::Value& value = member(object, key);
    return value.isNumeric() ? value.asDouble() : fallback;
}

bool flag(const Json::Value& object, const char* key, bool fallback = false)
{
    const Json::Value& value = member(object, key);
    return value.isBool() ? value.asBool() : fallback;
}

// Returns a reference to the document's own array or to the static empty one, never a temporary,
// so callers can put the call straight into a range-for. A missing list simply loops zero times.
const Json::Value& array(const Json::Value& object, const char* key)
{
    static const Json::Value empty(Json::arrayValue);
    const Json::Value& value = member(object, key);
    return value.isArray() ? value : empty;
}

// Keeps the order of the list and drops nothing: an item that is not an object becomes an entry of
// defaults. Whether a named video exists is checked at the end of loadText(), because the clips
// are not loaded yet when this runs.
std::vector<CatalogueRecommend> readRecommend(const Json::Value& list)
{
    std::vector<CatalogueRecommend> out;
    for (const Json::Value& item : list) {
        CatalogueRecommend entry;
        entry.kind = text(item, "Kind");
        entry.pageId = integer(item, "PageId");
        entry.pageData = text(item, "PageData");
        entry.orderId = integer(item, "OrderId");
        entry.video = text(item, "Video");
        out.push_back(entry);
    }
    return out;
}

std::vector<CatalogueSeedAccount> readSeedAccounts(const Json::Value& list)
{
    std::vector<CatalogueSeedAccount> out;
    for (const Json::Value& item : list) {
        CatalogueSeedAccount seed;
        seed.phone = text(item, "Phone");
        seed.nickName = text(item, "NickName");
        // The fallback is -1 and not 0 so that an absent Diamond can be told from a balance of
        // zero: "Diamond": 0 gives 0, no Diamond gives -1. MessagesReadDaysAgo below uses -1 in
        // the same way.
        seed.diamond = integer(item, "Diamond", -1);
        seed.loginGift = flag(item, "LoginGift", true);
        seed.vipType = integer(item, "VipType");
        seed.vipDays = integer(item, "VipDays");
        // The braces fill the record in the order its fields are declared in the header. ShowType
        // and DiamondNum are both int, so swapping those fields there would still compile and
        // silently exchange the values. The same holds for the other record lists here.
        for (const Json::Value& record : array(item, "DiamondRecords"))
            seed.diamondRecords.push_back({integer(record, "ShowType", 1), text(record, "Name"),
                                           real(record, "DaysAgo"), integer(record, "DiamondNum")});
        for (const Json::Value& record : array(item, "VipRecords"))
            seed.vipRecords.push_back({integer(record, "Type", 1), text(record, "Name"), real(record, "DaysAgo"),
                                       integer(record, "Days", 30), text(record, "VipBuyType")});
        for (const Json::Value& gameId : array(item, "Favourites"))
            if (gameId.isString())
                seed.favourites.push_back(gameId.asString());
        for (const Json::Value& play : array(item, "History"))
            seed.history.push_back({text(play, "GameId"), real(play, "DaysAgo"), integer(play, "Minutes")});
        for (const Json::Value& message : array(item, "Messages"))
            seed.messages.push_back({integer(message, "Type", 1), text(message, "Name"), text(message, "Text"),
                                     real(message, "DaysAgo")});
        seed.messagesReadDaysAgo = real(item, "MessagesReadDaysAgo", -1);
        seed.broadcasts = flag(item, "Broadcasts", true);
        // The seed holds five vectors, so it is moved rather than copied; it must not be used
        // after this line.
        out.push_back(std::move(seed));
    }
    return out;
}

}  // namespace

bool Catalogue::load(const std::string& path, std::string& error)
{
    // Binary mode hands the bytes to the parser as they are on disk, without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the catalogue " + path;
        return false;
    }
    std::stringstream buffer;
    // An empty file adds nothing to the buffer, so loadText() gets an empty string and reports it
    // as not being a JSON object.
    buffer << file.rdbuf();
    return loadText(buffer.str(), error);
}

bool Catalogue::loadText(const std::string& source, std::string& error)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Owns the whole parsed tree. The references that member() and array() return point into it,
    // so whatever is kept has to be copied into the members before this function returns.
    Json::Value root;
    std::string parseError;
    bool parsed = false;
    // JsonCpp reports ordinary syntax errors through the return value but throws on some input,
    // such as nesting beyond its stack limit. Catching here turns both into the same false result
    // with a reason.
    try {
        parsed = reader->parse(source.data(), source.data() + source.size(), &root, &parseError);
    } catch (const std::exception& exception) {
        parseError = exception.what();
    }
    // The second test matters for valid JSON of another shape: [1, 2] parses, yet has no members
    // to read. The reason after the colon is then empty.
    if (!parsed || !root.isObject()) {
        error = "the catalogue is not a JSON object: " + parseError;
        return false;
    }

    // Config may be missing altogether: the two video switches then come out true, the other
    // switch false, the amounts 0 and the texts empty. Each field is assigned, so a second load
    // keeps nothing of the first configuration.
    const Json::Value& config = member(root, "Config");
    m_config.loginBindPhone = flag(config, "LoginBindPhone");
    m_config.isVideoPlay = flag(config, "IsVideoPlay", true);
    m_config.isMenuVideoPlay = flag(config, "IsMenuVideoPlay", true);
    m_config.gaveDiamond = integer(config, "GaveDiamond");
    m_config.loginGaveDiamond = integer(config, "LoginGaveDiamond");
    m_config.tvControlPath = text(config, "TVControlUrl");
    m_config.qqQunText = text(config, "QQQunText");
    m_config.qqQuanKey = text(config, "QQQuanKey");
    m_config.codeUrl = text(config, "CodeUrl");
    m_config.usersNotice = text(config, "UsersNotice");

    m_gameTypes.clear();
    for (const Json::Value& item : array(root, "GameTypes"))
        m_gameTypes.emplace_back(integer(item, "GameType"), text(item, "Name"));

    m_tabs.clear();
    // Runs parallel to m_tabs: the game type of the tab at position 2 is at position 2 here. Both
    // lists must be cleared, filled and ordered together.
    m_tabGameTypes.clear();
    for (const Json::Value& item : array(root, "Tabs")) {
        m_tabs.emplace_back(text(item, "Name"), integer(item, "Type"));
        m_tabGameTypes.push_back(integer(item, "GameType"));
    }

    m_games.clear();
    // The index holds positions in m_games, so the two are cleared together; an old entry would
    // point at the wrong game or past the end, and would make a reloaded id look repeated.
    m_gameIndex.clear();
    for (const Json::Value& item : array(root, "Games")) {
        CatalogueGame game;
        game.gameId = text(item, "GameId");
        game.name = text(item, "Name");
        game.initials = text(item, "Initials");
        game.gameType = integer(item, "GameType");
        game.cloudGameId = text(item, "CloudGameId");
        game.cloudGameData = text(item, "CloudGameData");
        game.introduce = text(item, "Introduce");
        game.consumeDiamondNum = integer(item, "ConsumeDiamondNum");
        // Asks m_gameIndex directly because the local variable game hides the method game() inside
        // this loop. Refusing an empty id also means that a reference whose GameId is missing, and
        // so reads as "", can never match a game.
        if (game.gameId.empty() || game.name.empty() || m_gameIndex.count(game.gameId)) {
            error = "a game without an id or name, or a repeated id: " + game.gameId;
            return false;
        }
        // Taken before the push, size() is the position the game is about to get: 0 for the first,
        // 1 for the second. Positions stay right when the vector grows and moves its elements,
        // which stored pointers would not.
        m_gameIndex[game.gameId] = m_games.size();
        m_games.push_back(game);
    }

    // Without a Menu object this is the shared null, and both menu lists come out empty.
    const Json::Value& menu = member(root, "Menu");
    m_menuRecommend = readRecommend(array(menu, "Recommend"));
    m_menuGames.clear();
    for (const Json::Value& item : array(menu, "Games"))
        if (item.isString())
            m_menuGames.push_back(item.asString());
    m_subjectRecommend = readRecommend(array(root, "SubjectRecommend"));

    m_topics.clear();
    for (const Json::Value& item : array(root, "Topics")) {
        CatalogueTopic topic;
        topic.subjectId = integer(item, "SubjectId");
        topic.subjectName = text(item, "SubjectName");
        topic.subjectText = text(item, "SubjectText");
        for (const Json::Value& gameId : array(item, "Games"))
            if (gameId.isString())
                topic.games.push_back(gameId.asString());
        m_topics.push_back(topic);
    }

    m_guides.clear();
    for (const Json::Value& item : array(root, "Guides")) {
        CatalogueGuide guide;
        guide.gameId = text(item, "GameId");
        guide.strategyType = integer(item, "StrategyType");
        guide.strategyId = integer(item, "StrategyId");
        guide.strategyName = text(item, "StrategyName");
        for (const Json::Value& entryValue : array(item, "Entries")) {
            CatalogueGuideEntry entry;
            entry.type = integer(entryValue, "Type");
            entry.picture = text(entryValue, "Picture");
            entry.video = text(entryValue, "Video");
            entry.text = text(entryValue, "Text");
            guide.entries.push_back(entry);
        }
        m_guides.push_back(guide);
    }

    // Must come after the games, since each clip's GameId is looked up below, and must be cleared
    // first, since video() searches the clips accepted so far to find a repeated name.
    m_videos.clear();
    for (const Json::Value& item : array(root, "Videos")) {
        // Not named video, as that would hide the method video() that the check below calls.
        CatalogueVideo clip;
        clip.name = text(item, "Name");
        clip.gameId = text(item, "GameId");
        clip.width = integer(item, "W");
        clip.height = integer(item, "H");
        clip.seconds = real(item, "Seconds", 0.0);
        // The name becomes a file name and a URL path segment.
        const bool plainName = !clip.name.empty() && clip.name.find_first_not_of(
                                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") ==
                                                          std::string::npos;
        // A missing size or length reads as 0 and is refused here. Both sides must be even and at
        // most 1920 by 1080, and the length above 0 and up to 60 seconds: 1280 by 720 for 12.5
        // seconds passes, 1281 by 720 does not. Writing !(seconds > 0) instead of seconds <= 0
        // also refuses a NaN.
        if (!plainName || video(clip.name) || !game(clip.gameId) || clip.width <= 0 || clip.height <= 0 ||
            clip.width % 2 || clip.height % 2 || clip.width > 1920 || clip.height > 1080 || !(clip.seconds > 0) ||
            clip.seconds > 60) {
            error = "an unusable or repeated video: " + clip.name;
            return false;
        }
        m_videos.push_back(clip);
    }

    m_products.clear();
    for (const Json::Value& item : array(root, "Products")) {
        CatalogueProduct product;
        product.productId = text(item, "ProductId");
        product.type = integer(item, "Type", 1);
        product.name = text(item, "Name");
        product.rmb = integer(item, "RMBNun");
        product.propNum = integer(item, "PropNum");
        product.isVipBuy = flag(item, "IsVipBuy");
        product.vipType = integer(item, "VipType");
        // The fallback is the value the new product already has, so the default height of 180 is
        // kept in one place, the header.
        product.pictureHeight = integer(item, "PictureHeight", product.pictureHeight);
        m_products.push_back(product);
    }

    m_icons.clear();
    for (const Json::Value& item : array(root, "Icons"))
        m_icons.push_back({integer(item, "OrderId"), text(item, "PropName")});

    m_messages.clear();
    for (const Json::Value& item : array(root, "Messages"))
        m_messages.push_back({integer(item, "Type"), text(item, "Name"), text(item, "Text"), text(item, "UpdateTime")});

    m_redeemCodes.clear();
    for (const Json::Value& item : array(root, "RedeemCodes"))
        m_redeemCodes.push_back(
            {text(item, "Code"), integer(item, "Diamonds"), integer(item, "MaxUses"), text(item, "ValidUntil")});

    m_gpuServers.clear();
    for (const Json::Value& item : array(root, "GPUServers"))
        m_gpuServers.push_back({text(item, "Name"), text(item, "Url")});

    m_taoBaoUrl = text(member(root, "TaoBao"), "Url");
    m_seedAccounts = readSeedAccounts(array(root, "SeedAccounts"));

    // Everything a listing points at must exist, or a screen would open on nothing.
    for (const std::string& gameId : m_menuGames)
        if (!game(gameId)) {
            error = "the menu names an unknown game " + gameId;
            return false;
        }
    // A topic without games passes; only the ids it does list must exist.
    for (const CatalogueTopic& topic : m_topics)
        for (const std::string& gameId : topic.games)
            if (!game(gameId)) {
                error = "a topic names an unknown game " + gameId;
                return false;
            }
    for (const CatalogueGuide& guide : m_guides) {
        if (!game(guide.gameId)) {
            error = "a guide names an unknown game " + guide.gameId;
            return false;
        }
        // Only entries of type 2 need an existing clip. For other types the Video text is kept
        // without a check.
        for (const CatalogueGuideEntry& entry : guide.entries)
            if (entry.type == 2 && !video(entry.video)) {
                error = "a guide names an unknown video " + entry.video;
                return false;
            }
    }
    // Loops over pointers so that neither list is copied; both obey the same rule, that an entry
    // of kind "video" names a loaded clip.
    for (const auto* list : {&m_menuRecommend, &m_subjectRecommend})
        for (const CatalogueRecommend& entry : *list)
            if (entry.kind == "video" && !video(entry.video)) {
                error = "a recommendation names an unknown video " + entry.video;
                return false;
            }
    for (const CatalogueSeedAccount& seed : m_seedAccounts) {
        for (const std::string& gameId : seed.favourites)
            if (!game(gameId)) {
                error = "a seed account names an unknown game " + gameId;
                return false;
            }
        // Unlike Favourites, where items that are not strings were skipped, a play without a
        // GameId was kept with an empty id, so it fails here.
        for (const CatalogueSeedPlay& play : seed.history)
            if (!game(play.gameId)) {
                error = "a seed account names an unknown game " + play.gameId;
                return false;
            }
    }
    // Reached with no games only if nothing above referred to one. The text {} is an example: it
    // passes each earlier check and is refused here.
    if (m_games.empty()) {
        error = "the catalogue has no games";
        return false;
    }
    return true;
}

// An unknown type gives an empty string, which looks the same as a type listed without a Name. If
// a type is listed twice, the first name wins.
std::string Catalogue::gameTypeName(int gameType) const
{
    for (const auto& entry : m_gameTypes)
        if (entry.first == gameType)
            return entry.second;
    return {};
}

// Finds the position through the index instead of scanning the list. Returns nullptr for an
// unknown id, which loadText() relies on for its reference checks.
const CatalogueGame* Catalogue::game(const std::string& gameId) const
{
    auto found = m_gameIndex.find(gameId);
    return found == m_gameIndex.end() ? nullptr : &m_games[found->second];
}

const CatalogueTopic* Catalogue::topic(int subjectId) const
{
    for (const CatalogueTopic& topic : m_topics)
        if (topic.subjectId == subjectId)
            return &topic;
    return nullptr;
}

// Both numbers must match, so type 1 with id 5 and type 2 with id 5 are different guides. Loading
// does not refuse a repeated pair; the first one in the catalogue is returned.
const CatalogueGuide* Catalogue::guide(int strategyType, int strategyId) const
{
    for (const CatalogueGuide& guide : m_guides)
        if (guide.strategyId == strategyId && guide.strategyType == strategyType)
            return &guide;
    return nullptr;
}

const CatalogueVideo* Catalogue::video(const std::string& name) const
{
    for (const CatalogueVideo& clip : m_videos)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

// Ids are compared exactly, including case. Repeated ids are not refused on loading, and the first
// product wins.
const CatalogueProduct* Catalogue::product(const std::string& productId) const
{
    for (const CatalogueProduct& product : m_products)
        if (product.productId == productId)
            return &product;
    return nullptr;
}

const CatalogueIcon* Catalogue::icon(int orderId) const
{
    for (const CatalogueIcon& icon : m_icons)
        if (icon.orderId == orderId)
            return &icon;
    return nullptr;
}

const CatalogueSeedAccount* Catalogue::seedAccount(const std::string& phone) const
{
    for (const CatalogueSeedAccount& seed : m_seedAccounts)
        if (seed.phone == phone)
            return &seed;
    return nullptr;
}

// Accounts without a seed receive broadcasts; only a seed with Broadcasts set to false turns them
// off.
bool Catalogue::receivesBroadcasts(const std::string& userId) const
{
    // Phone accounts are known by their number.
    const CatalogueSeedAccount* seed = seedAccount(userId);
    return !seed || seed->broadcasts;
}

// Matches the code alone. MaxUses and ValidUntil are not looked at here, so a found code may still
// be used up or expired, and the caller has to decide that.
const CatalogueRedeemCode* Catalogue::redeemCode(const std::string& code) const
{
    for (const CatalogueRedeemCode& entry : m_redeemCodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

}  // namespace nimbarra::service
