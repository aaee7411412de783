// A running scene on the virtual clock: the director is reset before and after
// each test, so tests never see one another's scenes, timers or actions.
#pragma once

#include "stage/Director.h"
#include "stage/Node.h"
#include "stage/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        stage::Director& d = director();
        d.reset();
        d.useVirtualClock();
        scene = stage::Scene::create();
        d.runWithScene(scene);
    }

    void TearDown() override { director().reset(); }

    static stage::Director& director() { return stage::Director::getInstance(); }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoopStep();
    }

    // A plain node already in the running scene.
    stage::RefPtr<stage::Node> addNode()
    {
        stage::RefPtr<stage::Node> node = stage::Node::create();
        scene->addChild(node);
        return node;
    }

    stage::RefPtr<stage::Scene> scene;
};

// Lifecycle hooks as "name:hook" lines. Shared, because a recorded node may
// outlive the test body (the scene holds it until the fixture's tear-down).
class Journal {
public:
    void push_back(std::string line) { m_lines->push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return *m_lines; }
    void clear() { m_lines->clear(); }
    bool empty() const { return m_lines->empty(); }
    long count(const std::string& line) const { return std::count(m_lines->begin(), m_lines->end(), line); }

private:
    std::shared_ptr<std::vector<std::string>> m_lines = std::make_shared<std::vector<std::string>>();
};

// Writes the lifecycle hooks it sees into a journal.
template <typename Base>
class Recording : public Base {
public:
    Recording(std::string name, Journal journal) : m_name(std::move(name)), m_journal(std::move(journal)) {}
    ~Recording() override { m_journal.push_back(m_name + ":destroyed"); }

    void onEnter() override
    {
        m_journal.push_back(m_name + ":enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_journal.push_back(m_name + ":enterFinished");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        m_journal.push_back(m_name + ":exitStarted");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        m_journal.push_back(m_name + ":exit");
        Base::onExit();
    }

private:
    std::string m_name;
    Journal m_journal;
};

template <typename Base>
stage::RefPtr<Recording<Base>> makeRecording(const std::string& name, const Journal& journal)
{
    auto node = stage::make<Recording<Base>>(name, journal);
    node->init();
    return node;
}
