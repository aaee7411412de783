#include "FrameStats.h"

#include <cmath>
#include <unistd.h>

namespace {

// Three decimals: microseconds, which is as fine as a frame's timing means.
std::string milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) && value > 0 ? value : 0.0);
    return text;
}

}  // namespace

FrameStats::~FrameStats() { close(); }

bool FrameStats::open(const std::string& path, std::string& error)
{
    close();
    m_failed = false;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write the frame statistics " + path;
        return false;
    }
    return true;
}

void FrameStats::close()
{
    if (m_file && std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
}

std::string FrameStats::line(const Frame& frame)
{
    char painted[32];
    std::snprintf(painted, sizeof painted, "%.4f", std::isfinite(frame.painted) ? frame.painted : 0.0);
    return "{\"frame\":" + std::to_string(frame.number) + ",\"t\":" + milliseconds(frame.timeMs) +
           ",\"screen\":" + std::to_string(frame.screen) + ",\"update_ms\":" + milliseconds(frame.updateMs) +
           ",\"draw_ms\":" + milliseconds(frame.drawMs) + ",\"drawn\":" + (frame.drawn ? "true" : "false") +
           ",\"painted\":" + painted + ",\"resident_kb\":" + std::to_string(frame.residentKb) + "}";
}

long FrameStats::residentKilobytes()
{
    // The second field of statm: resident pages. One short read, cheap
    // enough for every frame.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    const long page = ::sysconf(_SC_PAGESIZE);
    return read && page > 0 ? long(resident * (unsigned long)(page / 1024)) : 0;
}

void FrameStats::write(const Frame& frame)
{
    if (!m_file)
        return;
    // Buffered: a line per frame must not cost the next frame a system call.
    std::string text = line(frame);
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
        m_failed = true;
}
