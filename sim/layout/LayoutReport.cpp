/*
 * Runs the layout check on one screenshot at a time, drops the findings that the allowance list
 * matches, prints the others at once and keeps the totals for a closing summary.
 */
#include "layout/LayoutReport.h"

#include "layout/LayoutScene.h"

namespace layout {

bool LayoutReport::loadAllowances(const std::string& path, std::string& error)
{
    if (path.empty())
        return true;
    // Loaded into a local first, so a failed load leaves the list already in use as it was.
    Allowances allowances;
    if (!allowances.load(path, error))
        return false;
    m_allowances = std::move(allowances);
    return true;
}

void LayoutReport::checkDirectorFrame(const std::string& shot, const stage::Image& frame)
{
    checkScene(shot, LayoutScene::ofDirector(), frame);
}

void LayoutReport::checkScene(const std::string& shot, const LayoutScene& scene, const stage::Image& frame)
{
    // Counted before the transition test, so the summary's number of screenshots includes the
    // skipped ones.
    ++m_shots;
    if (scene.inTransition()) {
        m_print("layout: " + shot + ": taken during a transition, not checked");
        return;
    }
    for (const Finding& finding : LayoutCheck::check(scene, frame)) {
        if (m_allowances.match(finding)) {
            ++m_allowed;
            continue;
        }
        ++m_findings;
        m_print("layout: " + shot + ": " + describe(finding));
    }
}

void LayoutReport::finish()
{
    // Call this after the last screenshot: the unused entries and the totals are final only then.
    for (const Allowance* entry : m_allowances.unused())
        m_print("layout: " + m_allowances.origin() + " line " + std::to_string(entry->line) + " (" + entry->kind +
                " " + entry->node + ") allowed nothing in this run");
    m_print("layout check: " + std::to_string(m_findings) + " findings in " + std::to_string(m_shots) +
            " screenshots, " + std::to_string(m_allowed) + " allowed");
}

}  // namespace layout
