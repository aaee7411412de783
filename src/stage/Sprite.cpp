/*
 * Builds sprites and draws a rectangle of a texture over the node's content size. The create
 * functions go through makeSprite to an init overload, and those given a picture end in
 * initWithTexture with a rectangle, which prepares the node, stores the texture and calls
 * setTextureRect. That call sets the rectangle and the content size together; draw later reads
 * both and clips the rectangle to the picture.
 */
#include "stage/Sprite.h"

#include "stage/Log.h"
#include "stage/TextureCache.h"

#include <algorithm>

namespace stage {

namespace {

// When init returns false the new sprite is released as its RefPtr goes out of scope, and the
// caller gets null.
template <typename Init>
RefPtr<Sprite> makeSprite(Init init)
{
    RefPtr<Sprite> sprite = make<Sprite>();
    if (!init(*sprite))
        return nullptr;
    return sprite;
}

Rect wholeRect(const Texture& texture)
{
    return Rect(0, 0, float(texture.getPixelsWide()), float(texture.getPixelsHigh()));
}

}  // namespace

RefPtr<Sprite> Sprite::create()
{
    return makeSprite([](Sprite& s) { return s.init(); });
}

RefPtr<Sprite> Sprite::create(const std::string& file)
{
    return makeSprite([&](Sprite& s) { return s.initWithFile(file); });
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect)
{
    return makeSprite([&](Sprite& s) { return s.initWithFile(file, rect); });
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture)
{
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture); });
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

bool Sprite::init()
{
    if (!Node::init())
        return false;
    // A picture's position names its centre, as screen layouts expect.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file)
{
    if (file.empty()) {
        log("Sprite: no picture file given");
        return false;
    }
    Texture* texture = TextureCache::getInstance().addImage(file, TextureCache::Pixels::MayComeLater);
    if (!texture)
        return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect)
{
    Texture* texture = TextureCache::getInstance().addImage(file, TextureCache::Pixels::MayComeLater);
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture)
{
    if (!texture)
        return false;
    // The call is virtual, so a subclass that overrides the rectangle form also receives whole
    // pictures.
    return initWithTexture(texture, wholeRect(*texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect)
{
    if (!init())
        return false;
    if (!texture)
        return false;
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture)
{
    if (texture == m_texture.get())
        return;
    // Noted before the assignment overwrites it. A sprite whose texture was set to null counts as
    // having none, so its next picture is taken whole.
    bool hadTexture = m_texture.get() != nullptr;
    m_texture = texture;
    markDirty();
    if (!hadTexture && texture)
        setTextureRect(wholeRect(*texture));
}

bool Sprite::setTexture(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect)
{
    if (rect != m_textureRect) {
        m_textureRect = rect;
        markDirty();
    }
    // Done even for an unchanged rectangle, because the content size may have been set separately
    // to stretch the picture.
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped) { changeDrawing(m_flippedX, flipped); }

void Sprite::setFlippedY(bool flipped) { changeDrawing(m_flippedY, flipped); }

void Sprite::setGreyMode(bool grey) { changeDrawing(m_grey, grey); }

Rect Sprite::getDrawnRect() const
{
    if (!m_texture)
        return Rect();
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height);
}

void Sprite::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (!m_texture)
        return;
    const Size& size = getContentSize();
    // Only the part of the rectangle that lies on the picture can be sampled.
    Rect source = m_textureRect;
    // The far edges are taken before the origin moves, since they are computed from it. With x -10
    // and width 50 on a picture 30 wide, the far edge is 30, the origin becomes 0 and the width
    // 30.
    float maxX = std::min(source.getMaxX(), float(m_texture->getPixelsWide()));
    float maxY = std::min(source.getMaxY(), float(m_texture->getPixelsHigh()));
    source.origin.x = std::max(0.0f, source.origin.x);
    source.origin.y = std::max(0.0f, source.origin.y);
    source.size = Size(maxX - source.origin.x, maxY - source.origin.y);
    // A rectangle wholly beside the picture ends up with a negative size: x 40 and width 10 on a
    // width of 30 gives -10.
    if (source.size.width <= 0 || source.size.height <= 0)
        return;
    TextureStyle style;
    style.opacity = opacity;
    style.tint = color;
    style.grey = m_grey ? GreyMode::On : GreyMode::Off;
    // Declared outside the if because the style keeps a pointer to it that must stay valid through
    // drawTexture.
    AffineTransform settled;
    if (isZooming()) {
        settled = getSettledNodeToWorldTransform();
        style.settled = &settled;
    }
    context.drawTexture(nodeToWorld, *m_texture, source, Rect(0, 0, size.width, size.height), style, m_flippedX,
                        m_flippedY);
}

}  // namespace stage
