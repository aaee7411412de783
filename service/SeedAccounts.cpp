/*
 * Turns a seed's relative description into one account's stored data, in a fixed order: name,
 * diamond balance, membership, then the dated entries. Ages in days become absolute times through
 * before(), and those times also go into the order codes. The first write that fails returns false
 * with the earlier writes already made, so the caller has to roll back its transaction.
 */
#include "SeedAccounts.h"

#include "Catalogue.h"
#include "ServiceState.h"

#include <cmath>
#include <cstdio>

namespace nimbarra::service {

namespace {

constexpr int64_t kDay = 24 * 3600;

int64_t before(int64_t now, double daysAgo)
{
    // Ages may be fractions of a day and are rounded to whole seconds: 0.5 gives now - 43200.
    return now - int64_t(std::llround(daysAgo * double(kDay)));
}

// Seeded orders are numbered apart from real ones, which begin with "NB".
std::string seedOrderCode(const char* kind, size_t index, int64_t time)
{
    char code[64];
    // The index keeps codes apart when two entries share a time: kind D, time 1700000000 and index
    // 3 give SD170000000003.
    std::snprintf(code, sizeof code, "S%s%lld%02zu", kind, static_cast<long long>(time), index);
    return code;
}

}  // namespace

bool applySeedAccount(ServiceState& state, const std::string& userId, const CatalogueSeedAccount& seed, int64_t now)
{
    if (!seed.nickName.empty() && !state.setNickName(userId, seed.nickName))
        return false;
    // addDiamonds takes a difference, so a target of 500 on a balance of 120 adds 380. A negative
    // target keeps the balance as it is.
    if (seed.diamond >= 0) {
        const std::optional<Account> account = state.account(userId);
        if (!account || !state.addDiamonds(userId, seed.diamond - account->diamond, false))
            return false;
    }
    if (seed.vipType > 0 && !state.setMembership(userId, seed.vipType, now + int64_t(seed.vipDays) * kDay))
        return false;
    for (size_t i = 0; i < seed.diamondRecords.size(); ++i) {
        const CatalogueSeedDiamondRecord& entry = seed.diamondRecords[i];
        const int64_t time = before(now, entry.daysAgo);
        DiamondRecord record;
        record.showType = entry.showType;
        record.name = entry.name;
        if (entry.showType == 1) {
            record.orderCode = seedOrderCode("D", i, time);
            record.orderTime = time;
        } else {
            record.gaveTime = time;
        }
        record.diamondNum = entry.diamondNum;
        if (!state.addDiamondRecord(userId, record))
            return false;
    }
    for (size_t i = 0; i < seed.vipRecords.size(); ++i) {
        const CatalogueSeedVipRecord& entry = seed.vipRecords[i];
        const int64_t time = before(now, entry.daysAgo);
        VipRecord record{entry.type, entry.name, seedOrderCode("V", i, time), time, time,
                         time + int64_t(entry.days) * kDay, entry.vipBuyType};
        if (!state.addVipRecord(userId, record))
            return false;
    }
    // The list reads newest first: the seed's first favourite is its newest.
    for (size_t i = 0; i < seed.favourites.size(); ++i) {
        const std::string& gameId = seed.favourites[i];
        // Toggling a game that is already a favourite would remove it, so a repeated entry is
        // skipped.
        if (!state.isFavourite(userId, gameId) && !state.toggleFavourite(userId, gameId, now - int64_t(i)))
            return false;
    }
    for (const CatalogueSeedPlay& play : seed.history)
        if (!state.recordPlay(userId, play.gameId, before(now, play.daysAgo), play.minutes))
            return false;
    for (const CatalogueSeedMessage& message : seed.messages)
        if (!state.addMessage(userId, {message.type, message.name, message.text, before(now, message.daysAgo)}))
            return false;
    // A negative age leaves the read mark untouched; 0 sets it to now.
    if (seed.messagesReadDaysAgo >= 0 && !state.setMessagesReadUpTo(userId, before(now, seed.messagesReadDaysAgo)))
        return false;
    return true;
}

}  // namespace nimbarra::service
