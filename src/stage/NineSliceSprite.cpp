/*
 * Draws a stretchable picture and tells the damage code which part of the node it covers. Drawing
 * itself is left to RenderContext::drawNineSlice; getCaps works out the same corner sizes here,
 * and getDrawnRect and getDrawnHole use them to map clear areas of the picture to areas of the
 * node. Picture coordinates run down from the top left, node coordinates up from the bottom left,
 * so top and bottom change places between the two.
 */
#include "stage/NineSliceSprite.h"

#include "stage/Log.h"
#include "stage/RenderContext.h"
#include "stage/TextureCache.h"

#include <algorithm>

namespace stage {

RefPtr<NineSliceSprite> NineSliceSprite::create()
{
    RefPtr<NineSliceSprite> sprite = make<NineSliceSprite>();
    return sprite->init() ? sprite : nullptr;
}

RefPtr<NineSliceSprite> NineSliceSprite::create(const std::string& file, const Rect& capInsets)
{
    RefPtr<NineSliceSprite> sprite = make<NineSliceSprite>();
    return sprite->initWithFile(file, capInsets) ? sprite : nullptr;
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithTexture(Texture* texture, const Rect& capInsets)
{
    RefPtr<NineSliceSprite> sprite = make<NineSliceSprite>();
    return sprite->initWithTexture(texture, capInsets) ? sprite : nullptr;
}

bool NineSliceSprite::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets)
{
    // Its pixels may come in a later frame, as a sprite's: what it covers
    // is found again then (DamageTracker::addPicturesArrived).
    Texture* texture = TextureCache::getInstance().addImage(file, TextureCache::Pixels::MayComeLater);
    if (!texture)
        return false;
    return initWithTexture(texture, capInsets);
}

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& capInsets)
{
    // init runs first and is virtual, so the anchor is already centred when the texture is stored.
    // A null texture fails here, before any member of this class has changed.
    if (!init() || !texture)
        return false;
    m_texture = texture;
    m_capInsets = capInsets;
    setContentSize(texture->getContentSize());
    return true;
}

bool NineSliceSprite::setPicture(const std::string& file, const Rect& capInsets)
{
    Texture* texture = TextureCache::getInstance().addImage(file, TextureCache::Pixels::MayComeLater);
    if (!texture)
        return false;
    // The lookup has succeeded by now, so picture and insets change together or not at all.
    setTexture(texture);
    setCapInsets(capInsets);
    return true;
}

void NineSliceSprite::setTexture(Texture* texture)
{
    if (texture == m_texture.get())
        return;
    bool hadTexture = m_texture.get() != nullptr;
    m_texture = texture;
    markDirty();
    // Only the first texture gives the node its size. Later ones are spread over the size already
    // set.
    if (!hadTexture && texture)
        setContentSize(texture->getContentSize());
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) { changeDrawing(m_capInsets, capInsets); }

void NineSliceSprite::setGreyMode(bool grey) { changeDrawing(m_grey, grey); }

// Needs a texture: callers test m_texture first. A 30 x 30 picture with insets (10, 10, 10, 10)
// gives caps of 10 on every side, the right one being 30 - 20.
NineSliceSprite::Caps NineSliceSprite::getCaps() const
{
    const Rect insets = getEffectiveCapInsets();
    const float width = float(m_texture->getPixelsWide()), height = float(m_texture->getPixelsHigh());
    Caps caps;
    caps.left = std::clamp(insets.origin.x, 0.0f, width);
    caps.top = std::clamp(insets.origin.y, 0.0f, height);
    // The upper limit is what the left cap leaves over, so the two never add up to more than the
    // picture's width, even with insets that reach outside it.
    caps.right = std::clamp(width - insets.getMaxX(), 0.0f, width - caps.left);
    caps.bottom = std::clamp(height - insets.getMaxY(), 0.0f, height - caps.top);
    const Size& size = getContentSize();
    // On a node 16 wide, caps of 10 and 10 get the scale 16 / 20 = 0.8 and are 8 wide each. With
    // room for both the scale stays 1, which also avoids dividing by zero when there are no caps.
    caps.scaleX = caps.left + caps.right > size.width ? size.width / (caps.left + caps.right) : 1.0f;
    caps.scaleY = caps.top + caps.bottom > size.height ? size.height / (caps.top + caps.bottom) : 1.0f;
    return caps;
}

Rect NineSliceSprite::getDrawnRect() const
{
    if (!m_texture)
        return Rect();
    const Size& size = getContentSize();
    const Rect whole(0, 0, size.width, size.height);
    // A clear margin of the picture that lies within its caps stays a clear
    // margin of the same size (the caps' size) whatever the node's size: a
    // frame's glow leaves most of its outer rim clear, and a change of tint
    // need not repaint what it never covers.
    const Rect visible = m_texture->getVisibleBounds();
    if (visible.size.width <= 0 || visible.size.height <= 0)
        return Rect();
    const Caps caps = getCaps();
    const float width = float(m_texture->getPixelsWide()), height = float(m_texture->getPixelsHigh());
    const float clearLeft = visible.getMinX(), clearRight = width - visible.getMaxX();
    const float clearTop = visible.getMinY(), clearBottom = height - visible.getMaxY();
    // A clear margin wider than its cap runs into the stretched part, where its size depends on
    // the node's, so the whole rectangle is reported instead.
    if (clearLeft > caps.left || clearRight > caps.right || clearTop > caps.top || clearBottom > caps.bottom)
        return whole;
    // Less a margin for the pieces' edges being rounded to whole pixels.
    constexpr float kMargin = 2;
    // With 6 clear pixels on the left and right, unscaled caps and a node 100 wide, x0 is 6 - 2 =
    // 4 and x1 is 100 - 6 + 2 = 96.
    const float x0 = std::max(0.0f, clearLeft * caps.scaleX - kMargin);
    const float x1 = std::min(size.width, size.width - clearRight * caps.scaleX + kMargin);
    const float y0 = std::max(0.0f, clearBottom * caps.scaleY - kMargin);
    const float y1 = std::min(size.height, size.height - clearTop * caps.scaleY + kMargin);
    if (x1 <= x0 || y1 <= y0)
        return whole;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect NineSliceSprite::getEffectiveCapInsets() const
{
    if (!m_texture)
        return m_capInsets;
    if (m_capInsets.size.width > 0 || m_capInsets.size.height > 0 || m_capInsets.origin.x > 0 ||
        m_capInsets.origin.y > 0)
        return m_capInsets;
    float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
    return Rect(w / 3, h / 3, w / 3, h / 3);
}

Rect NineSliceSprite::getDrawnHole() const
{
    if (!m_texture || m_texture->isOpaque())
        return Rect();
    const Caps caps = getCaps();
    const float width = float(m_texture->getPixelsWide()), height = float(m_texture->getPixelsHigh());
    // Only the centre piece is tested, since the hole is cut from where that piece lands. An empty
    // rectangle means no hole.
    if (!m_texture->isRegionTransparent(
            Rect(caps.left, caps.top, width - caps.left - caps.right, height - caps.top - caps.bottom)))
        return Rect();
    // Where the centre piece lands, as drawing places it, less a margin for
    // the pieces' edges being rounded to whole pixels.
    const Size& size = getContentSize();
    constexpr float kMargin = 3;
    // With caps of 10 on a node 100 wide the hole runs from 13 to 87. The margin shrinks the hole,
    // where in getDrawnRect it widens the rectangle: both err towards covering more.
    float x0 = caps.left * caps.scaleX + kMargin, x1 = size.width - caps.right * caps.scaleX - kMargin;
    float y0 = caps.bottom * caps.scaleY + kMargin, y1 = size.height - caps.top * caps.scaleY - kMargin;
    if (x1 <= x0 || y1 <= y0)
        return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void NineSliceSprite::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (!m_texture)
        return;
    TextureStyle style;
    style.opacity = opacity;
    style.tint = color;
    style.grey = m_grey ? GreyMode::On : GreyMode::Off;
    AffineTransform settled;
    // style keeps only a pointer to settled, so settled is declared outside this block to live
    // until drawNineSlice returns.
    if (isZooming()) {
        settled = getSettledNodeToWorldTransform();
        style.settled = &settled;
    }
    const Size& size = getContentSize();
    context.drawNineSlice(nodeToWorld, *m_texture, getEffectiveCapInsets(), Rect(0, 0, size.width, size.height),
                          style);
}

}  // namespace stage
