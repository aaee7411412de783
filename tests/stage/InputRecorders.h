// Layers and nodes that write what they receive into a journal, and a node
// that paints its rectangle, for the director, transition and input tests.
#pragma once

#include "SceneFixture.h"

#include "stage/Layer.h"
#include "stage/RenderContext.h"

#include <functional>

// Turns input callbacks into journal lines of the form "label:event detail", which the tests
// compare as text. A test gets its layers from makeLayer, adds them to a scene, queues events and
// then reads its own Journal, so copies of a Journal must share one list. The public members
// acceptTouch and onKey let a test choose how a layer answers. Swatch is independent of the
// journal and draws one filled rectangle.
class RecordingLayer : public Recording<stage::Layer> {
public:
    RecordingLayer(std::string name, Journal journal) : Recording(name, journal), m_label(name), m_log(journal) {}

    void onKeyPressed(stage::KeyCode code) override
    {
        // Written before the hook runs, so the key comes first in the journal whatever onKey then
        // records or removes.
        m_log.push_back(m_label + ":key " + stage::keyCodeName(code));
        if (onKey)
            onKey();
    }
    void onKeyReleased(stage::KeyCode code) override
    {
        m_log.push_back(m_label + ":release " + stage::keyCodeName(code));
    }
    bool onTouchBegan(const stage::Touch& touch) override
    {
        m_log.push_back(m_label + ":began " + where(touch));
        // A refusal is logged too, so the journal shows which layers were asked and in which
        // order.
        return acceptTouch;
    }
    void onTouchMoved(const stage::Touch& touch) override { m_log.push_back(m_label + ":moved " + where(touch)); }
    void onTouchEnded(const stage::Touch& touch) override { m_log.push_back(m_label + ":ended " + where(touch)); }
    void onTouchCancelled(const stage::Touch& touch) override
    {
        m_log.push_back(m_label + ":cancelled " + where(touch));
    }

    bool acceptTouch = false;
    // May stay empty; onKeyPressed tests it first, because calling an empty std::function throws.
    std::function<void()> onKey;

private:
    static std::string where(const stage::Touch& touch)
    {
        auto p = touch.getLocation();
        // The casts cut fractions off, so 100.7 is logged as 100; tests should use whole
        // coordinates.
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    std::string m_label;
    Journal m_log;
};

// The layer comes back initialised but in no scene; the caller has to add it before it can receive
// input.
inline stage::RefPtr<RecordingLayer> makeLayer(const std::string& name, const Journal& journal, bool keys = true,
                                               bool touches = true)
{
    auto layer = stage::make<RecordingLayer>(name, journal);
    layer->init();
    layer->setKeyboardEnabled(keys);
    layer->setTouchEnabled(touches);
    return layer;
}

// Fills its content rectangle with its colour and displayed opacity.
class Swatch : public stage::Node {
public:
    static stage::RefPtr<Swatch> create(stage::Size size, stage::Color3B color)
    {
        auto swatch = stage::make<Swatch>();
        swatch->init();
        swatch->setContentSize(size);
        swatch->setColor(color);
        return swatch;
    }
    void draw(stage::RenderContext& context, const stage::AffineTransform& nodeToWorld, uint8_t opacity,
              stage::Color3B color) override
    {
        const stage::Size& size = getContentSize();
        context.fillRect(nodeToWorld, stage::Rect(0, 0, size.width, size.height),
                         stage::Color4B(color.r, color.g, color.b, opacity));
    }
};
