/*
 * Sets up the shared picture page as the gamepad shop, handing the base its title, answer tag,
 * request for page 1 and save path.
 */
#include "screens/store/BuyGamePadScreen.h"

#include "app/Globe.h"
#include "net/NetHander.h"

namespace {

// The miscellaneous picture of the gamepad shop.
constexpr int kGamePadPage = 1;

}  // namespace

BuyGamePadScreen::BuyGamePadScreen()
    : PicturePage(BUY_GAME_PAD_SCREEN, {TextId::BuyGamePad, "GetMiscellaneous.ashx",
                                        [](NetHander& net) { net.getMiscellaneous(kGamePadPage); },
                                        &Globe::gameLayerSavePath})
{
}
