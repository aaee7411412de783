/*
 * Flattens a node tree into lists of paints, texts, items and focus frames, all in world
 * coordinates. ofNodes gathers the screens with their registered sprites and focus frames, then
 * walks each root, and at the end filters the sprites it met into items. The walk hands transform,
 * opacity, clip and owner down by value in a Context, while one Walk shared by all roots holds the
 * running order number and the lookup sets.
 */
#include "layout/LayoutScene.h"

#include "SceneQuery.h"

#include "ui/MyButton.h"
#include "ui/MySprite.h"
#include "ui/Screen.h"

#include "stage/ClippingLayout.h"
#include "stage/ClippingNode.h"
#include "stage/Director.h"
#include "stage/EditBox.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/NineSliceSprite.h"
#include "stage/Scene.h"
#include "stage/Sprite.h"
#include "stage/VideoView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace layout {

// The negated comparisons make a NaN size count as empty, along with zero and negative ones.
bool isEmpty(const stage::Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

stage::Rect intersection(const stage::Rect& a, const stage::Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that only touch count as apart: 0..100 and 100..200 give x0 = x1 = 100, so the
    // result has zero size.
    if (x1 <= x0 || y1 <= y0)
        return stage::Rect(x0, y0, 0, 0);
    return stage::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Edges may coincide. With a tolerance of 2, an inner left edge at 98 still passes against an
// outer one at 100.
bool contains(const stage::Rect& outer, const stage::Rect& inner, float tolerance)
{
    return inner.getMinX() >= outer.getMinX() - tolerance && inner.getMaxX() <= outer.getMaxX() + tolerance &&
           inner.getMinY() >= outer.getMinY() - tolerance && inner.getMaxY() <= outer.getMaxY() + tolerance;
}

// Sizes stop at zero instead of going negative: a width of 100 with 60 off both left and right
// becomes 0, placed 60 from the old left edge.
stage::Rect inset(const stage::Rect& r, float left, float bottom, float right, float top)
{
    return stage::Rect(r.getMinX() + left, r.getMinY() + bottom, std::max(0.0f, r.size.width - left - right),
                       std::max(0.0f, r.size.height - bottom - top));
}

namespace {

stage::Rect boundsOf(const stage::AffineTransform& toWorld, const stage::Size& size)
{
    return toWorld.apply(stage::Rect(0, 0, size.width, size.height));
}

}  // namespace

// Lives for one ofNodes call. The order number runs on from root to root, so whatever a later root
// draws lies above the earlier ones.
struct LayoutScene::Walk {
    int order = 0;
    std::set<const MySprite*> registered;
    // Every drawn MySprite, registered or not, with where it was seen.
    std::vector<Item> sprites;
    // The screens' focus frames, to tell them from other nine-slice pictures.
    std::set<const stage::NineSliceSprite*> frames;
};

bool LayoutScene::isWithin(const stage::Node* node, const stage::Node* ancestor)
{
    // A null node or a null ancestor gives false, since the loop ends before it could compare
    // null.
    for (const stage::Node* n = node; n; n = n->getParent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

LayoutScene LayoutScene::ofDirector()
{
    stage::Director& director = stage::Director::getInstance();
    if (director.isInTransition()) {
        LayoutScene scene;
        // The flag tells this apart from a scene that is merely empty; checkScene skips the check
        // on it.
        scene.m_inTransition = true;
        return scene;
    }
    std::vector<stage::Node*> roots;
    if (stage::Scene* running = director.getRunningScene())
        roots.push_back(running);
    if (stage::Node* notice = director.getNotificationNode())
        roots.push_back(notice);
    return ofNodes(roots);
}

LayoutScene LayoutScene::ofNodes(const std::vector<stage::Node*>& roots)
{
    LayoutScene scene;
    Walk state;
    for (stage::Node* root : roots) {
        if (!root)
            continue;
        if (auto* screen = dynamic_cast<Screen*>(root))
            scene.m_screens.push_back(screen);
        SceneQuery::collectScreens(root, scene.m_screens);
    }
    // Both sets must be complete before the first walk, which looks sprites and nine-slice
    // pictures up in them as it meets them.
    for (Screen* screen : scene.m_screens) {
        for (MyButton* button : screen->getCanTouchPoints()) {
            if (MySprite* sprite = button ? button->asMySprite() : nullptr)
                state.registered.insert(sprite);
        }
        if (screen->getFocus())
            state.frames.insert(screen->getFocus());
    }
    for (stage::Node* root : roots) {
        if (!root)
            continue;
        // Only the scene's screens belong to a screen; the notification
        // layer (the toast) belongs to none.
        Context context;
        // Starting from the screen's rectangle keeps paints that lie wholly off screen out of the
        // list, as addPaint tests against the clip.
        context.clip = screenRect();
        scene.walk(root, context, state);
    }
    scene.collectItems(state);
    return scene;
}

void LayoutScene::walk(stage::Node* node, Context context, Walk& state)
{
    // As Node::visit: invisible subtrees are not drawn; opacity passes on
    // only where a node cascades it.
    if (!node->isVisible())
        return;
    // The node's own transform applies first, then its parents'. Swapped, anything under a scaled
    // or rotated parent would be misplaced.
    const stage::AffineTransform toWorld = context.parentToWorld.concat(node->getNodeToParentTransform());
    const uint8_t opacity = stage::multiplyChannel(node->getOpacity(), context.opacity);
    // From here on, context is what the node itself is drawn under and inner is what its children
    // inherit. The node's own records still take owner and item from inner, as a screen or item
    // belongs to itself.
    Context inner = context;
    inner.parentToWorld = toWorld;
    inner.opacity = node->isCascadeOpacityEnabled() ? opacity : 255;

    if (auto* screen = dynamic_cast<Screen*>(node)) {
        // The outermost screen gets depth 0, one nested in it 1, and one nested in that 2. panelOf
        // relies on this to pass over full screens.
        inner.owner.depth = context.owner.screen ? context.owner.depth + 1 : 0;
        inner.owner.screen = screen;
    }
    auto* sprite = dynamic_cast<MySprite*>(node);
    // An unregistered sprite leaves the item from above in place, so a text on a plain picture
    // inside a button still belongs to the button.
    if (sprite && state.registered.count(sprite))
        inner.item = sprite;

    if (auto* clipping = dynamic_cast<stage::ClippingNode*>(node)) {
        if (stage::DrawNode* stencil = clipping->getStencil(); stencil && !clipping->isInverted()) {
            const std::vector<stage::Rect>& rectangles = stencil->getSolidRects();
            // A stencil without solid rectangles ends the walk here: neither the node nor its
            // children are recorded.
            if (rectangles.empty())
                return;
            const stage::AffineTransform stencilToWorld = toWorld.concat(stencil->getNodeToParentTransform());
            stage::Rect area = stencilToWorld.apply(rectangles.front());
            // The clip is a single rectangle, so several stencil rectangles become their bounding
            // box: 0..100 and 200..300 clip to 0..300, gap included.
            for (const stage::Rect& r : rectangles)
                area = area.unionWithRect(stencilToWorld.apply(r));
            inner.clip = intersection(inner.clip, area);
        }
    } else if (auto* layout = dynamic_cast<stage::ClippingLayout*>(node)) {
        if (layout->isClippingEnabled()) {
            inner.clip = intersection(inner.clip, boundsOf(toWorld, node->getContentSize()));
            // With nested lists the innermost clipping one wins. A ClippingNode narrows the clip
            // but leaves the scroller alone.
            inner.scroller = node;
        }
    }

    // What the node draws itself, between its negative and other children.
    auto drawSelf = [&] {
        // Taken only when the node draws, so its children with a negative z have lower numbers. A
        // node that paints nothing uses one up too, and a sprite's Paint and Item share theirs.
        const int order = state.order++;
        const float alpha = float(opacity) / 255.0f;
        const stage::Rect world = boundsOf(toWorld, node->getContentSize());
        // A node draws under its parent's clip; only its children are cut by its own.
        const Context& own = context;
        auto addPaint = [&](Paint::Kind kind) {
            Paint paint;
            paint.node = node;
            paint.kind = kind;
            paint.order = order;
            paint.toWorld = toWorld;
            paint.size = node->getContentSize();
            paint.world = world;
            paint.clip = own.clip;
            paint.opacity = alpha;
            paint.owner = inner.owner;
            paint.scroller = own.scroller;
            if (paint.opacity > 0 && !isEmpty(intersection(paint.world, paint.clip)))
                m_paints.push_back(paint);
        };
        auto addText = [&](stage::Label* label, const stage::AffineTransform& labelParentToWorld,
                           const stage::Rect& textClip, float textOpacity, int textOrder, const stage::Rect* unit) {
            // Unlike paints, texts are kept even when their clip hides them completely, so readers
            // must compare box with clip themselves.
            if (!label || label->getString().empty() || textOpacity <= 0)
                return;
            Text text;
            text.label = label;
            text.node = node;
            text.parentToWorld = labelParentToWorld;
            text.toWorld = labelParentToWorld.concat(label->getNodeToParentTransform());
            text.box = boundsOf(text.toWorld, label->getContentSize());
            text.unit = unit ? *unit : text.box;
            const stage::Size dimensions = label->getDimensions();
            text.hasBox = dimensions.width > 0 || dimensions.height > 0;
            text.order = textOrder;
            text.clip = textClip;
            text.opacity = textOpacity;
            // (c, d) is where the transform sends the y axis, so its length is the vertical scale
            // whatever the rotation: size 24 at scale 1.5 gives 36.
            const float scaleY = std::sqrt(text.toWorld.c * text.toWorld.c + text.toWorld.d * text.toWorld.d);
            text.fontSize = label->getFontSize() * scaleY;
            text.owner = inner.owner;
            text.item = inner.item;
            text.scroller = own.scroller;
            m_texts.push_back(text);
        };

        // The first matching type wins, so a node is recorded under one kind at most.
        if (auto* label = dynamic_cast<stage::Label*>(node)) {
            addText(label, context.parentToWorld, own.clip, alpha, order, nullptr);
        } else if (auto* box = dynamic_cast<stage::EditBox*>(node)) {
            // The box draws its background and its label itself, in its own
            // place in the order, the label clipped to the box.
            if (stage::Node* background = box->getBackground()) {
                // The background gets the box's opacity even when the box does not cascade it. It
                // takes its order number before the label does: box 7, a single background node 8,
                // label 9.
                Context underBox = inner;
                underBox.opacity = opacity;
                underBox.clip = own.clip;
                walk(background, underBox, state);
            }
            if (stage::Label* shown = box->getShownLabel())
                addText(shown, toWorld, intersection(own.clip, world), alpha * float(shown->getOpacity()) / 255.0f,
                        state.order++, &world);
        } else if (auto* frame = dynamic_cast<stage::NineSliceSprite*>(node)) {
            // A focus frame goes to m_frames and never among the paints. When the screen has no
            // focused button, its item stays null.
            if (state.frames.count(frame)) {
                if (opacity > 0 && frame->getTexture()) {
                    Frame seen;
                    seen.node = frame;
                    seen.world = world;
                    seen.clip = own.clip;
                    seen.owner = inner.owner;
                    if (MyButton* focused = inner.owner.screen ? inner.owner.screen->getFocusButton() : nullptr)
                        seen.item = focused->asMySprite();
                    m_frames.push_back(seen);
                }
            } else if (frame->getTexture()) {
                addPaint(Paint::Kind::NineSlice);
            }
        } else if (auto* picture = dynamic_cast<stage::Sprite*>(node)) {
            if (picture->getTexture())
                addPaint(Paint::Kind::Picture);
        } else if (dynamic_cast<stage::LayerColor*>(node)) {
            addPaint(Paint::Kind::Fill);
        } else if (dynamic_cast<stage::VideoView*>(node)) {
            addPaint(Paint::Kind::Video);
        } else if (auto* layout = dynamic_cast<stage::ClippingLayout*>(node)) {
            if (layout->getBackGroundColorType() == stage::ClippingLayout::BackgroundColorType::Solid)
                addPaint(Paint::Kind::Fill);
        }
        // Separate from the chain above, because a MySprite is noted here in addition to any paint
        // it made.
        if (sprite) {
            Item seen;
            seen.sprite = sprite;
            seen.order = order;
            seen.world = world;
            seen.visible = intersection(world, own.clip);
            seen.owner = inner.owner;
            state.sprites.push_back(seen);
        }
    };

    // The split relies on the children being sorted by z: with -2, -1, 0, 3 the first two are
    // walked, then the node draws itself, then the rest follow.
    const std::vector<stage::Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        walk(children[i], inner, state);
    drawSelf();
    for (; i < children.size(); ++i)
        walk(children[i], inner, state);
}

void LayoutScene::collectItems(Walk& state)
{
    for (Item& seen : state.sprites) {
        // Sprites drawn outside any screen, as in the notification layer, are dropped even when
        // registered.
        if (!state.registered.count(seen.sprite) || !seen.owner.screen)
            continue;
        MyButton* focused = seen.owner.screen->getFocusButton();
        // Focus is asked of the screen the sprite is drawn in, whichever screen registered it.
        seen.focused = focused && focused->asMySprite() == seen.sprite;
        m_items.push_back(seen);
    }
}

stage::Rect LayoutScene::panelOf(const Screen* screen) const
{
    const float screenArea = kWidth * kHeight;
    stage::Rect best;
    float bestArea = 0;
    // The owner must be this very screen, so pictures of a dialog nested in it do not count. A
    // full screen, at depth 0, gets the zero rectangle.
    for (const Paint& paint : m_paints) {
        if (paint.owner.screen != screen || paint.owner.depth == 0)
            continue;
        if (paint.kind != Paint::Kind::Picture && paint.kind != Paint::Kind::NineSlice)
            continue;
        // The items' own pictures and what lies on them are not the panel.
        bool onItem = false;
        for (const Item& item : m_items)
            onItem = onItem || isWithin(paint.node, item.sprite);
        if (onItem)
            continue;
        const stage::Rect shown = intersection(paint.world, screenRect());
        const float area = shown.size.width * shown.size.height;
        // The limit is 0.9 * 2073600 = 1866240, which rules out a full-screen backdrop but admits
        // a 1200 x 700 panel (840000). Of two equal areas the one drawn earlier stays.
        if (area > bestArea && area < 0.9f * screenArea) {
            best = shown;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace layout
