// The layout check over a run: each screenshot's findings, less those the
// allowance file accepts, as lines for the run's output, and the count that
// decides a strict run.
#pragma once

#include "layout/LayoutAllowances.h"

#include <functional>
#include <string>

namespace stage {
class Image;
}

namespace layout {

class LayoutReport {
public:
    using Printer = std::function<void(const std::string&)>;

    explicit LayoutReport(Printer print) : m_print(std::move(print)) {}

    // Reads the allowance file; an empty path runs without one.
    bool loadAllowances(const std::string& path, std::string& error);
    void setAllowances(Allowances allowances) { m_allowances = std::move(allowances); }

    // Checks what the director shows now, rendered as `frame`, under the
    // screenshot's name.
    void checkDirectorFrame(const std::string& shot, const stage::Image& frame);
    // The same for any scene already read.
    void checkScene(const std::string& shot, const LayoutScene& scene, const stage::Image& frame);

    // The summary line and the allowances nothing needed.
    void finish();

    int findings() const { return m_findings; }
    int allowed() const { return m_allowed; }
    int shots() const { return m_shots; }

private:
    Printer m_print;
    Allowances m_allowances;
    int m_findings = 0;
    int m_allowed = 0;
    int m_shots = 0;
};

}  // namespace layout
