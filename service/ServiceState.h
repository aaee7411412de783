// Everything the service remembers between requests, in one SQLite file:
// accounts, password tokens and SMS codes (both only as SHA-256 digests),
// favourites, play history, orders, diamond and membership records, redeemed
// codes and per-user messages.
//
// Not thread-safe: the service calls it only while holding its state lock.
#pragma once

#include "Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimbarra::service {

struct Account {
    enum class Kind { Tourist = 0, Phone = 1 };
    std::string userId;
    Kind kind = Kind::Tourist;
    std::string nickName;
    int iconOrderId = 1;
    int64_t diamond = 0;
    int64_t gaveAllDiamond = 0;
    int vipType = 0;
    int64_t vipEnd = 0;  // seconds since the epoch; 0 never a member
    int64_t created = 0;
    int64_t playMinutes = 0;
    std::string lastViewedGame;
    int64_t messagesReadUpTo = 0;  // the time of the newest message the user has seen
};

struct SmsCode {
    std::string codeHash;
    int64_t sentAt = 0;
    int failedAttempts = 0;
};

struct Order {
    enum class Stage { Paid = 0, Failed = 1, Open = 2 };
    std::string orderCode;
    std::string userId;
    std::string productId;
    Stage stage = Stage::Open;
    int64_t created = 0;
    std::string notifyHash;
};

struct HistoryEntry {
    std::string gameId;
    int64_t lastPlay = 0;
    int64_t playMinutes = 0;
};

struct DiamondRecord {
    int showType = 0;  // 1 purchase, 2 grant
    std::string name;
    std::string orderCode;
    int64_t orderTime = 0;
    int64_t gaveTime = 0;
    int64_t diamondNum = 0;
};

struct VipRecord {
    int type = 0;
    std::string name;
    std::string orderCode;
    int64_t orderTime = 0;
    int64_t vipStart = 0;
    int64_t vipEnd = 0;
    std::string vipBuyType;
};

struct UserMessage {
    int type = 0;
    std::string name;
    std::string text;
    int64_t created = 0;
};

class ServiceState {
public:
    bool open(const std::string& path, std::string& error);
    Database& database() { return m_database; }

    std::optional<Account> account(const std::string& userId);
    bool createAccount(const Account& account);
    bool addDiamonds(const std::string& userId, int64_t delta, bool countAsGift);
    bool setNickName(const std::string& userId, const std::string& nickName);
    bool setIcon(const std::string& userId, int orderId);
    bool setMembership(const std::string& userId, int vipType, int64_t vipEnd);
    bool setLastViewedGame(const std::string& userId, const std::string& gameId);
    bool setMessagesReadUpTo(const std::string& userId, int64_t time);
    bool addPlayMinutes(const std::string& userId, int64_t minutes);

    // One token per account and device: a new login replaces the old one.
    bool setToken(const std::string& userId, const std::string& device, const std::string& tokenHash, int64_t now);
    std::optional<std::string> tokenHash(const std::string& userId, const std::string& device);
    bool removeToken(const std::string& userId, const std::string& device);

    bool setSmsCode(const std::string& phone, const std::string& codeHash, int64_t sentAt);
    std::optional<SmsCode> smsCode(const std::string& phone);
    bool noteFailedSmsAttempt(const std::string& phone);
    bool removeSmsCode(const std::string& phone);

    bool isFavourite(const std::string& userId, const std::string& gameId);
    // Returns the new state.
    bool toggleFavourite(const std::string& userId, const std::string& gameId, int64_t now);
    std::vector<std::string> favourites(const std::string& userId);

    bool recordPlay(const std::string& userId, const std::string& gameId, int64_t now, int64_t minutes);
    std::vector<HistoryEntry> history(const std::string& userId);

    bool createOrder(const Order& order);
    // Orders ever opened (none is deleted), which numbers the next one.
    int64_t orderCount();
    std::optional<Order> order(const std::string& orderCode);
    bool setOrderStage(const std::string& orderCode, Order::Stage stage, int64_t now);

    bool addDiamondRecord(const std::string& userId, const DiamondRecord& record);
    std::vector<DiamondRecord> diamondRecords(const std::string& userId);
    bool addVipRecord(const std::string& userId, const VipRecord& record);
    std::vector<VipRecord> vipRecords(const std::string& userId);

    int redeemCount(const std::string& code);
    bool hasRedeemed(const std::string& code, const std::string& userId);
    bool recordRedeem(const std::string& code, const std::string& userId, int64_t now);

    bool addMessage(const std::string& userId, const UserMessage& message);
    std::vector<UserMessage> messages(const std::string& userId);

private:
    Database m_database;
};

}  // namespace nimbarra::service
