#include "stage/CheckBox.h"

#include "stage/Log.h"
#include "stage/Sprite.h"

namespace stage {

RefPtr<CheckBox> CheckBox::create(const std::string& backgroundFile, const std::string& checkMarkFile)
{
    RefPtr<CheckBox> box = make<CheckBox>();
    return box->initWithFiles(backgroundFile, checkMarkFile) ? box : nullptr;
}

CheckBox::CheckBox() = default;

CheckBox::~CheckBox() = default;

bool CheckBox::initWithFiles(const std::string& backgroundFile, const std::string& checkMarkFile)
{
    if (!Node::init())
        return false;
    m_background = Sprite::create(backgroundFile);
    m_checkMark = Sprite::create(checkMarkFile);
    if (!m_background || !m_checkMark) {
        log("CheckBox: cannot load \"%s\" or \"%s\"", backgroundFile.c_str(), checkMarkFile.c_str());
        return false;
    }
    m_background->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_checkMark->setAnchorPoint(Vec2(0.5f, 0.5f));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(m_background->getContentSize());
    layoutPictures();
    return true;
}

void CheckBox::setSelected(bool selected) { changeDrawing(m_selected, selected); }

void CheckBox::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    markDirty();
    if (!enabled)
        m_tracking = false;
    if (m_background)
        m_background->setGreyMode(!enabled);
    if (m_checkMark)
        m_checkMark->setGreyMode(!enabled);
}

void CheckBox::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    if (!enabled)
        m_tracking = false;
}

bool CheckBox::toggleByUser()
{
    if (!m_enabled)
        return false;
    m_selected = !m_selected;
    markDirty();
    if (m_listener) {
        // The listener may remove and release this box.
        RefPtr<CheckBox> keep = holdIfOwned(this);
        EventCallback listener = m_listener;
        listener(this, m_selected ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
    return true;
}

bool CheckBox::isShownInTree() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool CheckBox::hitTest(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool CheckBox::onTouchBegan(const Touch& touch)
{
    m_tracking = m_enabled && m_touchEnabled && isShownInTree() && hitTest(touch.getLocation());
    return m_tracking;
}

void CheckBox::onTouchEnded(const Touch& touch)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_enabled && m_touchEnabled && hitTest(touch.getLocation()))
        toggleByUser();
}

void CheckBox::onTouchCancelled(const Touch&) { m_tracking = false; }

void CheckBox::onContentSizeChanged() { layoutPictures(); }

void CheckBox::layoutPictures()
{
    Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_background)
        m_background->setPosition(centre);
    if (m_checkMark)
        m_checkMark->setPosition(centre);
    markDirty();
}

Rect CheckBox::getDrawnRect() const
{
    const Size& size = getContentSize();
    Rect drawn(0, 0, size.width, size.height);
    // The pictures are drawn by the box, centred on it, whatever their size.
    for (const Sprite* picture : {m_background.get(), m_checkMark.get()})
        if (picture)
            drawn = drawn.unionWithRect(picture->getBoundingBox());
    return drawn;
}

void CheckBox::draw(RenderContext& context, const AffineTransform& nodeToWorld, uint8_t opacity, Color3B color)
{
    if (m_background)
        m_background->visit(context, nodeToWorld, opacity, color);
    if (m_selected && m_checkMark)
        m_checkMark->visit(context, nodeToWorld, opacity, color);
}

}  // namespace stage
