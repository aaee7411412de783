// NetHander: the service client of one screen or tab layer, and the session
// values that every request carries.
//
// A request operation builds its URL parameter by parameter (put/putEncode, in
// ascending order of the parameter names), signs the concatenated values with
// MD5 and the build's signing key, and sends it through stage::HttpClient. The
// answer comes back on the user-interface thread as callBack->call(data, tag),
// data empty when the transfer failed. After close() nothing reaches callBack
// any more: it may belong to a screen that is gone.
//
// Everything here, the statics included, is used on the user-interface thread
// only; the HTTP client does the transfer on its worker and delivers here.
#pragma once

#include "stage/Node.h"

#include <functional>
#include <string>

class Callback;

namespace stage {
class HttpRequest;
class HttpResponse;
}  // namespace stage

class NetHander : public stage::Node {
public:
    static stage::RefPtr<NetHander> create();
    NetHander();
    bool init() override;

    void setCallBack(Callback* callBack);
    // Once closed, answers still in flight are dropped without touching callBack.
    void close();
    bool isClosed() const { return closed; }

    // URL building. The first parameter (no "?" in url yet) restarts the signature text.
    std::string put(const std::string& url, const std::string& name, const std::string& value);
    // As put, with the value URL-encoded in the URL; the signature takes the raw value.
    std::string putEncode(const std::string& url, const std::string& name, const std::string& value);

    // Sending. "&sj=0" is appended here, outside the signature.
    void doSend(const std::string& url);
    // The second argument is not used; the body is sent up to its first NUL byte.
    void postDoSend(const std::string& url, const std::string& ignored, const std::string& body);
    // Completion handler given to the HTTP client.
    void callbackSend(stage::Ref* sender, stage::HttpResponse* response);

    // Fills the session values from the host's sixteen start-up queries.
    // Runs once at start-up, before any request is built.
    static void getInfo();

    // The service request catalogue (NetHanderRequests.cpp). Each sends one
    // signed GET whose answer arrives with the endpoint name as its tag.
    void getGameUserData();
    void getMenuTab();
    void getMenu();
    void getSubjectList();
    void getMyGameHistory();
    void getGameToken();
    void getShopList();
    void getUserVipData();
    void getUserDiamondData();
    void getPrefIcon();
    void getTaoBaoData();
    void getGPUList();
    void getConfig();
    void getGameList(int gameType);
    void getSubjectDetails(int subjectId);
    void getGameFavoriteList();
    void getGameDetails(const std::string& gameId);
    void setGameFavoriteStatus(const std::string& gameId);
    void getSearchList(const std::string& searchInfo);
    void getOrderNum(const std::string& productId);
    void getOrderStage(const std::string& orderCode);
    void saveUserIcon(int orderId);
    void saveNickName(const std::string& nickName);
    void getReceiveCodeAward(const std::string& verifyCode);
    void getMiscellaneous(int type);
    void getUserMessage(int type);
    void getGameStrategyList(const std::string& gameId, int strategyType);
    void getDataDetails(int dataType, int dataId);
    void sendVerificationCode(const std::string& phoneNum, const std::string& weiXinAccount,
                              const std::string& qqAccount);
    void autoLogin(const std::string& account, const std::string& password, int userType);
    void login(const std::string& phoneNum, const std::string& verificationCode, const std::string& weiXinAccount,
               const std::string& qqAccount);
    void logout();

    // Test seam: while set, doSend/postDoSend hand the finished request to this
    // function instead of the HTTP client (no network). Reset with nullptr.
    using TransportForTesting = std::function<void(stage::HttpRequest* request)>;
    static void setTransportForTesting(TransportForTesting transport);

    // Members (scratch space of the request being built, and the last answer).
    Callback* callBack = nullptr;  // not owned
    std::string responseData;
    std::string requestTag;
    std::string signSource;
    bool closed = false;

    // Session values.
    static std::string serverUrl;
    static std::string key;
    static std::string brisoltUrl;
    static std::string appId;
    static std::string appKey;
    static std::string bossId;
    static std::string factUserId;
    static std::string userId;
    static std::string loginUserId;
    static std::string thirdUserId;
    static std::string portVersion;
    static std::string apkVersonCode;
    static std::string apkVersionName;
    static std::string hotVersion;
    static std::string deviceType;
    static std::string deviceMode;
    static std::string systemVersion;
    static std::string networkOperator;
    static std::string simOperator;
    static std::string gameId;
    static std::string regionId;
    static std::string regionIdList;

    // The path of the check-up service below the host that "getYunServer" names.
    static const char* const kCheckupPath;

private:
    // How the "httpUrl:%s" line shows a signed URL: account requests carry the
    // password token and the SMS code, so their query never reaches the log.
    enum class UrlLog { Full, WithoutQuery, None };

    // put and putEncode: the signature takes value, the URL valueInUrl.
    std::string addParameter(const std::string& url, const std::string& name, const std::string& value,
                             const std::string& valueInUrl);
    // The last step of every request operation: sign, log, send.
    void signAndSend(std::string url, UrlLog urlLog);
    std::string startUrl(const char* endpoint);
    // A request of only "BossId", "UserId" and "Version".
    void sendSimple(const char* endpoint, UrlLog urlLog = UrlLog::Full);
    // "BossId", one parameter of the request's own, "UserId" and "Version":
    // the name must sort between "BossId" and "UserId".
    void sendWithOne(const char* endpoint, const char* name, const std::string& value);
    void send(const std::string& url, bool post, const std::string& body);
};
