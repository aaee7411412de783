// The layout findings a run accepts, each with its reason: one line a
// finding, tab-separated,
//
//   screen   kind   node   reason
//
// screen: a screen id, or -1 for the toast layer, or * for any; kind: one of
// the check's kinds; node: the node as a finding names it (its name, its text
// in double quotes, "item <action>", "frame on item <action>"), where * and ?
// match as in file names, and a pair is named "first / second"; reason: why
// the finding is meant (it may not be empty). Lines starting with # and empty
// lines are comments.
//
// The file is read whole before a run starts; a malformed line refuses it.
#pragma once

#include "layout/LayoutCheck.h"

#include <string>
#include <vector>

namespace layout {

struct Allowance {
    int line = 0;
    bool anyScreen = false;
    int screenId = -1;
    std::string kind;
    std::string node;
    std::string reason;
    int uses = 0;
};

class Allowances {
public:
    // False with `error` naming the origin and line.
    bool parse(const std::string& text, const std::string& origin, std::string& error);
    bool load(const std::string& path, std::string& error);

    // The allowance that covers `finding` (counted as used), or null.
    const Allowance* match(const Finding& finding);
    // Allowances that covered nothing so far.
    std::vector<const Allowance*> unused() const;
    const std::string& origin() const { return m_origin; }
    size_t size() const { return m_entries.size(); }

private:
    std::string m_origin;
    std::vector<Allowance> m_entries;
};

}  // namespace layout
