// Gives a new phone account the past its seed describes (records, favourites,
// play history, messages), inside the caller's transaction: a seed that cannot
// be written whole fails the login instead of leaving half an account.
//
// Not thread-safe: the service calls it only while holding its state lock.
#pragma once

#include <cstdint>
#include <string>

namespace nimbarra::service {

class ServiceState;
struct CatalogueSeedAccount;

// `now`: the first login's time; the seed's times count back from it.
bool applySeedAccount(ServiceState& state, const std::string& userId, const CatalogueSeedAccount& seed, int64_t now);

}  // namespace nimbarra::service
