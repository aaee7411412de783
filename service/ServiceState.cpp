#include "ServiceState.h"

namespace nimbarra::service {

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
    user_id TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    nick_name TEXT NOT NULL,
    icon_order_id INTEGER NOT NULL DEFAULT 1,
    diamond INTEGER NOT NULL DEFAULT 0,
    gave_all_diamond INTEGER NOT NULL DEFAULT 0,
    vip_type INTEGER NOT NULL DEFAULT 0,
    vip_end INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    play_minutes INTEGER NOT NULL DEFAULT 0,
    last_viewed_game TEXT NOT NULL DEFAULT '',
    messages_read_up_to INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tokens (
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    device TEXT NOT NULL,
    token_hash TEXT NOT NULL,
    created INTEGER NOT NULL,
    PRIMARY KEY (user_id, device)
);
CREATE TABLE IF NOT EXISTS sms_codes (
    phone TEXT PRIMARY KEY,
    code_hash TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS favourites (
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    game_id TEXT NOT NULL,
    created INTEGER NOT NULL,
    PRIMARY KEY (user_id, game_id)
);
CREATE TABLE IF NOT EXISTS history (
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    game_id TEXT NOT NULL,
    last_play INTEGER NOT NULL,
    play_minutes INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, game_id)
);
CREATE TABLE IF NOT EXISTS orders (
    order_code TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    product_id TEXT NOT NULL,
    stage INTEGER NOT NULL,
    created INTEGER NOT NULL,
    finished INTEGER NOT NULL DEFAULT 0,
    notify_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS diamond_records (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    show_type INTEGER NOT NULL,
    name TEXT NOT NULL,
    order_code TEXT NOT NULL DEFAULT '',
    order_time INTEGER NOT NULL DEFAULT 0,
    gave_time INTEGER NOT NULL DEFAULT 0,
    diamond_num INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS vip_records (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    type INTEGER NOT NULL,
    name TEXT NOT NULL,
    order_code TEXT NOT NULL,
    order_time INTEGER NOT NULL,
    vip_start INTEGER NOT NULL,
    vip_end INTEGER NOT NULL,
    vip_buy_type TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS redeemed_codes (
    code TEXT NOT NULL,
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    redeemed_at INTEGER NOT NULL,
    PRIMARY KEY (code, user_id)
);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL REFERENCES accounts(user_id),
    type INTEGER NOT NULL,
    name TEXT NOT NULL,
    text TEXT NOT NULL,
    created INTEGER NOT NULL
);
)SQL";

const char* const kAccountColumns =
    "user_id, kind, nick_name, icon_order_id, diamond, gave_all_diamond, vip_type, vip_end, created, play_minutes, "
    "last_viewed_game, messages_read_up_to";

}  // namespace

bool ServiceState::open(const std::string& path, std::string& error)
{
    if (!m_database.open(path) || !m_database.execute(kSchema)) {
        error = "cannot open the database " + path + ": " + m_database.lastError();
        return false;
    }
    return true;
}

std::optional<Account> ServiceState::account(const std::string& userId)
{
    const std::string sql = std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE user_id = ?";
    Statement statement(m_database, sql.c_str());
    statement.bind(1, userId);
    if (!statement.step())
        return std::nullopt;
    Account account;
    account.userId = statement.text(0);
    account.kind = statement.integer(1) == 1 ? Account::Kind::Phone : Account::Kind::Tourist;
    account.nickName = statement.text(2);
    account.iconOrderId = int(statement.integer(3));
    account.diamond = statement.integer(4);
    account.gaveAllDiamond = statement.integer(5);
    account.vipType = int(statement.integer(6));
    account.vipEnd = statement.integer(7);
    account.created = statement.integer(8);
    account.playMinutes = statement.integer(9);
    account.lastViewedGame = statement.text(10);
    account.messagesReadUpTo = statement.integer(11);
    return account;
}

bool ServiceState::createAccount(const Account& account)
{
    Statement statement(m_database,
                        "INSERT INTO accounts (user_id, kind, nick_name, icon_order_id, diamond, gave_all_diamond, "
                        "created) VALUES (?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, account.userId)
        .bind(2, int(account.kind))
        .bind(3, account.nickName)
        .bind(4, account.iconOrderId)
        .bind(5, account.diamond)
        .bind(6, account.gaveAllDiamond)
        .bind(7, account.created);
    return statement.run();
}

bool ServiceState::addDiamonds(const std::string& userId, int64_t delta, bool countAsGift)
{
    // Never below zero: a charge larger than the balance takes what is there.
    Statement statement(m_database,
                        "UPDATE accounts SET diamond = MAX(0, diamond + ?), gave_all_diamond = gave_all_diamond + ? "
                        "WHERE user_id = ?");
    statement.bind(1, delta).bind(2, countAsGift ? delta : 0).bind(3, userId);
    return statement.run() && m_database.changes() == 1;
}

bool ServiceState::setNickName(const std::string& userId, const std::string& nickName)
{
    Statement statement(m_database, "UPDATE accounts SET nick_name = ? WHERE user_id = ?");
    statement.bind(1, nickName).bind(2, userId);
    return statement.run() && m_database.changes() == 1;
}

bool ServiceState::setIcon(const std::string& userId, int orderId)
{
    Statement statement(m_database, "UPDATE accounts SET icon_order_id = ? WHERE user_id = ?");
    statement.bind(1, orderId).bind(2, userId);
    return statement.run() && m_database.changes() == 1;
}

bool ServiceState::setMembership(const std::string& userId, int vipType, int64_t vipEnd)
{
    Statement statement(m_database, "UPDATE accounts SET vip_type = ?, vip_end = ? WHERE user_id = ?");
    statement.bind(1, vipType).bind(2, vipEnd).bind(3, userId);
    return statement.run() && m_database.changes() == 1;
}

bool ServiceState::setLastViewedGame(const std::string& userId, const std::string& gameId)
{
    Statement statement(m_database, "UPDATE accounts SET last_viewed_game = ? WHERE user_id = ?");
    statement.bind(1, gameId).bind(2, userId);
    return statement.run();
}

bool ServiceState::setMessagesReadUpTo(const std::string& userId, int64_t time)
{
    Statement statement(m_database,
                        "UPDATE accounts SET messages_read_up_to = MAX(messages_read_up_to, ?) WHERE user_id = ?");
    statement.bind(1, time).bind(2, userId);
    return statement.run();
}

bool ServiceState::addPlayMinutes(const std::string& userId, int64_t minutes)
{
    Statement statement(m_database, "UPDATE accounts SET play_minutes = play_minutes + ? WHERE user_id = ?");
    statement.bind(1, minutes).bind(2, userId);
    return statement.run();
}

bool ServiceState::setToken(const std::string& userId, const std::string& device, const std::string& tokenHash,
                            int64_t now)
{
    Statement statement(m_database,
                        "INSERT INTO tokens (user_id, device, token_hash, created) VALUES (?, ?, ?, ?) "
                        "ON CONFLICT (user_id, device) DO UPDATE SET token_hash = excluded.token_hash, "
                        "created = excluded.created");
    statement.bind(1, userId).bind(2, device).bind(3, tokenHash).bind(4, now);
    return statement.run();
}

std::optional<std::string> ServiceState::tokenHash(const std::string& userId, const std::string& device)
{
    Statement statement(m_database, "SELECT token_hash FROM tokens WHERE user_id = ? AND device = ?");
    statement.bind(1, userId).bind(2, device);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

bool ServiceState::removeToken(const std::string& userId, const std::string& device)
{
    Statement statement(m_database, "DELETE FROM tokens WHERE user_id = ? AND device = ?");
    statement.bind(1, userId).bind(2, device);
    return statement.run();
}

bool ServiceState::setSmsCode(const std::string& phone, const std::string& codeHash, int64_t sentAt)
{
    Statement statement(m_database,
                        "INSERT INTO sms_codes (phone, code_hash, sent_at, failed_attempts) VALUES (?, ?, ?, 0) "
                        "ON CONFLICT (phone) DO UPDATE SET code_hash = excluded.code_hash, sent_at = excluded.sent_at, "
                        "failed_attempts = 0");
    statement.bind(1, phone).bind(2, codeHash).bind(3, sentAt);
    return statement.run();
}

std::optional<SmsCode> ServiceState::smsCode(const std::string& phone)
{
    Statement statement(m_database, "SELECT code_hash, sent_at, failed_attempts FROM sms_codes WHERE phone = ?");
    statement.bind(1, phone);
    if (!statement.step())
        return std::nullopt;
    return SmsCode{statement.text(0), statement.integer(1), int(statement.integer(2))};
}

bool ServiceState::noteFailedSmsAttempt(const std::string& phone)
{
    Statement statement(m_database, "UPDATE sms_codes SET failed_attempts = failed_attempts + 1 WHERE phone = ?");
    statement.bind(1, phone);
    return statement.run();
}

bool ServiceState::removeSmsCode(const std::string& phone)
{
    Statement statement(m_database, "DELETE FROM sms_codes WHERE phone = ?");
    statement.bind(1, phone);
    return statement.run();
}

bool ServiceState::isFavourite(const std::string& userId, const std::string& gameId)
{
    Statement statement(m_database, "SELECT 1 FROM favourites WHERE user_id = ? AND game_id = ?");
    statement.bind(1, userId).bind(2, gameId);
    return statement.step();
}

bool ServiceState::toggleFavourite(const std::string& userId, const std::string& gameId, int64_t now)
{
    if (isFavourite(userId, gameId)) {
        Statement statement(m_database, "DELETE FROM favourites WHERE user_id = ? AND game_id = ?");
        statement.bind(1, userId).bind(2, gameId);
        statement.run();
        return false;
    }
    Statement statement(m_database, "INSERT INTO favourites (user_id, game_id, created) VALUES (?, ?, ?)");
    statement.bind(1, userId).bind(2, gameId).bind(3, now);
    return statement.run();
}

std::vector<std::string> ServiceState::favourites(const std::string& userId)
{
    // Newest first, as a user expects the game just marked to lead the list.
    Statement statement(m_database, "SELECT game_id FROM favourites WHERE user_id = ? ORDER BY created DESC, rowid DESC");
    statement.bind(1, userId);
    std::vector<std::string> out;
    while (statement.step())
        out.push_back(statement.text(0));
    return out;
}

bool ServiceState::recordPlay(const std::string& userId, const std::string& gameId, int64_t now, int64_t minutes)
{
    Statement statement(m_database,
                        "INSERT INTO history (user_id, game_id, last_play, play_minutes) VALUES (?, ?, ?, ?) "
                        "ON CONFLICT (user_id, game_id) DO UPDATE SET last_play = excluded.last_play, "
                        "play_minutes = history.play_minutes + excluded.play_minutes");
    statement.bind(1, userId).bind(2, gameId).bind(3, now).bind(4, minutes);
    return statement.run();
}

std::vector<HistoryEntry> ServiceState::history(const std::string& userId)
{
    Statement statement(m_database,
                        "SELECT game_id, last_play, play_minutes FROM history WHERE user_id = ? "
                        "ORDER BY last_play DESC, rowid DESC");
    statement.bind(1, userId);
    std::vector<HistoryEntry> out;
    while (statement.step())
        out.push_back({statement.text(0), statement.integer(1), statement.integer(2)});
    return out;
}

bool ServiceState::createOrder(const Order& order)
{
    Statement statement(m_database,
                        "INSERT INTO orders (order_code, user_id, product_id, stage, created, notify_hash) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
    statement.bind(1, order.orderCode)
        .bind(2, order.userId)
        .bind(3, order.productId)
        .bind(4, int(order.stage))
        .bind(5, order.created)
        .bind(6, order.notifyHash);
    return statement.run();
}

int64_t ServiceState::orderCount()
{
    Statement statement(m_database, "SELECT COUNT(*) FROM orders");
    return statement.step() ? statement.integer(0) : 0;
}

std::optional<Order> ServiceState::order(const std::string& orderCode)
{
    Statement statement(m_database,
                        "SELECT order_code, user_id, product_id, stage, created, notify_hash FROM orders "
                        "WHERE order_code = ?");
    statement.bind(1, orderCode);
    if (!statement.step())
        return std::nullopt;
    Order order;
    order.orderCode = statement.text(0);
    order.userId = statement.text(1);
    order.productId = statement.text(2);
    const int64_t stage = statement.integer(3);
    order.stage = stage == 0 ? Order::Stage::Paid : stage == 1 ? Order::Stage::Failed : Order::Stage::Open;
    order.created = statement.integer(4);
    order.notifyHash = statement.text(5);
    return order;
}

bool ServiceState::setOrderStage(const std::string& orderCode, Order::Stage stage, int64_t now)
{
    // Only an open order moves: a paid order is never paid twice.
    Statement statement(m_database, "UPDATE orders SET stage = ?, finished = ? WHERE order_code = ? AND stage = 2");
    statement.bind(1, int(stage)).bind(2, now).bind(3, orderCode);
    return statement.run() && m_database.changes() == 1;
}

bool ServiceState::addDiamondRecord(const std::string& userId, const DiamondRecord& record)
{
    Statement statement(m_database,
                        "INSERT INTO diamond_records (user_id, show_type, name, order_code, order_time, gave_time, "
                        "diamond_num) VALUES (?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, userId)
        .bind(2, record.showType)
        .bind(3, record.name)
        .bind(4, record.orderCode)
        .bind(5, record.orderTime)
        .bind(6, record.gaveTime)
        .bind(7, record.diamondNum);
    return statement.run();
}

std::vector<DiamondRecord> ServiceState::diamondRecords(const std::string& userId)
{
    Statement statement(m_database,
                        "SELECT show_type, name, order_code, order_time, gave_time, diamond_num FROM diamond_records "
                        "WHERE user_id = ? ORDER BY id DESC");
    statement.bind(1, userId);
    std::vector<DiamondRecord> out;
    while (statement.step())
        out.push_back({int(statement.integer(0)), statement.text(1), statement.text(2), statement.integer(3),
                       statement.integer(4), statement.integer(5)});
    return out;
}

bool ServiceState::addVipRecord(const std::string& userId, const VipRecord& record)
{
    Statement statement(m_database,
                        "INSERT INTO vip_records (user_id, type, name, order_code, order_time, vip_start, vip_end, "
                        "vip_buy_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, userId)
        .bind(2, record.type)
        .bind(3, record.name)
        .bind(4, record.orderCode)
        .bind(5, record.orderTime)
        .bind(6, record.vipStart)
        .bind(7, record.vipEnd)
        .bind(8, record.vipBuyType);
    return statement.run();
}

std::vector<VipRecord> ServiceState::vipRecords(const std::string& userId)
{
    Statement statement(m_database,
                        "SELECT type, name, order_code, order_time, vip_start, vip_end, vip_buy_type FROM vip_records "
                        "WHERE user_id = ? ORDER BY id DESC");
    statement.bind(1, userId);
    std::vector<VipRecord> out;
    while (statement.step())
        out.push_back({int(statement.integer(0)), statement.text(1), statement.text(2), statement.integer(3),
                       statement.integer(4), statement.integer(5), statement.text(6)});
    return out;
}

int ServiceState::redeemCount(const std::string& code)
{
    Statement statement(m_database, "SELECT COUNT(*) FROM redeemed_codes WHERE code = ?");
    statement.bind(1, code);
    return statement.step() ? int(statement.integer(0)) : 0;
}

bool ServiceState::hasRedeemed(const std::string& code, const std::string& userId)
{
    Statement statement(m_database, "SELECT 1 FROM redeemed_codes WHERE code = ? AND user_id = ?");
    statement.bind(1, code).bind(2, userId);
    return statement.step();
}

bool ServiceState::recordRedeem(const std::string& code, const std::string& userId, int64_t now)
{
    Statement statement(m_database, "INSERT INTO redeemed_codes (code, user_id, redeemed_at) VALUES (?, ?, ?)");
    statement.bind(1, code).bind(2, userId).bind(3, now);
    return statement.run();
}

bool ServiceState::addMessage(const std::string& userId, const UserMessage& message)
{
    Statement statement(m_database, "INSERT INTO messages (user_id, type, name, text, created) VALUES (?, ?, ?, ?, ?)");
    statement.bind(1, userId).bind(2, message.type).bind(3, message.name).bind(4, message.text).bind(5, message.created);
    return statement.run();
}

std::vector<UserMessage> ServiceState::messages(const std::string& userId)
{
    Statement statement(m_database,
                        "SELECT type, name, text, created FROM messages WHERE user_id = ? ORDER BY created DESC, id DESC");
    statement.bind(1, userId);
    std::vector<UserMessage> out;
    while (statement.step())
        out.push_back({int(statement.integer(0)), statement.text(1), statement.text(2), statement.integer(3)});
    return out;
}

}  // namespace nimbarra::service
