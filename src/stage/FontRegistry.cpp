#include "stage/FontRegistry.h"

#include "stage/FileUtils.h"
#include "stage/Log.h"
#include "stage/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cairo.h>

namespace stage {

namespace {

constexpr const char* kDefaultFallback = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kPreferredFamily = "Noto Sans CJK SC";
constexpr const char* kLastResortFamily = "Sans";

// One Pango font map and context per thread: Pango objects are not shared
// between threads. The registry's generation tells a thread's font map that
// fontconfig learned new files.
struct ThreadFonts {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    unsigned generation = 0;
    ~ThreadFonts()
    {
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }
};

thread_local ThreadFonts t_fonts;

}  // namespace

// fontconfig 2.14 loses the character sets and patterns of every face it
// scans for an application font (FcConfigAppFontAddFile). The loss is inside
// the library and bounded by the number of font files registered, so leak
// checking of sanitizer builds skips fontconfig's own allocations.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

FontRegistry& FontRegistry::getInstance()
{
    static FontRegistry* instance = new FontRegistry();
    return *instance;
}

FontRegistry::FontRegistry() : m_fallbackPath(kDefaultFallback) {}

std::string FontRegistry::familyOfFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return registerLocked(path);
}

std::string FontRegistry::registerLocked(const std::string& path)
{
    auto it = m_familyByPath.find(path);
    if (it != m_familyByPath.end())
        return it->second;
    std::string family;
    FcConfig* config = FcConfigGetCurrent();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        log("FontRegistry: not a usable font file: %s", path.c_str());
    } else {
        // The faces fontconfig just read from the file name their families;
        // a collection may hold several, of which the Chinese one is wanted.
        FcFontSet* faces = FcConfigGetFonts(config, FcSetApplication);
        std::string first;
        for (int i = 0; faces && i < faces->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file ||
                path != reinterpret_cast<const char*>(file))
                continue;
            if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch || !name)
                continue;
            std::string candidate(reinterpret_cast<const char*>(name));
            if (first.empty())
                first = candidate;
            if (candidate == kPreferredFamily)
                family = candidate;
        }
        if (family.empty())
            family = first;
        ++m_generation;
    }
    m_familyByPath[path] = family;
    return family;
}

void FontRegistry::setFallbackFontFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (path == m_fallbackPath)
        return;
    m_fallbackPath = path;
    m_fallbackFamily.clear();
    m_fallbackRegistered = false;
}

std::string FontRegistry::familiesForFile(const std::string& fontFile)
{
    // Resolving touches the search paths, which belong to the caller's thread.
    std::string path = fontFile.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(fontFile);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_fallbackRegistered) {
        m_fallbackRegistered = true;
        m_fallbackFamily = registerLocked(m_fallbackPath);
    }
    std::string family;
    if (path.empty()) {
        if (!fontFile.empty() && !m_reportedMissing[fontFile]) {
            m_reportedMissing[fontFile] = true;
            log("FontRegistry: font %s not found, using %s", fontFile.c_str(), m_fallbackPath.c_str());
        }
    } else {
        family = registerLocked(path);
    }
    std::string families;
    if (!family.empty())
        families = family;
    if (!m_fallbackFamily.empty() && m_fallbackFamily != family)
        families += (families.empty() ? "" : ",") + m_fallbackFamily;
    if (families.empty())
        families = kLastResortFamily;
    return families;
}

void FontRegistry::warmUp(const std::vector<std::string>& fontFiles)
{
    // Search paths belong to this thread: resolve here, read there.
    std::vector<std::string> paths;
    for (const std::string& file : fontFiles) {
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        if (!path.empty())
            paths.push_back(path);
    }
    waitForWarmUp();
    m_warmUp = std::thread([this, paths] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_fallbackRegistered) {
                m_fallbackRegistered = true;
                m_fallbackFamily = registerLocked(m_fallbackPath);
            }
            for (const std::string& path : paths)
                registerLocked(path);
        }
        // Laying text out loads the faces (shared by every thread's fonts);
        // bold too, as labels often are.
        for (const std::string& path : paths)
            for (bool bold : {false, true}) {
                TextStyle style;
                style.fontFile = path;
                style.bold = bold;
                TextLayout sample;
                sample.setText("推荐 Games 0123", style);
            }
    });
}

void FontRegistry::waitForWarmUp()
{
    if (m_warmUp.joinable())
        m_warmUp.join();
}

PangoContext* FontRegistry::contextForThisThread()
{
    unsigned generation;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        generation = m_generation;
    }
    ThreadFonts& fonts = t_fonts;
    if (!fonts.fontMap) {
        fonts.fontMap = pango_cairo_font_map_new();
        fonts.context = pango_font_map_create_context(fonts.fontMap);
        // Layout must not depend on the target's scale: no hinting of metrics,
        // glyphs at fractional positions.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(fonts.context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(fonts.context, FALSE);
        fonts.generation = generation;
    } else if (fonts.generation != generation) {
        if (PANGO_IS_FC_FONT_MAP(fonts.fontMap))
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts.fontMap));
        pango_context_changed(fonts.context);
        fonts.generation = generation;
    }
    return fonts.context;
}

}  // namespace stage
