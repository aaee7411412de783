// The account screens as a logged-in user reaches them: the home page's
// fixture (the service in process, the simulated host, the picture pack, the
// virtual clock) with a seeded phone account logged in, and the ways in from
// the top bar and the personal centre.
#pragma once

#include "HomeFixture.h"

#include "stage/Node.h"

#include <string>
#include <vector>

class RecordList;

namespace accounttest {

using hometest::accepted;
using hometest::envelope;

// Seeded by the service's catalogue with no past at all (the demonstration
// account, HomeTest::kDemoPhone, has records of several months).
constexpr const char* kEmptyPhone = "13700137001";

class AccountTest : public hometest::HomeTest {
protected:
    // The server pin outlives screens: every test starts without one.
    void SetUp() override;
    void TearDown() override;

    // The "Data" of the service's answer to one request sent beside the screens.
    Json::Value askData(const std::function<void(NetHander&)>& send, const std::string& tag);

    // OK on an item of the running home page's top bar, or of its personal centre.
    void pressTopBar(const std::string& flag);
    void pressCentreEntry(const std::string& flag);

    // A screen of class T made and run as the running scene, as when it is
    // opened, with its own request held back so that a test can play an
    // answer of its own to it.
    template <typename T>
    T* showWithHeldRequest(const std::string& endpoint)
    {
        holdRequests(endpoint);
        stage::RefPtr<stage::Scene> scene = stage::Scene::create();
        stage::RefPtr<T> screen = stage::make<T>();
        EXPECT_TRUE(screen->init());
        scene->addChild(screen.get());
        director().runWithScene(scene.get());
        frames(2);
        return screen.get();
    }

    // The month headings of a record list (its labels outside the cards), in order.
    static std::vector<stage::Label*> headingsOf(RecordList* list);
    // The picture file a sprite shows, "" when none.
    static std::string pictureOf(stage::Sprite* sprite);
};

}  // namespace accounttest
