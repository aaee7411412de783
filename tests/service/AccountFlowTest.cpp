// Logging in: the device's tourist account, phone accounts made by an SMS code,
// and the password token that later logs the phone account in automatically.
#include "ServiceFixture.h"

#include <fstream>
#include <iterator>

using namespace servicetest;

class ServiceAccounts : public ServiceFixture {};

TEST_F(ServiceAccounts, TouristLoginCreatesTheDeviceAccountOnce)
{
    Reply first = touristLogin();
    ASSERT_EQ(first.result(), 0) << first.body;
    EXPECT_EQ(first.code(), 0);
    // The logged-in user id travels in "Description".
    EXPECT_EQ(first.description(), kDevice);
    EXPECT_TRUE(first.data()["isNewAccount"].asBool());

    Reply second = touristLogin();
    EXPECT_EQ(second.code(), 0);
    EXPECT_FALSE(second.data()["isNewAccount"].asBool());

    // Read after two logins of the same device, so a gift paid per login would show up here as 200
    // diamonds.
    Json::Value user = callSimple("GetUserData.ashx", kDevice).data();
    EXPECT_EQ(user["UserId"].asString(), kDevice);
    EXPECT_EQ(user["UserType"].asInt(), 0);
    // The tourist gift is granted with the account, not with every login.
    EXPECT_EQ(user["Diamond"].asInt(), 100);

    Reply otherDevice = touristLogin("99999999222");
    EXPECT_TRUE(otherDevice.data()["isNewAccount"].asBool());
}

TEST_F(ServiceAccounts, TouristLoginCannotNameAnotherAccount)
{
    // The phone account has to exist first, so that the first case is refused for naming a real
    // account and not for naming a missing one.
    loginWithPhone();
    // A tourist login for the phone account, or for an id that is not the device's.
    const std::pair<std::string, std::string> cases[] = {{kPhone, kPhone}, {"12345", kDevice}};
    for (const auto& [userId, device] : cases) {
        // Everything but the user id and the device id stays the same in both cases, and UserType
        // "0" marks the login as a tourist's. The first case even sends the phone number as the
        // device id, so a match between the two ids must not be enough.
        Parameters parameters = {{"APKVersion", "1.0"},       {"BossId", "vo300"},      {"DeviceMode", "x"},
                                 {"DeviceType", "1"},         {"HardwareAccount", device}, {"HotVersion", "1"},
                                 {"PassWord", ""},            {"PhoneNum", ""},         {"SystemVersion", "5"},
                                 {"ThirdUserId", "1"},        {"UserId", userId},       {"UserType", "0"},
                                 {"VerificationCode", ""},    {"Version", "3.0"}};
        Reply reply = call("AutoLogin.ashx", parameters);
        EXPECT_NE(reply.code(), 0) << userId;
        // A successful login puts the user id in the description, so a refusal must not echo it
        // either.
        EXPECT_NE(reply.description(), userId);
    }
}

TEST_F(ServiceAccounts, SmsCodeThenLoginCreatesAPhoneAccount)
{
    Reply sent = requestCode();
    ASSERT_EQ(sent.code(), 0) << sent.body;
    const std::string code = m_service->lastSmsCode(kPhone);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    // The log is this service's SMS gateway.
    EXPECT_TRUE(logContains(code));

    Reply login = phoneLogin(kPhone, code);
    ASSERT_EQ(login.code(), 0) << login.body;
    Json::Value data = login.data();
    EXPECT_TRUE(data["isNewAccount"].asBool());
    EXPECT_EQ(data["UserId"].asString(), kPhone);
    const std::string token = data["Password"].asString();
    EXPECT_GE(token.size(), 32u);
    EXPECT_FALSE(login.description().empty());

    Json::Value user = callSimple("GetUserData.ashx", kPhone).data();
    EXPECT_EQ(user["UserType"].asInt(), 1);
    // A phone account starts with 300 diamonds, where a tourist account gets 100.
    EXPECT_EQ(user["Diamond"].asInt(), 300);

    // A code is good for one login only.
    Reply again = phoneLogin(kPhone, code);
    EXPECT_NE(again.code(), 0);

    // A new code is refused within a minute of the last one, so the clock has to pass 60 seconds
    // before the next request.
    advanceClock(61);
    ASSERT_EQ(requestCode().code(), 0);
    Reply secondLogin = phoneLogin(kPhone, m_service->lastSmsCode(kPhone));
    EXPECT_EQ(secondLogin.code(), 0);
    EXPECT_FALSE(secondLogin.data()["isNewAccount"].asBool());
}

TEST_F(ServiceAccounts, PasswordTokenIsNeverStoredInTheClear)
{
    const std::string token = loginWithPhone();
    ASSERT_FALSE(token.empty());
    // The service is stopped before its files are read, so nothing is writing to them during the
    // search.
    stopService();
    std::ifstream file(m_dataDir + "/service.db", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // SQLite may keep recent commits in the write-ahead log until they are merged into the main
    // file, so the token is looked for in both. If the log is gone after the stop, the stream
    // yields nothing and the main file is searched alone.
    std::ifstream wal(m_dataDir + "/service.db-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    // Without this check, a wrong path would give no bytes at all and the search below would pass
    // without having looked at anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(token), std::string::npos);
    startService();
}

TEST_F(ServiceAccounts, CodeRequestsAreLimitedAndChecked)
{
    // Each number breaks one rule: ten digits, twelve digits, a letter at the end, eleven digits
    // starting with 2, and nothing at all.
    const struct {
        const char* name;
        const char* phone;
    } invalid[] = {{"too short", "1380013800"}, {"too long", "138001380001"}, {"letters", "1380013800a"},
                   {"not a mobile number", "23800138000"}, {"empty", ""}};
    for (const auto& c : invalid) {
        Reply reply = requestCode(c.phone);
        EXPECT_NE(reply.code(), 0) << c.name;
    }
    ASSERT_EQ(requestCode().code(), 0);
    const std::string first = m_service->lastSmsCode(kPhone);
    // Within the minute of the dialog's countdown no second code is sent.
    advanceClock(30);
    EXPECT_NE(requestCode().code(), 0);
    // The refused request must leave the earlier code in place, so the code the user already holds
    // stays the current one.
    EXPECT_EQ(m_service->lastSmsCode(kPhone), first);
    // 30 + 31 makes 61 seconds since the code was sent, but only 31 since the refused request.
    // Success here shows that a refusal does not start the minute again.
    advanceClock(31);
    EXPECT_EQ(requestCode().code(), 0);
}

TEST_F(ServiceAccounts, WrongExpiredOrGuessedCodesDoNotLogIn)
{
    ASSERT_EQ(requestCode().code(), 0);
    const std::string code = m_service->lastSmsCode(kPhone);
    // Picks a code that is certain to differ, even if the random one happens to be 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_NE(phoneLogin(kPhone, wrong).code(), 0);
    EXPECT_NE(phoneLogin(kPhone, "").code(), 0);
    // A code for one number does not log in another.
    EXPECT_NE(phoneLogin("13900139000", code).code(), 0);
    // The right code comes last, because a successful login spends it. The wrong tries before it
    // stay below the limit of five, so it must still work.
    EXPECT_EQ(phoneLogin(kPhone, code).code(), 0);

    // Expired after five minutes.
    advanceClock(61);
    ASSERT_EQ(requestCode().code(), 0);
    // One second past the 300 that a code lives. It also takes the clock past the one-minute
    // limit, so the next request needs no advance of its own.
    advanceClock(301);
    EXPECT_NE(phoneLogin(kPhone, m_service->lastSmsCode(kPhone)).code(), 0);

    // Five wrong tries spend the code, so six digits cannot be guessed.
    ASSERT_EQ(requestCode().code(), 0);
    const std::string fresh = m_service->lastSmsCode(kPhone);
    const std::string other = fresh == "000000" ? "111111" : "000000";
    // The wrong tries use up the code: afterwards even the right one is refused, although no time
    // has passed and nobody has logged in with it.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(phoneLogin(kPhone, other).code(), 0);
    EXPECT_NE(phoneLogin(kPhone, fresh).code(), 0);
}

TEST_F(ServiceAccounts, DemoCodeIsUsedWhenSet)
{
    // Stopped first because the replacement opens the same data directory, and its constructor
    // runs before the assignment lets go of the old object.
    stopService();
    nimbarra::service::ServiceOptions options;
    options.dataDir = m_dataDir;
    options.pictureDir = std::string(NIMBARRA_BINARY_DIR) + "/tests/service-pictures";
    options.demoSmsCode = "123456";
    // The replacement reads the fixture's own clock, so advanceClock would still steer it.
    options.clock = [this] { return m_now.load(); };
    options.logSink = [](const std::string&) {};
    m_service = std::make_unique<nimbarra::service::Service>(options);
    ASSERT_GT(m_service->start(), 0);
    // A code still has to be requested; the option only settles which code that request hands out.
    ASSERT_EQ(requestCode().code(), 0);
    EXPECT_EQ(phoneLogin(kPhone, "123456").code(), 0);
}

TEST_F(ServiceAccounts, TokenLoginAcceptsOnlyTheCurrentTokenOfThatDevice)
{
    const std::string token = loginWithPhone();
    Reply good = tokenLogin(kPhone, token);
    EXPECT_EQ(good.code(), 0) << good.body;
    EXPECT_EQ(good.description(), kPhone);
    EXPECT_FALSE(good.data()["isNewAccount"].asBool());

    const struct {
        const char* name;
        std::string phone;
        std::string token;
        std::string device;
    } refused[] = {
        {"empty token", kPhone, "", kDevice},
        {"wrong token", kPhone, std::string(token.size(), 'a'), kDevice},
        {"token of another device", kPhone, token, "99999999222"},
        {"unknown account", "13900139000", token, kDevice},
    };
    for (const auto& c : refused) {
        Reply reply = tokenLogin(c.phone, c.token, c.device);
        // A refusal is still an answered request: Result stays 0, Code is not 0, and the
        // description holds a message for the user.
        EXPECT_EQ(reply.result(), 0) << c.name;
        EXPECT_NE(reply.code(), 0) << c.name;
        EXPECT_FALSE(reply.description().empty()) << c.name;
    }
}

TEST_F(ServiceAccounts, StaleTokensAreRefused)
{
    const std::string first = loginWithPhone();
    // loginWithPhone asks for a new SMS code each time, which the service allows only after a
    // minute.
    advanceClock(61);
    // A new login on the same device replaces the token.
    const std::string second = loginWithPhone();
    EXPECT_NE(first, second);
    EXPECT_NE(tokenLogin(kPhone, first).code(), 0);
    // Accepted after the old token was refused, so a stale try does not end the current login.
    EXPECT_EQ(tokenLogin(kPhone, second).code(), 0);

    // Logging out ends the token of this device.
    Reply out = call("Logout.ashx", {{"APKVersion", "1.0"},       {"BossId", "vo300"},    {"DeviceMode", "x"},
                                     {"DeviceType", "1"},         {"HardwareAccount", kDevice}, {"HotVersion", "1"},
                                     {"PassWord", ""},            {"PhoneNum", ""},       {"SystemVersion", "5"},
                                     {"ThirdUserId", "1"},        {"UserId", kPhone},     {"VerificationCode", ""},
                                     {"Version", "3.0"}});
    EXPECT_EQ(out.code(), 0) << out.body;
    Reply stale = tokenLogin(kPhone, second);
    EXPECT_EQ(stale.result(), 0);
    EXPECT_NE(stale.code(), 0);
}

TEST_F(ServiceAccounts, AccountsSurviveARestart)
{
    const std::string token = loginWithPhone();
    stopService();
    startService();
    // Both the token and the balance must come from disk, as the second service starts with
    // nothing but the data directory.
    EXPECT_EQ(tokenLogin(kPhone, token).code(), 0);
    EXPECT_EQ(callSimple("GetUserData.ashx", kPhone).data()["Diamond"].asInt(), 300);
}

TEST_F(ServiceAccounts, DataOfUnknownAccountsIsRefused)
{
    Reply reply = callSimple("GetUserData.ashx", "nobody");
    EXPECT_EQ(reply.result(), 0);
    EXPECT_NE(reply.code(), 0);
    EXPECT_EQ(reply.envelope["Data"].asString(), "");
}
