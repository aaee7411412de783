/*
 * Looks up fixed texts by id, checking the range before the array is indexed.
 */
#include "app/Texts.h"

#include "utils/StringUtil.h"

namespace {

bool inTable(TextId id)
{
    int index = static_cast<int>(id);
    // TextId::Count itself fails here, being one past the last entry.
    return index >= 0 && index < Texts::count();
}

}  // namespace

std::string Texts::gbk(TextId id)
{
    if (!inTable(id))
        return "";
    const Entry& entry = s_entries[static_cast<int>(id)];
    // The explicit length makes a terminating zero unnecessary.
    return std::string(reinterpret_cast<const char*>(entry.bytes), entry.length);
}

const char* Texts::name(TextId id)
{
    return inTable(id) ? s_entries[static_cast<int>(id)].name : "";
}

std::string Texts::display(TextId id) { return StringUtil::GBKToUTF(gbk(id)); }
