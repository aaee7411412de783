// Pairing a phone as a gamepad: the instructions and a QR code the phone
// scans, which holds the service's phone-control address followed by a
// connection string the host hands out for this device. The host draws the
// code into a file; this screen composes what it holds and shows the file.
//
// Where no code could pair (no address, no connection string) or the host
// made none, a hint says so instead. The file the host names is shown only
// when it is the one asked for and a picture; it is read afresh on every
// visit, since every visit brings a new connection string.
//
// Opened from the personal centre's "phoneControl"; Back goes to the home
// page whatever opened it. User-interface thread only.
#pragma once

#include "ui/Screen.h"

#include <string>

namespace stage {
class Label;
class Sprite;
}  // namespace stage

class VirtualGamePadScreen : public Screen {
public:
    static constexpr int kCodeSize = 450;
    static constexpr float kCodeX = 500;
    static constexpr float kCodeY = 540;
    // A QR picture of 450 pixels is far smaller; a file past this is none.
    static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr const char* kPictureName = "qrPop.png";

    VirtualGamePadScreen();
    ~VirtualGamePadScreen() override;

    bool init() override;
    void back() override;

    // What the code holds: the address, then the connection string after
    // "?", or after "&" when the address has a query already. "" when either
    // is empty: such a code could not pair.
    static std::string pairingAddress(const std::string& controlUrl, const std::string& connection);
    // Where the host is asked to write the picture.
    static std::string picturePath();

    // The code shown, or null; the hint shown instead, or null.
    stage::Sprite* getCode() const { return code; }
    stage::Label* getHint() const { return hint; }

private:
    // The picture the host's reply names, when it is the file asked for and
    // reads as a picture; null otherwise.
    stage::RefPtr<stage::Sprite> loadPicture(const std::string& reply, const std::string& asked) const;
    void showHint(const std::string& text);

    stage::Sprite* code = nullptr;
    stage::Label* hint = nullptr;
};
