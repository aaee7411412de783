#include "screens/store/TaoBaoScreen.h"

#include "app/Globe.h"
#include "net/JsonRead.h"
#include "net/NetHander.h"

TaoBaoScreen::TaoBaoScreen()
    : PicturePage(TAO_BAO_SCREEN, {TextId::TaoBaoShop, "GetTaoBaoData.ashx",
                                   [](NetHander& net) { net.getTaoBaoData(); }, &Globe::gameLayerSavePath})
{
}

void TaoBaoScreen::readPage(const Json::Value& payload) { url = JsonRead::getString(payload, "Url"); }
