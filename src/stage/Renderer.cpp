#include "stage/Renderer.h"

#include "stage/Director.h"
#include "stage/Log.h"
#include "stage/Node.h"
#include "stage/RenderContext.h"

namespace stage {

Renderer::Renderer(int width, int height) { resize(width, height); }

void Renderer::resize(int width, int height)
{
    if (!m_image.isEmpty() && width == m_image.getWidth() && height == m_image.getHeight())
        return;
    if (!m_image.initWithColor(width, height, Color4B(0, 0, 0, 255)))
        log("Renderer: cannot make a %dx%d picture", width, height);
}

const Image& Renderer::renderFrame()
{
    Director& director = Director::getInstance();
    RenderContext context(m_image, director.getDesignResolutionSize());
    context.clear(Color4B(0, 0, 0, 255));
    director.drawScene(context);
    m_lastDrawCount = context.getDrawCount();
    m_lastPaintedShare = 1;
    return m_image;
}

const Image& Renderer::renderNode(Node* node, Color4B background)
{
    RenderContext context(m_image, Director::getInstance().getDesignResolutionSize());
    context.clear(background);
    if (node)
        node->visit(context, AffineTransform::identity(), 255, Color3B::white());
    m_lastDrawCount = context.getDrawCount();
    return m_image;
}

}  // namespace stage
