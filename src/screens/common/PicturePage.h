// A page that shows one picture the service supplies (the gamepad shop page,
// the marketplace shop page, the feedback page): the title and back hint, one
// request sent by the creation step, and the answer's "Image" shown as one
// focusable item centred at (960, 442) at the record's size, checked by its
// MD5 and cached in the page's folder under its ImageId. Pressing it does
// nothing; the focus frame only shows where the picture is.
//
// A refused request shows its "Description" and leaves the page empty. An
// answer that comes but cannot be used (not an envelope, "Data" that is not
// JSON, no readable "Image") is treated as a failed request: the
// network-error dialog, whose reload asks again, rather than an empty page
// that says nothing.
//
//     class BuyGamePadScreen : public PicturePage {
//     public:
//         BuyGamePadScreen()
//             : PicturePage(BUY_GAME_PAD_SCREEN, {TextId::BuyGamePad, "GetMiscellaneous.ashx",
//                                                 [](NetHander& net) { net.getMiscellaneous(1); },
//                                                 &Globe::gameLayerSavePath})
//         {
//         }
//     };
//
// A page that reads more of the answer (the shop page keeps "Url")
// overrides readPage. Back returns to the screen that opened the page.
// User-interface thread only.
#pragma once

#include "app/TextId.h"
#include "ui/BaseScreen.h"
#include "ui/RequestGate.h"

#include <json/value.h>

#include <string>

class MySprite;

class PicturePage : public BaseScreen {
public:
    static constexpr float kPictureX = 960;
    static constexpr float kPictureY = 442;

    struct Page {
        TextId title;
        // The endpoint the request names; answers of other tags are ignored.
        const char* endpoint;
        RequestGate::Request request;
        // The cache folder (a Globe path, read when the picture comes).
        const std::string* directory;
    };

    bool init() override;
    void call(const std::string& data, const std::string& tag) override;
    void back() override;

    // The picture item once the answer is in, or null.
    MySprite* getPicture() const { return picture; }

protected:
    PicturePage(SCREEN_ID id, Page page);
    // The accepted answer's "Data", before the picture is built.
    virtual void readPage(const Json::Value& payload);

private:
    Page page;
    MySprite* picture = nullptr;
};
