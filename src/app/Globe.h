// Globe: what the whole program shares. Global values, small text and number
// utilities, the focus and attention animations, and the commands sent to the
// host application. It has no instance data; everything is static and used on
// the user-interface thread only.
//
// The definitions are split by concern: Globe.cpp (values and utilities),
// GlobeActions.cpp (animations), GlobeHost.cpp (host commands).
#pragma once

#include "stage/Geometry.h"
#include "stage/Ref.h"

#include <cstdint>
#include <string>

namespace stage {
class Action;
}

class Globe {
public:
    Globe() {}
    ~Globe() {}

    // One QR-code picture of the service configuration.
    struct RCodeInfo {
        int32_t ImageId = 0;
        std::string MD5;
        std::string Url;
        std::string CodeUrl;
        std::string QQQuanKey;
    };

    // The service configuration of this run (GetConfig.ashx), filled by the start screen.
    struct Config {
        bool loginBindPhone = false;
        bool isVideoPlay = false;
        bool isMenuVideoPlay = false;
        int32_t gaveDiamond = 0;
        int32_t loginGaveDiamond = 0;
        RCodeInfo rCodePopImage;
        RCodeInfo rCodeQQQunImage;
        RCodeInfo rCodeTaoBaoImage;
        std::string tvControlUrl;
        std::string qqQunText;
        std::string usersNoticeText;
    };

    // Global values.
    static std::string FONTNAME;
    static std::string gameIconSavePath;
    static std::string gameShowSavePath;
    static std::string huodongSavaPath;
    static std::string gameApkSavePath;
    static std::string homePageSavaPath;
    static std::string choicenessLayerSavePath;
    static std::string subjectLayerSavePath;
    static std::string gameLayerSavePath;
    static std::string gameDetailsScreenSavePath;
    static std::string commonBgSavePath;
    static std::string strategyDetailsScreenSavePath;
    static std::string subjectDetailsScreenSavePath;
    static std::string prefIconSavePath;
    static std::string loadingBgSavePath;
    static std::string propListSavePath;
    static Config s_config;
    static bool isTouchVersion;
    static bool s_isTouristFirstLogin;
    static bool s_isPhoneNunFirstLogin;

    // Numbers and text.
    static std::string intToString(int value);
    static int stringToInt(const std::string& text);
    static long stringToLong(const std::string& text);
    static float abs(float x);
    static bool isTourist();
    static bool isContainsRect(const stage::Rect& a, const stage::Rect& b);
    static unsigned char ToHex(unsigned char value);
    static std::string UrlEncode(const std::string& text);
    static int getUtf32StringLength(const std::string& text);
    // The code points of a strict UTF-8 text; false (out cleared) when the
    // bytes are not such a text.
    static bool toUtf32(const std::string& text, std::u32string& out);
    static bool substrUtf32String(std::string& text, int n);

    // Animations (GlobeActions.cpp).
    static stage::RefPtr<stage::Action> createSelectedAction(float duration, float fromX, float fromY, float toX,
                                                             float toY);
    static stage::RefPtr<stage::Action> createBreathingLightAction();
    static stage::RefPtr<stage::Action> createShakeAction();

    // The toast above every scene (src/ui/HintDialogue.cpp).
    static void showHintText(const std::string& text);

    // Host commands (GlobeHost.cpp).
    static std::string makeJsonString(const std::string& order, const std::string& info);
    static std::string callJava(const std::string& message);
    static long getCurrentTime();
    static void sleep(long milliseconds);
    static void umengLogin(const std::string& userId);
    static void umengLogout();
    static void umengEvent(const std::string& eventName, const std::string& eventInfos);
    static void startGame(const std::string& myGameId, const std::string& gameId, const std::string& gameArgs);
    static void recharge(const std::string& productId, const std::string& orderId, const std::string& iapId,
                         int currencyAmount, int virtualCurrencyAmount, const std::string& notifyUrl);
    static void paySucceed(const std::string& orderId);
    static void exitApplication();
    static void setForceGS(const std::string& url);
    static std::string getSJCKConnectStr();
    static std::string makeQRCodeInfo(const std::string& content, int width, int height, int color,
                                      const std::string& savePath);
    static std::string getQRCode(const std::string& info);
};
