// Where a run spends its frames: one JSON object a line per frame, with the
// frame's number, the time on the director's clock, the screen shown, and
// how long the frame's update (the director's step: answers, input, timers,
// actions, scene changes) and its drawing took, in milliseconds of wall time.
// Waiting for the service in fast mode and writing screenshot files happen
// between frames and are not counted; nor are fast mode's waits for what
// its virtual clock must not outrun (a video's next picture, see
// stage/ClockWaits.h, and pictures decoding for the frame's sprites, given
// before it is drawn), which on the wall clock would show a frame later.
// Each line also gives the process's
// resident memory after the frame, so a run's peak can be found in it.
//
// User-interface thread only.
#pragma once

#include <cstdio>
#include <string>

class FrameStats {
public:
    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // True once a line, or the closing, could not be written (a full
    // device): the file does not hold the whole run.
    bool failed() const { return m_failed; }

    struct Frame {
        unsigned long long number = 0;
        double timeMs = 0;  // director's clock at the end of the frame
        int screen = -1;    // -1: no screen shown
        double updateMs = 0;
        double drawMs = 0;
        bool drawn = false;
        // Share of the picture's pixels painted anew (0 to 1); 0 when not drawn.
        double painted = 0;
        // Resident memory of the process after the frame, in kilobytes; 0
        // when the system does not tell.
        long residentKb = 0;
    };
    void write(const Frame& frame);

    // The process's resident memory now, in kilobytes (0 when unknown).
    static long residentKilobytes();

    // One line of the file, without its line feed; public for tests.
    static std::string line(const Frame& frame);

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};
