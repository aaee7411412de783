#include "stage/NineSliceSprite.h"

#include "stage/Log.h"
#include "stage/RenderContext.h"
#include "stage/TextureCache.h"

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
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    return initWithTexture(texture, capInsets);
}

bool NineSliceSprite::initWithTexture(Texture* texture, const Rect& capInsets)
{
    if (!init() || !texture)
        return false;
    m_texture = texture;
    m_capInsets = capInsets;
    setContentSize(texture->getContentSize());
    return true;
}

bool NineSliceSprite::setPicture(const std::string& file, const Rect& capInsets)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    setTexture(texture);
    m_capInsets = capInsets;
    return true;
}

void NineSliceSprite::setTexture(Texture* texture)
{
    if (texture == m_texture.get())
        return;
    bool hadTexture = m_texture.get() != nullptr;
    m_texture = texture;
    if (!hadTexture && texture)
        setContentSize(texture->getContentSize());
}

void NineSliceSprite::setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }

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

void NineSliceSprite::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (!m_texture)
        return;
    TextureStyle style;
    style.opacity = opacity;
    style.tint = color;
    style.grey = m_grey ? GreyMode::On : GreyMode::Off;
    const Size& size = getContentSize();
    context.drawNineSlice(nodeToWorld, *m_texture, getEffectiveCapInsets(), Rect(0, 0, size.width, size.height),
                          style);
}

}  // namespace stage
