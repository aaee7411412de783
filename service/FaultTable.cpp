/*
 * Keeps one fault per target name and hands it to matching requests, using up the counted ones;
 * setting a target again replaces its fault, count included.
 */
#include "FaultTable.h"

namespace nimbarra::service {

void FaultTable::set(const std::string& target, const Fault& fault) { m_faults[target] = fault; }

void FaultTable::clear(const std::string& target) { m_faults.erase(target); }

void FaultTable::clearAll() { m_faults.clear(); }

std::optional<Fault> FaultTable::takeExact(const std::string& name)
{
    auto found = m_faults.find(name);
    if (name.empty() || found == m_faults.end())
        return std::nullopt;
    // Copied before counting, since the entry may be erased: with remaining at 2, the second use
    // still returns the fault and removes it, while a negative count never runs out.
    Fault fault = found->second;
    if (found->second.remaining > 0 && --found->second.remaining == 0)
        m_faults.erase(found);
    return fault;
}

std::optional<Fault> FaultTable::take(const std::string& name, const std::string& otherName)
{
    // The most specific fault wins: a named one before the catch-all.
    if (auto fault = takeExact(name))
        return fault;
    if (auto fault = takeExact(otherName))
        return fault;
    return takeExact("*");
}

}  // namespace nimbarra::service
