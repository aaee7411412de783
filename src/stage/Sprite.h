// A node that shows a picture, or a rectangle of one, stretched over its
// content size, with bilinear filtering. Opacity, colour (which multiplies the
// picture) and grey drawing follow the node's displayed values.
#pragma once

#include "stage/Node.h"
#include "stage/RenderContext.h"
#include "stage/Texture.h"

#include <string>

namespace stage {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a texture.
    static RefPtr<Sprite> create();
    // Null, with a log line, when the picture cannot be found or decoded.
    static RefPtr<Sprite> create(const std::string& file);
    // `rect` in picture pixels, origin at the picture's top left.
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    // Loads through the texture cache; the whole picture unless a rect is given.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    // Swaps the picture. The texture rectangle and size are kept, except for a
    // sprite that had no picture yet, which takes the whole new one.
    virtual void setTexture(Texture* texture);
    // Through the texture cache; false (picture unchanged) when it fails.
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return m_texture.get(); }
    // Also sets the content size to the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return m_flippedY; }

    // Draws the picture in shades of grey (an unavailable item).
    void setGreyMode(bool grey);
    bool isGreyMode() const { return m_grey; }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override;

private:
    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_grey = false;
};

}  // namespace stage
