// A picture cut into nine pieces by cap insets and spread over a preferred
// size: corners keep their pixel size, edges stretch along one axis, the
// centre along both. Frames and panels of any size come from one small picture.
#pragma once

#include "stage/Node.h"
#include "stage/Texture.h"

#include <string>

namespace stage {

class NineSliceSprite : public Node {
public:
    static RefPtr<NineSliceSprite> create();
    // capInsets: the centre piece (x, y, width, height) in picture pixels,
    // origin at the picture's top left. A zero rectangle cuts in thirds.
    // Null, with a log line, when the picture cannot be loaded.
    static RefPtr<NineSliceSprite> create(const std::string& file, const Rect& capInsets = Rect::zero());
    static RefPtr<NineSliceSprite> createWithTexture(Texture* texture, const Rect& capInsets = Rect::zero());

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& capInsets = Rect::zero());
    virtual bool initWithTexture(Texture* texture, const Rect& capInsets = Rect::zero());

    // Changes picture and insets and keeps the preferred size (a focus frame
    // switching its style). False, picture unchanged, when it cannot be loaded.
    bool setPicture(const std::string& file, const Rect& capInsets);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }
    // The drawn size; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The insets actually used: the given ones, or thirds for a zero rectangle.
    Rect getEffectiveCapInsets() const;

    void setGreyMode(bool grey);
    bool isGreyMode() const { return m_grey; }

    void draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color) override;

protected:
    Rect getDrawnRect() const override;
    Rect getDrawnHole() const override;

private:
    // The caps in picture pixels as drawing clamps them, and the share of
    // their size they keep on a node too small for both (see drawNineSlice).
    struct Caps {
        float left, top, right, bottom;
        float scaleX, scaleY;
    };
    Caps getCaps() const;

    RefPtr<Texture> m_texture;
    Rect m_capInsets;
    bool m_grey = false;
};

}  // namespace stage
