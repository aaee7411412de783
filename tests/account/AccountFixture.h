// The account screens as a logged-in user reaches them: the home page's
// fixture (the service in process, the simulated host, the picture pack, the
// virtual clock) with a seeded phone account logged in, and the ways in from
// the top bar and the personal centre.
#pragma once

#include "HomeFixture.h"

#include "stage/Label.h"
#include "stage/Node.h"

#include <string>
#include <vector>

class HomePageScreen;
class MySprite;
class RecordList;

namespace accounttest {

// Seeded by the service's catalogue: records of several months, a gold
// membership, the nickname 云端旅人; and one with no past at all.
constexpr const char* kDemoPhone = "13700137000";
constexpr const char* kEmptyPhone = "13700137001";

// An envelope as the service writes it, with `data` as the JSON text of "Data".
std::string envelope(int result, int code, const std::string& description, const std::string& data);
std::string accepted(const std::string& data);

class AccountTest : public hometest::HomeTest {
protected:
    // The server pin outlives screens: every test starts without one.
    void SetUp() override;
    void TearDown() override;

    // The home page with `phone` logged in (its seeded past given at its
    // first login).
    HomePageScreen* openHomeAs(const std::string& phone);

    // Waits until a screen of class T runs, past its entry transition.
    template <typename T>
    T* waitFor(double seconds = 5)
    {
        runUntil([this] { return running<T>() != nullptr; }, seconds);
        return running<T>();
    }

    // The "Data" of the service's answer to one request sent beside the screens.
    Json::Value askData(const std::function<void(NetHander&)>& send, const std::string& tag);

    // OK on an item of the home page's top bar, or of the personal centre.
    void pressTopBar(const std::string& flag);
    void pressCentreEntry(const std::string& flag);
    // OK on an item of the running screen.
    void pressItem(MyButton* item);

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

    // Texts of the labels below `node`, in the order of the scene graph.
    static std::vector<std::string> textsOf(stage::Node* node);
    static stage::Label* labelWith(stage::Node* node, const std::string& text);
    // The month headings of a record list (its labels outside the cards), in order.
    static std::vector<stage::Label*> headingsOf(RecordList* list);
    // The picture file a sprite shows, "" when none.
    static std::string pictureOf(stage::Sprite* sprite);

    HomePageScreen* m_home = nullptr;
};

}  // namespace accounttest
