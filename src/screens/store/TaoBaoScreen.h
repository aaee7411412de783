// The page of the service's shop on the marketplace: one picture from the
// service (its QR code leads there), opened by the personal centre's
// "taoBao". Back returns there.
#pragma once

#include "screens/common/PicturePage.h"

#include <string>

class TaoBaoScreen : public PicturePage {
public:
    TaoBaoScreen();

    // The shop's address as the answer gives it; the page shows only the picture.
    const std::string& getUrl() const { return url; }

protected:
    void readPage(const Json::Value& payload) override;

private:
    std::string url;
};
