// Font files for labels. A file named by a label is resolved through the
// search paths, registered with fontconfig once, and known from then on by
// the family name the file itself declares (for a collection with a
// Simplified Chinese face, that face's family). A file that cannot be found
// falls back to the CJK font, with one log line per missing name.
//
// Safe to call from any thread: the registry's state is behind one lock.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _PangoContext PangoContext;

namespace stage {

class FontRegistry {
public:
    static FontRegistry& getInstance();

    // The family list to hand to Pango for a label's font file: the file's
    // family, followed by the CJK family so that text the font lacks (Chinese
    // in a Latin font) still shows.
    std::string familiesForFile(const std::string& fontFile);
    // The family a font file (a full path) declares, registering it if it is
    // new; "" when it is not a usable font file.
    std::string familyOfFile(const std::string& path);

    // Has these font files (resolved through the search paths here) read
    // and registered, and a sample laid out in each, on a worker thread:
    // the first label in them on this thread then finds them ready. For a
    // splash that has time to spare. Returns at once.
    void warmUp(const std::vector<std::string>& fontFiles);
    // Waits until a warm-up in progress has finished (tests, exit).
    void waitForWarmUp();

    // The font used when a label's file is missing, and whose family follows
    // every other one. Defaults to the system's Noto Sans CJK collection.
    void setFallbackFontFile(const std::string& path);
    const std::string& getFallbackFontFile() const { return m_fallbackPath; }

    // Stage-internal: a Pango context for the calling thread, kept up to date
    // with the fonts registered so far (from any thread).
    PangoContext* contextForThisThread();

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    FontRegistry();
    // Registers a file (once) and returns its family; the lock is held.
    std::string registerLocked(const std::string& path);

    std::mutex m_mutex;
    std::string m_fallbackPath;
    std::string m_fallbackFamily;
    bool m_fallbackRegistered = false;
    std::map<std::string, std::string> m_familyByPath;  // "" = unusable
    std::map<std::string, bool> m_reportedMissing;
    unsigned m_generation = 1;  // bumped at every registration
    std::thread m_warmUp;       // touched on the user-interface thread only
};

}  // namespace stage
