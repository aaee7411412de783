// The entries of one guide, laid out one below the other in the content
// column: pictures, videos (a poster with the video over it, played on OK)
// and text paragraphs. Each entry is a focusable item, so the column scrolls
// as the focus moves down it. Entries of a kind this version does not know,
// and entries whose object cannot be read, are skipped without leaving a gap.
//
// The builder only makes and places the entries in the column; the screen
// registers them and ties them to its tabs and titles. User-interface thread
// only.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

class MyScrollView;
class MySprite;
class MyVideoPlayer;

class GuideContent {
public:
    enum EntryType { ENTRY_PICTURE = 1, ENTRY_VIDEO = 2, ENTRY_TEXT = 3 };
    // Space between two entries, and above the first one of the categories
    // that leave some.
    static constexpr float kGap = 30;
    static constexpr float kTextWidth = 1260;
    static constexpr float kTextSize = 24;
    static constexpr float kTextLineHeight = 30;
    // A video's poster is shown this much smaller than the space it takes.
    static constexpr float kVideoInset = 10;

    struct Built {
        std::vector<MySprite*> entries;  // top to bottom, the videos among them
        std::vector<MyVideoPlayer*> videos;
    };

    // Builds the entries of `list` (the "DataList" array) into `column` from
    // `cursor` (list coordinates, 0 at the top edge) downwards.
    static Built build(const Json::Value& list, MyScrollView* column, float cursor);

    // What the first paragraph of a text entry begins with.
    static constexpr const char* kFirstLineIndent = "        ";

    // The paragraphs a text entry shows: the text split at line feeds, the
    // first one indented; blank lines give no paragraph.
    static std::vector<std::string> paragraphs(const std::string& text);
};
