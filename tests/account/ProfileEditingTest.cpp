// The nickname form and the picture grid: the checks before a name is sent,
// one save at a time, every answer letting the user try again, the grid's
// places, and the saved name and picture showing on the cards and the top bar.
#include "AccountFixture.h"

#include "screens/account/ChangeIconScreen.h"
#include "screens/account/ChangeNickNameScreen.h"
#include "screens/account/MyInformationScreen.h"
#include "screens/account/NickNameRule.h"
#include "screens/account/ProfileCard.h"
#include "screens/home/HomePageScreen.h"
#include "screens/home/MyCenterLayer.h"
#include "ui/MySprite.h"
#include "ui/ScreenManager.h"
#include "ui/VirtualKeyboardScreen.h"

#include "FaultTable.h"

#include "stage/Renderer.h"

#include <json/json.h>

using namespace accounttest;

// Tests the rule by itself, without a screen, which also reaches the too-long names that the
// form's field would cut before the check.
TEST(NickNameRule, ChecksWhatIsSentInCharactersNotBytes)
{
    using Problem = NickNameRule::Problem;
    // The literals with "b" after an escape are split because a hex escape takes every hex digit
    // that follows: "\x01b" would be the single character 0x1B. The bytes C2 85 are valid UTF-8
    // for U+0085, so that case tests the control-character rule and not the decoding. E5 90 lacks
    // the third byte its lead calls for.
    const struct {
        const char* name;
        std::string text;
        Problem problem;
    } cases[] = {
        {"empty", "", Problem::Empty},
        {"only spaces and tabs", " \t  ", Problem::Empty},
        {"letters and digits", "tom88", Problem::None},
        {"spaces around", "  tom  ", Problem::None},
        {"eight Chinese characters (24 bytes)", "八个字的好名字呀", Problem::None},
        {"nine characters", "九个字的名字太长了", Problem::TooLong},
        {"nine letters", "abcdefghi", Problem::TooLong},
        {"a control character",
         "a\x01"
         "b",
         Problem::Unsupported},
        {"delete", "a\x7f", Problem::Unsupported},
        {"a C1 control",
         "a\xc2\x85"
         "b",
         Problem::Unsupported},
        {"a line feed inside", "to\nm", Problem::Unsupported},
        {"bytes that are no UTF-8", "\xff\xfe", Problem::Unsupported},
        {"a cut character", "\xe5\x90", Problem::Unsupported},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NickNameRule::check(c.text), c.problem) << c.name;
    // Each problem has its own text, and None has an empty one.
    EXPECT_EQ(NickNameRule::toast(Problem::Empty), "昵称不能为空！");
    EXPECT_EQ(NickNameRule::toast(Problem::TooLong), "昵称最长8位");
    EXPECT_EQ(NickNameRule::toast(Problem::Unsupported), "昵称含有不支持的字符");
    EXPECT_EQ(NickNameRule::toast(Problem::None), "");
}

// Opens the two editing screens from the personal centre of a logged-in account. The openers
// return null when a step fails, so each test asserts the pointer before using it.
class ProfileEditingTest : public AccountTest {
protected:
    ChangeNickNameScreen* openNickNameForm()
    {
        if (!openHomePageAs(kDemoPhone))
            return nullptr;
        pressCentreEntry("changeName");
        return waitFor<ChangeNickNameScreen>();
    }

    // Types `name` into the field as the keyboard would leave it, then OK on confirm.
    void confirmName(ChangeNickNameScreen* form, const std::string& name)
    {
        // Sets the text directly, without opening the keyboard, so these tests cover the form's
        // check and save and not the typing.
        form->getEditBox()->setText(name);
        pressItem(runningScreen(), form->getForm().getConfirmButton());
        // Tests read toasts and sent requests right after this call, so the frames have to run
        // here.
        frames(2);
    }

    ChangeIconScreen* openPictureGrid()
    {
        if (!openHomePageAs(kDemoPhone))
            return nullptr;
        pressCentreEntry("changeIcon");
        ChangeIconScreen* grid = waitFor<ChangeIconScreen>();
        // The screen is there before its list has arrived; tests that press a picture need the
        // pictures too.
        if (grid)
            runUntil([grid] { return !grid->getPictures().empty(); });
        return grid;
    }

    enum class Fault { Unreadable, Cut };
    // The next answer of `endpoint` is not an envelope, or the connection is cut.
    void failNextAnswer(const char* endpoint, Fault kind)
    {
        // The qualified name is needed because the enum above hides the service's type of the same
        // name.
        nimbarra::service::Fault fault;
        fault.garbage = kind == Fault::Unreadable;
        fault.cut = kind == Fault::Cut;
        // Good for one answer only: a test that wants a second failure sets it again, and a save
        // after that goes through.
        fault.remaining = 1;
        service().setFault(endpoint, fault);
    }

    // Asks the service with a request of its own, so it tells what was stored and not what a
    // screen shows.
    std::string savedNickName()
    {
        return askData([](NetHander& n) { n.getGameUserData(); }, "GetUserData.ashx")["NickName"].asString();
    }
};

TEST_F(ProfileEditingTest, TheFormHasItsFieldAndButtonAtTheirPlaces)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    MySprite* field = form->getForm().getField();
    MySprite* confirm = form->getForm().getConfirmButton();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(field->getFlag(), "inputName");
    EXPECT_EQ(field->getPosition(), stage::Vec2(611, 543));
    EXPECT_EQ(field->getFocusType(), 1);
    EXPECT_EQ(confirm->getFlag(), "confirmBtn");
    EXPECT_EQ(confirm->getPosition(), stage::Vec2(611, 353));
    EXPECT_EQ(confirm->getFocusType(), 2);
    EXPECT_EQ(form->getFocusButton(), field);
    // The same limit as the name rule, kept by the field itself.
    EXPECT_EQ(form->getEditBox()->getMaxLength(), 8);
    EXPECT_EQ(form->getEditBox()->getPlaceholder(), "昵称最长8位");
    EXPECT_EQ(form->getTitleNameLabel()->getString(), "修改昵称");
    // No request until the user confirms.
    EXPECT_TRUE(sentUrls("SaveNickName.ashx").empty());

    // OK on the field opens the letter keyboard over the form.
    pressItem(runningScreen(), field);
    frames(2);
    // The cast gives null both when no dialog is open and when it is of another kind, so the
    // ASSERT below covers both.
    auto* keyboard = dynamic_cast<VirtualKeyboardScreen*>(dialogOver(form, VIRTUAL_KEYBOARD_SCREEN));
    ASSERT_NE(keyboard, nullptr);
    EXPECT_NE(keyboard->getKey(10), nullptr) << "the letter keys, not the number pad";
}

TEST_F(ProfileEditingTest, TheTypedNameShowsInTheFieldWhileItHasTheFocus)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    MySprite* field = form->getForm().getField();
    // The frame around a focused field is the reason for this test, so it must not pass on a field
    // without the focus.
    ASSERT_EQ(form->getFocusButton(), field);
    // White text on the field, counted inside its rectangle (a little in
    // from its edges, clear of the focus frame around it).
    auto whitePixels = [&](const std::string& text) {
        form->getEditBox()->setText(text);
        frames(1);
        stage::Renderer renderer;
        const stage::Image& picture = renderer.renderFrame();
        const stage::Rect rect = field->getFactRect();
        int count = 0;
        // Picture rows count from the top while stage heights count from the bottom, hence 1080
        // minus y. A field whose top edge is at height 600 begins at row 480, and the count starts
        // ten rows further in, at 490.
        for (int y = int(1080 - rect.getMaxY()) + 10; y < int(1080 - rect.getMinY()) - 10; ++y) {
            for (int x = int(rect.getMinX()) + 10; x < int(rect.getMaxX()) - 10; ++x) {
                const stage::Color4B c = picture.getPixel(x, y);
                // The comparison adds 1 or 0; near-white counts too, since the smoothed edges of
                // letters are not pure white.
                count += c.r > 230 && c.g > 230 && c.b > 230;
            }
        }
        return count;
    };
    // Measured against the empty field, so white that belongs to the field's own picture does not
    // count as text. Each call sets its own text first, so it does not matter which of the two
    // runs first.
    EXPECT_GT(whitePixels("WWWWWWWW"), 200 + whitePixels(""));
}

TEST_F(ProfileEditingTest, ANameIsCheckedBeforeItIsSent)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    const struct {
        const char* name;
        std::string text;
        const char* toast;
    } cases[] = {
        {"empty", "", "昵称不能为空！"},
        {"only spaces", "   ", "昵称不能为空！"},
        // (A name too long never reaches the check here: the field keeps 8 characters.)
        {"a control character", "a\tb\x01", "昵称含有不支持的字符"},
    };
    for (const auto& c : cases) {
        // Without this, a toast from the case before could pass for this one's.
        m_trace.clear();
        confirmName(form, c.text);
        ASSERT_FALSE(m_trace.toasts().empty()) << c.name;
        EXPECT_EQ(m_trace.toasts().back(), c.toast) << c.name;
    }
    // Checked once after the loop: none of the refused names may have reached the service.
    EXPECT_TRUE(sentUrls("SaveNickName.ashx").empty());
    EXPECT_EQ(running<ChangeNickNameScreen>(), form);
}

TEST_F(ProfileEditingTest, ASavedNameShowsOnThePersonalCentreAndTheProfileCardAfterBack)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    m_trace.clear();
    // Six characters but twelve bytes in UTF-8, so a limit of eight counted in bytes would refuse
    // this name.
    confirmName(form, "新名字tom");
    ASSERT_EQ(sentUrls("SaveNickName.ashx").size(), 1u);
    // No Back is pressed: a successful save leaves the form by itself.
    HomePageScreen* home = waitFor<HomePageScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(m_trace.toasts().empty());
    // Reads the first toast since the trace was cleared, so one that follows on the home page does
    // not disturb the check.
    EXPECT_EQ(m_trace.toasts().front(), "修改昵称成功！");
    // The name is checked at the service first, then on the two screens that show it, so a failure
    // tells a save that was lost from a screen that was not refreshed.
    EXPECT_EQ(savedNickName(), "新名字tom");

    // The home page came back on the personal centre, which shows the account again.
    ASSERT_TRUE(waitForLayer(home));
    auto* centre = dynamic_cast<MyCenterLayer*>(home->getCurrentLayer());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getNickNameLabel()->getString(), "新名字tom");
    pressTopBar("icon");
    MyInformationScreen* profile = waitFor<MyInformationScreen>();
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(labelWith(profile->getProfileCard(), "新名字tom"), nullptr);
}

TEST_F(ProfileEditingTest, TwoQuickConfirmsSendOneSave)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    // Held before the first confirm, so the save is still unanswered when the button is pressed
    // again. Otherwise the form could already be closed by then.
    holdRequests("SaveNickName.ashx");
    confirmName(form, "tom");
    pressItem(runningScreen(), form->getForm().getConfirmButton());
    frames(2);
    EXPECT_EQ(sentUrls("SaveNickName.ashx").size(), 1u);
    releaseHeldRequests();
    // The held save still completes once it is let go: ignoring the second press must not lose the
    // first.
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}

TEST_F(ProfileEditingTest, ARefusalIsToastedAndTheFormCanBeUsedAgainAtOnce)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    m_trace.clear();
    // The service keeps its own rules: no name that passes for its staff.
    confirmName(form, "admin");
    // One request went out, so the name passed the form's own check and the refusal is the
    // service's.
    ASSERT_EQ(sentUrls("SaveNickName.ashx").size(), 1u);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "该昵称不可使用");
    EXPECT_EQ(running<ChangeNickNameScreen>(), form);

    confirmName(form, "tom");
    // The count includes the refused save; a second request shows that the form accepts a confirm
    // again after the refusal.
    EXPECT_EQ(sentUrls("SaveNickName.ashx").size(), 2u);
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
    EXPECT_EQ(savedNickName(), "tom");
}

TEST_F(ProfileEditingTest, AnUnreadableOrFailedSaveLeavesTheFormUsable)
{
    ChangeNickNameScreen* form = openNickNameForm();
    ASSERT_NE(form, nullptr);
    // Set before the confirm, since it applies to the next answer of the endpoint.
    failNextAnswer("SaveNickName.ashx", Fault::Unreadable);
    m_trace.clear();
    confirmName(form, "tom");
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "服务器返回异常，请稍后再试。");
    // The gate lets one save through at a time; if it stayed shut after a bad answer, no later
    // confirm would send anything.
    EXPECT_TRUE(form->getForm().getGate().isOpen());

    failNextAnswer("SaveNickName.ashx", Fault::Cut);
    confirmName(form, "tom");
    // A cut connection opens the dialog, while an answer that arrives but cannot be read is told
    // with a toast.
    EXPECT_NE(dialogOver(form, ERROR_HINT_SCREEN), nullptr);
    EXPECT_TRUE(form->getForm().getGate().isOpen());
    // Both attempts were really sent, so the second was not stopped by the first one's failure.
    EXPECT_EQ(sentUrls("SaveNickName.ashx").size(), 2u);
}

TEST_F(ProfileEditingTest, PicturesLieAtThePlacesTheirNumbersGiveWithTheFirstFocused)
{
    ChangeIconScreen* grid = openPictureGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getTitleNameLabel()->getString(), "修改头像");
    // Three columns 250 apart and rows 248 apart, counted from number 1: number 5 is column 1 of
    // row 1, so 710 + 250 = 960 and 705 - 248 = 457.
    const struct {
        int orderId;
        stage::Vec2 centre;
    } places[] = {
        {1, stage::Vec2(710, 705)}, {2, stage::Vec2(960, 705)},  {3, stage::Vec2(1210, 705)},
        {4, stage::Vec2(710, 457)}, {5, stage::Vec2(960, 457)},  {6, stage::Vec2(1210, 457)},
        {7, stage::Vec2(710, 209)}, {9, stage::Vec2(1210, 209)},
    };
    // Comes before the loop because at() throws for a number that is not there.
    ASSERT_EQ(grid->getPictures().size(), 9u);
    for (const auto& place : places) {
        SCOPED_TRACE(place.orderId);
        MySprite* picture = grid->getPictures().at(place.orderId);
        EXPECT_EQ(picture->getPosition(), place.centre);
        EXPECT_EQ(picture->getFactRect().size, stage::Size(163, 163));
        EXPECT_EQ(picture->getFlag(), "icon");
        EXPECT_EQ(picture->getFocusType(), 7);
        EXPECT_EQ(picture->getCommonId(), place.orderId);
    }
    EXPECT_EQ(grid->getFocusButton(), grid->getPictures().at(1));
}

TEST_F(ProfileEditingTest, PicturesWithoutAPlaceOfTheirOwnAreLeftOut)
{
    // The service's own list with its numbers changed: below 1, taken twice,
    // past the last place; and no picture 1 at all.
    const Json::Value data = askData([](NetHander& n) { n.getPrefIcon(); }, ChangeIconScreen::kListEndpoint);
    // One entry for each of the seven numbers below.
    ASSERT_GE(data["IconList"].size(), 7u);
    // By entry: 0 and 3 both ask for place 3, 1 and 2 lie below the first place, 4 lies past the
    // last one. That leaves 3, 5 and 2.
    const int numbers[] = {3, 0, -2, 3, 10, 5, 2};
    Json::Value icons(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < std::size(numbers); ++i) {
        Json::Value icon = data["IconList"][i];
        icon["OrderId"] = numbers[i];
        icons.append(icon);
    }
    // An entry whose picture is no image record.
    Json::Value broken(Json::objectValue);
    // Place 8 is free and valid, so only the unusable picture can be the reason it is left out.
    broken["OrderId"] = 8;
    broken["PropIcon"] = "none";
    icons.append(broken);
    Json::Value list(Json::objectValue);
    list["IconList"] = icons;

    ChangeIconScreen* grid = showWithHeldRequest<ChangeIconScreen>(ChangeIconScreen::kListEndpoint);
    grid->deliverAnswer(accepted(Json::FastWriter().write(list)), ChangeIconScreen::kListEndpoint);
    frames(2);
    std::vector<int> shown;
    // Walks the container in its own order, so the comparison below also requires the numbers to
    // come out ascending, whatever their order in the answer.
    for (const auto& entry : grid->getPictures())
        shown.push_back(entry.first);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 5}));
    // Number 3 is the first entry that named it.
    EXPECT_EQ(grid->getPictures().at(3)->getMd5(), data["IconList"][0]["PropIcon"]["MD5"].asString());
    EXPECT_EQ(grid->getPictures().at(3)->getPosition(), stage::Vec2(1210, 705));
    // Without picture 1 the lowest number takes the focus.
    EXPECT_EQ(grid->getFocusButton(), grid->getPictures().at(2));
    // A picture that is left out must not leave a place behind that can still be pressed: three
    // pictures, three points.
    EXPECT_EQ(grid->getCanTouchPoints().size(), 3u);
}

TEST_F(ProfileEditingTest, AnEmptyListShowsNoPictureAndNothingHasTheFocus)
{
    ChangeIconScreen* grid = showWithHeldRequest<ChangeIconScreen>(ChangeIconScreen::kListEndpoint);
    grid->deliverAnswer(accepted("{\"IconList\":[]}"), ChangeIconScreen::kListEndpoint);
    frames(2);
    EXPECT_TRUE(grid->getPictures().empty());
    // With no picture to take it, the focus is null, which code asking for the focused item has to
    // expect.
    EXPECT_EQ(grid->getFocusButton(), nullptr);
    // An empty list in an accepted answer is no failure, so no error dialog opens.
    EXPECT_EQ(dialogOver(grid, ERROR_HINT_SCREEN), nullptr);
}

TEST_F(ProfileEditingTest, ASavedPictureShowsOnTheTopBarAndTheCardsAfterBack)
{
    ChangeIconScreen* grid = openPictureGrid();
    ASSERT_NE(grid, nullptr);
    // Copied before the press, because the save closes the grid and its pictures with it.
    const std::string md5 = grid->getPictures().at(4)->getMd5();
    m_trace.clear();
    pressItem(runningScreen(), grid->getPictures().at(4));
    const std::vector<std::string> saves = sentUrls(ChangeIconScreen::kSaveEndpoint);
    ASSERT_EQ(saves.size(), 1u);
    // The save names the picture by its number in the grid, not by its MD5.
    EXPECT_EQ(queryValue(saves[0], "OrderId"), "4");
    HomePageScreen* home = waitFor<HomePageScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().front(), "修改头像成功！");

    // The home page loads the account again after the save; reading s_userData before that could
    // still show the old picture.
    ASSERT_TRUE(runUntil([home] { return home->isUserDataLoaded(); }));
    EXPECT_EQ(HomePageScreen::s_userData.iconMd5, md5);
    // The image is waited for separately from the account data, since its record is known before
    // the file is ready to show.
    ASSERT_TRUE(runUntil([home] { return home->getHeadItem()->getIsImageReady(); }, 3.0));
    EXPECT_EQ(home->getHeadItem()->getMd5(), md5);
    EXPECT_NE(home->getHeadItem()->getLocalImagePath().find("icon-4"), std::string::npos);
    ASSERT_TRUE(waitForLayer(home));
    auto* centre = dynamic_cast<MyCenterLayer*>(home->getCurrentLayer());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->getHeadItem()->getMd5(), md5);
    // And the profile screen's card.
    pressTopBar("icon");
    MyInformationScreen* profile = waitFor<MyInformationScreen>();
    ASSERT_NE(profile, nullptr);
    MySprite* head = nullptr;
    for (stage::Node* child : profile->getProfileCard()->getChildren()) {
        auto* sprite = dynamic_cast<MySprite*>(child);
        // The card's sprites are told apart by position here: the head is the one at the place the
        // card's layout gives it.
        if (sprite && sprite->getPosition() == ProfileCard::kProfileScreen.head)
            head = sprite;
    }
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getMd5(), md5);
}

TEST_F(ProfileEditingTest, ARefusedPictureSaveIsToastedAndTheNextPressSavesAgain)
{
    // A tourist who reached the grid all the same: the service refuses.
    HomePageScreen* home = openHomePage();
    ASSERT_NE(home, nullptr);
    // Goes straight to the grid instead of pressing the personal-centre entry.
    ASSERT_TRUE(ScreenManager::switchToChildScreen(home, CHANGE_ICON_SCREEN));
    ChangeIconScreen* grid = waitFor<ChangeIconScreen>();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(runUntil([grid] { return !grid->getPictures().empty(); }));
    m_trace.clear();
    pressItem(runningScreen(), grid->getPictures().at(2));
    frames(2);
    ASSERT_FALSE(m_trace.toasts().empty());
    EXPECT_EQ(m_trace.toasts().back(), "请登录账号！");
    // The pending mark must be cleared by a refusal as well, or the next press would be ignored.
    EXPECT_FALSE(grid->isSavePending());
    EXPECT_EQ(running<ChangeIconScreen>(), grid);
    pressItem(runningScreen(), grid->getPictures().at(3));
    frames(2);
    // The refused save and the one after it: the grid sent again without being reopened.
    EXPECT_EQ(sentUrls(ChangeIconScreen::kSaveEndpoint).size(), 2u);
}

TEST_F(ProfileEditingTest, AnUnreadableOrFailedPictureSaveIsToldAndLeavesTheGridUsable)
{
    ChangeIconScreen* grid = openPictureGrid();
    ASSERT_NE(grid, nullptr);
    const struct {
        const char* name;
        Fault fault;
        const char* toast;  // null: the network-error dialog tells it
    } cases[] = {
        {"unreadable", Fault::Unreadable, "服务器返回异常，请稍后再试。"},
        {"cut", Fault::Cut, nullptr},
    };
    // The cases press pictures 2 and 3, one each, on the same grid; the second press also shows
    // that the first failure left the grid working.
    int picture = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failNextAnswer(ChangeIconScreen::kSaveEndpoint, c.fault);
        m_trace.clear();
        pressItem(runningScreen(), grid->getPictures().at(picture++));
        frames(2);
        if (c.toast) {
            ASSERT_FALSE(m_trace.toasts().empty());
            EXPECT_EQ(m_trace.toasts().back(), c.toast);
        }
        // True when exactly one of the two tells the failure: a toast without a dialog, or a
        // dialog without an expected toast. The toast case has to run first, since a dialog left
        // open by the cut case would break its check.
        EXPECT_EQ(dialogOver(grid, ERROR_HINT_SCREEN) != nullptr, c.toast == nullptr);
        EXPECT_FALSE(grid->isSavePending());
        EXPECT_EQ(running<ChangeIconScreen>(), grid);
    }
    EXPECT_EQ(sentUrls(ChangeIconScreen::kSaveEndpoint).size(), 2u);
}

TEST_F(ProfileEditingTest, PressesWhileASaveIsOutSendNothing)
{
    ChangeIconScreen* grid = openPictureGrid();
    ASSERT_NE(grid, nullptr);
    // Keeps the first save unanswered, so the press on the other picture falls while it is out.
    holdRequests(ChangeIconScreen::kSaveEndpoint);
    pressItem(runningScreen(), grid->getPictures().at(2));
    pressItem(runningScreen(), grid->getPictures().at(3));
    frames(2);
    EXPECT_TRUE(grid->isSavePending());
    EXPECT_EQ(sentUrls(ChangeIconScreen::kSaveEndpoint).size(), 1u);
    releaseHeldRequests();
    // The first save goes through once its request is released, and the grid closes.
    EXPECT_NE(waitFor<HomePageScreen>(), nullptr);
}
