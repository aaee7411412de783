// The service request catalogue. Every operation adds its parameters in
// ascending ASCII order of their names: the signature covers the values in
// exactly that order, so reordering a line breaks the request.
#include "net/NetHander.h"

#include "app/Globe.h"

void NetHander::sendSimple(const char* endpoint, UrlLog urlLog)
{
    std::string url = startUrl(endpoint);
    url = put(url, "BossId", bossId);
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    signAndSend(url, urlLog);
}

void NetHander::sendWithOne(const char* endpoint, const char* name, const std::string& value)
{
    std::string url = startUrl(endpoint);
    url = put(url, "BossId", bossId);
    url = put(url, name, value);
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::Full);
}

void NetHander::getGameUserData()
{
    sendSimple("GetUserData.ashx");
}

void NetHander::getMenuTab()
{
    sendSimple("GetMenuTab.ashx");
}

void NetHander::getMenu()
{
    sendSimple("GetMenu.ashx");
}

void NetHander::getSubjectList()
{
    sendSimple("GetSubjectList.ashx");
}

void NetHander::getMyGameHistory()
{
    sendSimple("GetMyGameHistory.ashx");
}

void NetHander::getGameToken()
{
    sendSimple("GetGameToken.ashx");
}

void NetHander::getShopList()
{
    sendSimple("GetShopList.ashx");
}

void NetHander::getUserVipData()
{
    sendSimple("GetUserVipData.ashx");
}

void NetHander::getUserDiamondData()
{
    sendSimple("GetUserDiamondData.ashx");
}

void NetHander::getPrefIcon()
{
    sendSimple("GetPrefIcon.ashx");
}

void NetHander::getTaoBaoData()
{
    sendSimple("GetTaoBaoData.ashx");
}

void NetHander::getGPUList()
{
    sendSimple("GetGPUList.ashx", UrlLog::None);
}

void NetHander::getConfig()
{
    // The configuration belongs to the device, not to whoever is logged in.
    std::string url = startUrl("GetConfig.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "UserId", factUserId);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::Full);
}

void NetHander::getGameList(int gameType)
{
    sendWithOne("GetGameList.ashx", "GameType", Globe::intToString(gameType));
}

void NetHander::getSubjectDetails(int subjectId)
{
    sendWithOne("GetSubjectDetails.ashx", "SubjectId", Globe::intToString(subjectId));
}

void NetHander::getGameFavoriteList()
{
    sendWithOne("GetGameFavoriteList.ashx", "FavoriteType", "4");
}

void NetHander::getGameDetails(const std::string& gameIdValue)
{
    sendWithOne("GetGameDetails.ashx", "GameId", gameIdValue);
}

void NetHander::setGameFavoriteStatus(const std::string& gameIdValue)
{
    sendWithOne("SetGameFavoriteStatus.ashx", "GameId", gameIdValue);
}

void NetHander::getSearchList(const std::string& searchInfo)
{
    // Written as typed: the on-screen keyboard only offers letters and digits.
    sendWithOne("GetSearchList.ashx", "SearchInfo", searchInfo);
}

void NetHander::getOrderNum(const std::string& productId)
{
    std::string url = startUrl("GetRechargeMoney.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "ProductId", productId);
    url = put(url, "UserId", userId);
    signAndSend(url, UrlLog::Full);
}

void NetHander::getOrderStage(const std::string& orderCode)
{
    std::string url = startUrl("GetOrderStage.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "OrderCode", orderCode);
    url = put(url, "UserId", userId);
    signAndSend(url, UrlLog::Full);
}

void NetHander::saveUserIcon(int orderId)
{
    sendWithOne("SaveUserIcon.ashx", "OrderId", Globe::intToString(orderId));
}

void NetHander::saveNickName(const std::string& nickName)
{
    std::string url = startUrl("SaveNickName.ashx");
    url = put(url, "BossId", bossId);
    url = putEncode(url, "NickName", nickName);
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::Full);
}

void NetHander::getReceiveCodeAward(const std::string& verifyCode)
{
    // Encoded: a code is typed text, and an "&", "#", "%" or blank in it
    // must stay inside its own parameter. Not logged: an unused code is worth
    // diamonds to whoever reads it first.
    std::string url = startUrl("ReceiveCodeAward.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "UserId", userId);
    url = putEncode(url, "VerifyCode", verifyCode);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::WithoutQuery);
}

void NetHander::getMiscellaneous(int type)
{
    sendWithOne("GetMiscellaneous.ashx", "Type", Globe::intToString(type));
}

void NetHander::getUserMessage(int type)
{
    sendWithOne("GetUserMessage.ashx", "Type", Globe::intToString(type));
}

void NetHander::getGameStrategyList(const std::string& gameIdValue, int strategyType)
{
    std::string url = startUrl("GameStrategyList.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "GameId", gameIdValue);
    url = put(url, "StrategyType", Globe::intToString(strategyType));
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::Full);
}

void NetHander::getDataDetails(int dataType, int dataId)
{
    // "DataId" sorts before "DataType", so the second argument comes first.
    std::string url = startUrl("GetDataDetails.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "DataId", Globe::intToString(dataId));
    url = put(url, "DataType", Globe::intToString(dataType));
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::Full);
}

// The account requests carry the password token or the SMS code: their query
// stays out of the log.

void NetHander::sendVerificationCode(const std::string& phoneNum, const std::string& weiXinAccount,
                                     const std::string& qqAccount)
{
    std::string url = startUrl("GetVerificationCode.ashx");
    url = put(url, "BossId", bossId);
    url = put(url, "PhoneNum", phoneNum);
    url = put(url, "QQAccount", qqAccount);
    url = put(url, "UserId", userId);
    url = put(url, "Version", portVersion);
    url = put(url, "WeiXinAccount", weiXinAccount);
    signAndSend(url, UrlLog::WithoutQuery);
}

void NetHander::autoLogin(const std::string& account, const std::string& password, int userType)
{
    std::string url = startUrl("AutoLogin.ashx");
    url = put(url, "APKVersion", apkVersionName);
    url = put(url, "BossId", bossId);
    url = putEncode(url, "DeviceMode", deviceMode);
    url = put(url, "DeviceType", deviceType);
    url = put(url, "HardwareAccount", factUserId);
    url = put(url, "HotVersion", hotVersion);
    url = put(url, "PassWord", password);
    url = put(url, "PhoneNum", "");
    url = putEncode(url, "SystemVersion", systemVersion);
    url = put(url, "ThirdUserId", thirdUserId);
    url = put(url, "UserId", account);
    url = put(url, "UserType", Globe::intToString(userType));
    url = put(url, "VerificationCode", "");
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::WithoutQuery);
}

void NetHander::login(const std::string& phoneNum, const std::string& verificationCode,
                      const std::string& weiXinAccount, const std::string& qqAccount)
{
    std::string url = startUrl("Login.ashx");
    url = put(url, "APKVersion", apkVersionName);
    url = put(url, "BossId", bossId);
    url = putEncode(url, "DeviceMode", deviceMode);
    url = put(url, "DeviceType", deviceType);
    url = put(url, "HardwareAccount", factUserId);
    url = put(url, "HotVersion", hotVersion);
    url = put(url, "PassWord", "");
    url = put(url, "PhoneNum", phoneNum);
    url = put(url, "QQAccount", qqAccount);
    url = putEncode(url, "SystemVersion", systemVersion);
    url = put(url, "ThirdUserId", thirdUserId);
    url = put(url, "UserId", phoneNum);
    url = put(url, "VerificationCode", verificationCode);
    url = put(url, "Version", portVersion);
    url = put(url, "WeiXinAccount", weiXinAccount);
    signAndSend(url, UrlLog::WithoutQuery);
}

void NetHander::logout()
{
    std::string url = startUrl("Logout.ashx");
    url = put(url, "APKVersion", apkVersionName);
    url = put(url, "BossId", bossId);
    url = putEncode(url, "DeviceMode", deviceMode);
    url = put(url, "DeviceType", deviceType);
    url = put(url, "HardwareAccount", factUserId);
    url = put(url, "HotVersion", hotVersion);
    url = put(url, "PassWord", "");
    url = put(url, "PhoneNum", "");
    url = putEncode(url, "SystemVersion", systemVersion);
    url = put(url, "ThirdUserId", thirdUserId);
    url = put(url, "UserId", userId);
    url = put(url, "VerificationCode", "");
    url = put(url, "Version", portVersion);
    signAndSend(url, UrlLog::WithoutQuery);
}
