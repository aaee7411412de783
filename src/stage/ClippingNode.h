// A node whose children are drawn only inside its stencil: a DrawNode whose
// filled rectangles, in the stencil's own space placed under the clipping
// node, are the visible area. The stencil itself is never drawn. Inverted,
// the children are drawn everywhere except inside the stencil.
#pragma once

#include "stage/DrawNode.h"
#include "stage/Node.h"

namespace stage {

class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(DrawNode* stencil);

    bool init() override;
    virtual bool init(DrawNode* stencil);

    // Without a stencil the children are drawn unclipped. A stencil with no
    // rectangles hides them all (shows them all when inverted).
    void setStencil(DrawNode* stencil);
    DrawNode* getStencil() const { return m_stencil.get(); }
    void setInverted(bool inverted);
    bool isInverted() const { return m_inverted; }

    void visit(RenderContext& context, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;
    void onEnter() override;
    void onExit() override;
    ~ClippingNode() override;

protected:
    void clipChildrenDamage(const AffineTransform& nodeToWorld, Rect& clip) const override;
    // A stencil drawn anew changes what every child shows.
    void onPartChanged() override { markSubtreeDirty(); }

private:
    RefPtr<DrawNode> m_stencil;
    bool m_inverted = false;
};

}  // namespace stage
