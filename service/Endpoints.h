// The answers of the service API: one handler per endpoint of the request
// catalogue, each returning the four-member envelope ("Result", "Code",
// "Description", "Data" with the payload as a JSON text inside a string).
// Result 0 means the request was understood; Code 0 means it succeeded. A
// refused request never carries data.
//
// Not thread-safe: the service calls it only while holding its state lock.
#pragma once

#include "QueryString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Json {
class Value;
}

namespace nimbarra::service {

class Catalogue;
class PictureStore;
class ServiceState;
class TrailerStore;
struct Account;

class Endpoints {
public:
    using Clock = std::function<int64_t()>;
    using Logger = std::function<void(const std::string&)>;

    struct Answer {
        int status = 200;
        std::string body;
    };

    // Result values of a request that was not served.
    static constexpr int kResultBadSignature = 1;
    static constexpr int kResultBadRequest = 2;
    static constexpr int kResultUnknownEndpoint = 3;
    // Code values of a served request that was refused.
    static constexpr int kCodeRefused = 1;
    static constexpr int kCodeUnknownAccount = 2;
    static constexpr int kCodeLoginRequired = 3;

    Endpoints(const Catalogue& catalogue, const PictureStore& pictures, ServiceState& state, Clock clock, Logger log);

    // "http://host:port"; picture, video and notify URLs are built on it.
    void setOrigin(const std::string& origin) { m_origin = origin; }
    void setDemoSmsCode(const std::string& code) { m_demoSmsCode = code; }
    // The clips video URLs lead to; without them (or when told to simulate)
    // the answers name simulated videos.
    void setTrailers(const TrailerStore* trailers, bool simulated)
    {
        m_trailers = trailers;
        m_simulatedVideos = simulated;
    }

    // A signed request to `endpoint`; the signature has been checked already.
    Answer answer(const std::string& endpoint, const QueryString& query);
    // The payment provider's notification (the order's BuyBackUrl); unsigned,
    // but only the holder of the order's notify secret can use it.
    Answer buyBack(const QueryString& query);

    static std::string envelope(int result, int code, const std::string& description, const std::string& data = "");
    static Answer refusal(int result, const std::string& description, int status = 200);

    // Test support: the last code sent to a phone, "" when none.
    std::string lastSmsCode(const std::string& phone) const;

    // "sim-video://NAME?length=SECONDS": the simulated video view plays NAME
    // for the given media length. NAME uses letters, digits and "-" only.
    static std::string simulatedVideoUrl(const std::string& name, double lengthSeconds);

private:
    using Handler = Answer (Endpoints::*)(const QueryString&);

    Answer getConfig(const QueryString& query);
    Answer autoLogin(const QueryString& query);
    Answer login(const QueryString& query);
    Answer logout(const QueryString& query);
    Answer getVerificationCode(const QueryString& query);
    Answer getUserData(const QueryString& query);
    Answer getMenuTab(const QueryString& query);
    Answer getMenu(const QueryString& query);
    Answer getSubjectList(const QueryString& query);
    Answer getGameList(const QueryString& query);
    Answer getSubjectDetails(const QueryString& query);
    Answer getGameFavoriteList(const QueryString& query);
    Answer getMyGameHistory(const QueryString& query);
    Answer getGameDetails(const QueryString& query);
    Answer setGameFavoriteStatus(const QueryString& query);
    Answer getGameToken(const QueryString& query);
    Answer getShopList(const QueryString& query);
    Answer getRechargeMoney(const QueryString& query);
    Answer getOrderStage(const QueryString& query);
    Answer getUserVipData(const QueryString& query);
    Answer getUserDiamondData(const QueryString& query);
    Answer getPrefIcon(const QueryString& query);
    Answer saveUserIcon(const QueryString& query);
    Answer saveNickName(const QueryString& query);
    Answer getTaoBaoData(const QueryString& query);
    Answer receiveCodeAward(const QueryString& query);
    Answer getMiscellaneous(const QueryString& query);
    Answer getUserMessage(const QueryString& query);
    Answer gameStrategyList(const QueryString& query);
    Answer getDataDetails(const QueryString& query);
    Answer getSearchList(const QueryString& query);
    Answer getGpuList(const QueryString& query);

    Answer success(const std::string& description, const Json::Value& data);
    Answer refused(int code, const std::string& description);
    // The account a request acts for; `answer` is set when there is none (or
    // it is a tourist and `phoneOnly`).
    bool requireAccount(const QueryString& query, bool phoneOnly, Account& account, Answer& answer);

    Json::Value image(const std::string& key, int width, int height) const;
    // Where the catalogue's video NAME is played from: the served clip, or a
    // simulated video of the clip's length.
    std::string videoUrl(const std::string& name) const;
    // A video descriptor for the catalogue's clip `videoName` of the game.
    Json::Value trailer(const std::string& gameId, const std::string& videoName, const std::string& posterKey,
                        int width, int height) const;
    Json::Value gameSummary(const std::string& gameId) const;
    Json::Value recommendList(bool subjectTab) const;
    int64_t now() const { return m_clock(); }

    const Catalogue& m_catalogue;
    const PictureStore& m_pictures;
    ServiceState& m_state;
    Clock m_clock;
    Logger m_log;
    std::string m_origin;
    std::string m_demoSmsCode;
    const TrailerStore* m_trailers = nullptr;
    bool m_simulatedVideos = false;
    std::map<std::string, Handler> m_handlers;
    std::map<std::string, std::string> m_lastSmsCodes;
};

}  // namespace nimbarra::service
