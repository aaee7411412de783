// The content the service offers, read once from catalogue.json: games, types,
// tabs, topics, guides, products, profile pictures, messages, redeem codes,
// GPU servers and the configuration. Read-only after load, so any thread may
// read it without a lock.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nimbarra::service {

struct CatalogueGame {
    std::string gameId;
    std::string name;
    std::string initials;  // letters typed on the search screen's key grid
    int gameType = 0;
    std::string cloudGameId;
    std::string cloudGameData;
    std::string introduce;
    int consumeDiamondNum = 0;  // diamonds per minute of play
};

// A trailer clip: made at build time (nimbarra-trailers), served under its
// name; the game's name is drawn on it.
struct CatalogueVideo {
    std::string name;  // letters, digits and "-"; the file is NAME.mp4
    std::string gameId;
    int width = 0;
    int height = 0;
    double seconds = 0;
};

struct CatalogueGuideEntry {
    int type = 0;  // 1 picture, 2 video, 3 text
    std::string picture;  // which of the game's pictures ("shot")
    std::string video;  // name of the video
    std::string text;
};

struct CatalogueGuide {
    std::string gameId;
    int strategyType = 0;  // 1 video guides, 2 tips, 3 reviews
    int strategyId = 0;
    std::string strategyName;
    std::vector<CatalogueGuideEntry> entries;
};

struct CatalogueTopic {
    int subjectId = 0;
    std::string subjectName;
    std::string subjectText;
    std::vector<std::string> games;
};

struct CatalogueRecommend {
    std::string kind;  // "video" or "picture"
    int pageId = 0;  // 1 a game, 2 a topic
    std::string pageData;
    int orderId = 0;
    std::string video;  // kind "video": name of the video
};

struct CatalogueProduct {
    std::string productId;
    int type = 1;  // 1 diamonds, 2 membership
    std::string name;
    int rmb = 0;
    int propNum = 0;  // diamonds, or days of membership
    bool isVipBuy = false;
    int vipType = 0;  // the grade a membership product grants
    // Every product picture is this wide (the list leaves the back hint at
    // its right free); its height is the product's own.
    static constexpr int kPictureWidth = 1160;
    int pictureHeight = 180;
};

struct CatalogueIcon {
    int orderId = 0;
    std::string propName;
};

struct CatalogueMessage {
    int type = 0;
    std::string name;
    std::string text;
    std::string updateTime;
};

struct CatalogueRedeemCode {
    std::string code;
    int diamonds = 0;
    int maxUses = 0;
    std::string validUntil;  // "YYYY-MM-DD", inclusive
};

struct CatalogueGpuServer {
    std::string name;
    std::string url;
};

// A phone account that comes with a past: records, favourites, play history and
// messages, given to it when it logs in for the first time, so a demonstration
// shows full lists. Times count back from the first login.
struct CatalogueSeedDiamondRecord {
    int showType = 1;  // 1 purchase, 2 grant, other kinds show neither
    std::string name;
    double daysAgo = 0;
    int diamondNum = 0;
};

struct CatalogueSeedVipRecord {
    int type = 1;
    std::string name;
    double daysAgo = 0;
    int days = 30;  // length of the membership bought
    std::string vipBuyType;
};

struct CatalogueSeedPlay {
    std::string gameId;
    double daysAgo = 0;
    int minutes = 0;
};

struct CatalogueSeedMessage {
    int type = 1;
    std::string name;
    std::string text;
    double daysAgo = 0;
};

struct CatalogueSeedAccount {
    std::string phone;
    std::string nickName;  // empty: the usual "玩家" name
    int diamond = -1;  // -1: the usual first-login gift
    bool loginGift = true;  // false: no first-login gift and no record of it
    int vipType = 0;
    int vipDays = 0;  // days of membership left at the first login
    std::vector<CatalogueSeedDiamondRecord> diamondRecords;
    std::vector<CatalogueSeedVipRecord> vipRecords;
    std::vector<std::string> favourites;
    std::vector<CatalogueSeedPlay> history;
    std::vector<CatalogueSeedMessage> messages;
    // The messages older than this are read already; negative: none is.
    double messagesReadDaysAgo = -1;
    // False: the account gets none of the catalogue's broadcast messages.
    bool broadcasts = true;
};

struct CatalogueConfig {
    bool loginBindPhone = false;
    bool isVideoPlay = true;
    bool isMenuVideoPlay = true;
    int gaveDiamond = 0;
    int loginGaveDiamond = 0;
    std::string tvControlPath;
    std::string qqQunText;
    std::string qqQuanKey;
    std::string codeUrl;
    std::string usersNotice;
};

class Catalogue {
public:
    // False with a reason when the file is missing or not the expected shape.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, std::string& error);

    const CatalogueConfig& config() const { return m_config; }
    const std::vector<std::pair<int, std::string>>& gameTypes() const { return m_gameTypes; }
    std::string gameTypeName(int gameType) const;
    const std::vector<CatalogueGame>& games() const { return m_games; }
    const CatalogueGame* game(const std::string& gameId) const;
    const std::vector<std::pair<std::string, int>>& tabs() const { return m_tabs; }
    const std::vector<int>& tabGameTypes() const { return m_tabGameTypes; }
    const std::vector<CatalogueRecommend>& menuRecommend() const { return m_menuRecommend; }
    const std::vector<std::string>& menuGames() const { return m_menuGames; }
    const std::vector<CatalogueRecommend>& subjectRecommend() const { return m_subjectRecommend; }
    const std::vector<CatalogueTopic>& topics() const { return m_topics; }
    const CatalogueTopic* topic(int subjectId) const;
    const std::vector<CatalogueGuide>& guides() const { return m_guides; }
    const CatalogueGuide* guide(int strategyType, int strategyId) const;
    const std::vector<CatalogueVideo>& videos() const { return m_videos; }
    const CatalogueVideo* video(const std::string& name) const;
    const std::vector<CatalogueProduct>& products() const { return m_products; }
    const CatalogueProduct* product(const std::string& productId) const;
    const std::vector<CatalogueIcon>& icons() const { return m_icons; }
    const CatalogueIcon* icon(int orderId) const;
    const std::vector<CatalogueMessage>& messages() const { return m_messages; }
    const CatalogueRedeemCode* redeemCode(const std::string& code) const;
    const std::vector<CatalogueGpuServer>& gpuServers() const { return m_gpuServers; }
    const std::string& taoBaoUrl() const { return m_taoBaoUrl; }
    // The seed of a phone number, or nullptr.
    const CatalogueSeedAccount* seedAccount(const std::string& phone) const;
    // Whether the catalogue's broadcast messages reach this account.
    bool receivesBroadcasts(const std::string& userId) const;

private:
    CatalogueConfig m_config;
    std::vector<std::pair<int, std::string>> m_gameTypes;
    std::vector<CatalogueGame> m_games;
    std::map<std::string, size_t> m_gameIndex;
    std::vector<std::pair<std::string, int>> m_tabs;  // name, type
    std::vector<int> m_tabGameTypes;
    std::vector<CatalogueRecommend> m_menuRecommend;
    std::vector<std::string> m_menuGames;
    std::vector<CatalogueRecommend> m_subjectRecommend;
    std::vector<CatalogueTopic> m_topics;
    std::vector<CatalogueGuide> m_guides;
    std::vector<CatalogueVideo> m_videos;
    std::vector<CatalogueProduct> m_products;
    std::vector<CatalogueIcon> m_icons;
    std::vector<CatalogueMessage> m_messages;
    std::vector<CatalogueRedeemCode> m_redeemCodes;
    std::vector<CatalogueGpuServer> m_gpuServers;
    std::string m_taoBaoUrl;
    std::vector<CatalogueSeedAccount> m_seedAccounts;
};

}  // namespace nimbarra::service
