// A frame as the layout check reads it: everything that paints, in drawing
// order, with its world transform, the clip it is drawn under, its displayed
// opacity and the screen it belongs to; the texts; the focusable items; the
// focus frames. Read from the scene graph between frames, exactly in the
// order the renderer visits it. Holds plain pointers into the graph: use it
// before the next frame changes anything. User-interface thread only.
#pragma once

#include "stage/Geometry.h"

#include <string>
#include <vector>

class MySprite;
class Screen;

namespace stage {
class Label;
class NineSliceSprite;
class Node;
}  // namespace stage

namespace layout {

// Rectangles here are world rectangles of the 1920 x 1080 design space
// (origin bottom left). An empty one has no area.
bool isEmpty(const stage::Rect& r);
stage::Rect intersection(const stage::Rect& a, const stage::Rect& b);
// True when `inner` lies inside `outer`, give or take `tolerance` on each side.
bool contains(const stage::Rect& outer, const stage::Rect& inner, float tolerance = 0);
stage::Rect inset(const stage::Rect& r, float left, float bottom, float right, float top);

// Where a node belongs: the screen it is drawn in (a dialog is a screen of its
// own), or the layer above every scene (the toast).
struct Owner {
    Screen* screen = nullptr;  // null for the notification layer
    int depth = 0;             // 0 for a full screen, 1 for a dialog over it, ...
};

// Something that covers pixels.
struct Paint {
    enum class Kind { Picture, NineSlice, Fill, Video };
    const stage::Node* node = nullptr;
    Kind kind = Kind::Picture;
    int order = 0;
    stage::AffineTransform toWorld;  // node space to world
    stage::Size size;                // content size, node space
    stage::Rect world;               // bounding box of the content
    stage::Rect clip;                // what it is drawn within
    float opacity = 1;               // displayed, 0..1
    Owner owner;
    const stage::Node* scroller = nullptr;  // the clipping list it is drawn in, if any
};

// A text as drawn: a label node, or the label an edit box draws for itself.
struct Text {
    stage::Label* label = nullptr;
    const stage::Node* node = nullptr;       // the label, or the edit box showing it
    stage::AffineTransform parentToWorld;    // what the label is drawn under
    stage::AffineTransform toWorld;          // the label's own space to world
    stage::Rect box;                         // the label's box (content size) in the world
    stage::Rect unit;                        // what the text belongs to: its edit box, or its box
    bool hasBox = false;                     // the label has a width or a height of its own
    int order = 0;
    stage::Rect clip;
    float opacity = 1;
    float fontSize = 0;  // in design units on screen
    Owner owner;
    MySprite* item = nullptr;  // the focusable item it is part of, if any
    const stage::Node* scroller = nullptr;  // the clipping list it is drawn in, if any
};

// A registered item of a screen (what the focus can reach).
struct Item {
    MySprite* sprite = nullptr;
    int order = 0;
    stage::Rect world;    // the item's content as drawn (with its scale)
    stage::Rect visible;  // the part inside its clip
    Owner owner;
    bool focused = false;
};

// A screen's focus frame, where it is drawn.
struct Frame {
    const stage::NineSliceSprite* node = nullptr;
    stage::Rect world;  // the frame picture's extent
    stage::Rect clip;
    Owner owner;
    MySprite* item = nullptr;  // the item it surrounds
};

class LayoutScene {
public:
    // The frame the director draws now: the running scene, then the
    // notification node. Empty while a transition runs (nothing is at rest).
    static LayoutScene ofDirector();
    // Any subtrees drawn one after the other as the frame (fixtures).
    static LayoutScene ofNodes(const std::vector<stage::Node*>& roots);

    bool inTransition() const { return m_inTransition; }
    const std::vector<Paint>& paints() const { return m_paints; }
    const std::vector<Text>& texts() const { return m_texts; }
    const std::vector<Item>& items() const { return m_items; }
    const std::vector<Frame>& frames() const { return m_frames; }
    const std::vector<Screen*>& screens() const { return m_screens; }

    // The dialog's panel: its largest picture that is not an item and is
    // smaller than the screen. Zero when there is none.
    stage::Rect panelOf(const Screen* screen) const;
    // True when `node` lies in the subtree of `ancestor` (or is it).
    static bool isWithin(const stage::Node* node, const stage::Node* ancestor);

    static constexpr float kWidth = 1920;
    static constexpr float kHeight = 1080;
    static stage::Rect screenRect() { return stage::Rect(0, 0, kWidth, kHeight); }

private:
    struct Walk;
    // What a node inherits from the nodes above it.
    struct Context {
        stage::AffineTransform parentToWorld;
        uint8_t opacity = 255;
        stage::Rect clip;
        Owner owner;
        MySprite* item = nullptr;
        const stage::Node* scroller = nullptr;
    };
    void walk(stage::Node* node, Context context, Walk& state);
    void collectItems(Walk& state);

    bool m_inTransition = false;
    std::vector<Paint> m_paints;
    std::vector<Text> m_texts;
    std::vector<Item> m_items;
    std::vector<Frame> m_frames;
    std::vector<Screen*> m_screens;
};

}  // namespace layout
