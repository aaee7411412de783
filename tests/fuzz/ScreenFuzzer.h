// The harness of the fuzz target over the screens' answer handlers, shared by
// the libFuzzer program (FuzzScreens.cpp) and the seeded run of the tests
// (ScreenFuzzTest.cpp).
//
// It stands on the home screens' fixture: the service in process over
// loopback HTTP, the simulated host on the virtual clock, the picture pack,
// the demonstration account logged in. Once, it asks the service for a real
// answer of every endpoint a screen reads. Then each input builds one screen
// (or tab layer, or dialog) as a user reaches it, plays it one answer made
// from a real one (AnswerMutator.h), runs half a second of frames, lets what
// the answer started come back, draws a frame, and takes everything down
// again, so that one input does not depend on the inputs before it.
//
// NIMBARRA_SCREEN_FUZZ_SHOW=1 prints each input's target, endpoint and the
// start of its answer, to see what a kept input does.
//
// NIMBARRA_SCREEN_FUZZ_GROUP=store (or home, launch, account, content) keeps a
// long run to one group's targets; the first byte then counts in that group.
//
// Input bytes: the first chooses the target, the second the endpoint (and a
// variant of the target), the third whether the screen gets the service's
// own answer first or the input's answer instead of it, the rest the answer. New targets are added at the
// end of the table so that kept inputs keep their meaning.
//
// Every address that an answer can name stays on this machine: the process
// sends HTTP through a proxy variable that points at a closed loopback port,
// except for the loopback hosts themselves (where the service is).
#pragma once

#include "AnswerMutator.h"

#include "HomeFixture.h"

#include "app/Globe.h"
#include "screens/home/HomePageScreen.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace stage {
class Renderer;
}

namespace screenfuzz {

class ScreenFuzzer;

// Plays one answer to the target's receiver.
using Deliver = std::function<void(const std::string& body, const std::string& tag)>;

struct Target {
    const char* name;
    // The group the seeded test run takes it in.
    const char* group;
    // The endpoints whose answers it reads.
    std::vector<std::string> tags;
    // Builds the target as a user reaches it; `variant` comes with the
    // input's endpoint choice. Null when it could not be built.
    std::function<Deliver(ScreenFuzzer&, int variant)> open;
    // Run after the answer's frames: a screen that reads what the answer left
    // behind (the configuration, the account data). May be empty.
    std::function<void(ScreenFuzzer&)> then;
    // The press that asks for `tag` where a user's press does (the start of
    // a game, a purchase), run before the answer is played; the request it
    // sends is never answered but by the input. May be empty.
    std::function<void(ScreenFuzzer&, const std::string& tag)> press;
};

class ScreenFuzzer : public hometest::HomeTest {
public:
    ScreenFuzzer();
    ~ScreenFuzzer() override;

    static const std::vector<Target>& targets();
    // The rows of targets() that inputs choose from (see the group above).
    static const std::vector<size_t>& chosenTargets();
    // Keeps every HTTP transfer of the process on the loopback hosts; call
    // before the first transfer.
    static void keepTransfersOnThisMachine();

    // One input; false when its target could not be built.
    bool runOne(const uint8_t* data, size_t size);
    // The real answer of an endpoint, as the service gave it.
    const std::string& realAnswer(const std::string& tag) const;

    // For the targets' table.
    Screen* showScreen(SCREEN_ID id);
    // The home page opened on its first tab with a layer of class T.
    template <typename T>
    MyLayer* showLayer();
    HomePageScreen* showHome();
    using hometest::HomeTest::kPhone;
    using hometest::HomeTest::kSmsCode;
    using hometest::HomeTest::SetUpTestSuite;
    using hometest::HomeTest::runningScreen;
    using hometest::HomeTest::runUntil;
    using hometest::HomeTest::runStartScreen;
    using hometest::HomeTest::settle;
    using hometest::HomeTest::frames;

    void SetUp() override;
    void TearDown() override;
    void TestBody() override {}

private:
    void askRealAnswers();
    void findTabs();
    void beginInput();
    void endInput();
    // Frames until nothing is in flight (bounded), then a few more.
    void settleNetwork();
    MyLayer* showTab(int index);

    // Requests of this endpoint are not sent: the input's answer is theirs.
    std::string m_unsentTag;
    std::map<std::string, std::string> m_realAnswers;
    // Tab index of each tab layer class (by its type name).
    std::map<std::string, int> m_tabs;
    // The run's state as the login left it, put back before every input.
    std::unique_ptr<hometest::SavedStatics> m_baseline;
    Globe::Config m_config;
    HomePageScreen::UserData m_userData;
    std::unique_ptr<stage::Renderer> m_renderer;
};

template <typename T>
MyLayer* ScreenFuzzer::showLayer()
{
    auto found = m_tabs.find(typeid(T).name());
    return found == m_tabs.end() ? nullptr : showTab(found->second);
}

}  // namespace screenfuzz
