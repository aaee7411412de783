// The store on the real parts a user meets (the home screens' fixture: the
// service in process over loopback HTTP, the simulated host paying through
// the service's notify address, the picture pack): an account, the home
// page, the store opened from its "shop" entry, and the trace of what the
// store sent and said.
#pragma once

#include "HomeFixture.h"

#include <string>
#include <vector>

class HomePageScreen;
class MySprite;
class StoreScreen;

namespace storetest {

class StoreTest : public hometest::HomeTest {
protected:
    // The seeded demonstration account: a member with 1280 diamonds.
    static constexpr const char* kMemberPhone = "13700137000";

    // The home page with `phone` logged in (a stored token at start-up), or
    // as the device's tourist when phone is empty.
    HomePageScreen* openHomeAs(const std::string& phone);
    // The store from the home page's "shop", its list built and, unless
    // told otherwise, its pictures arrived.
    StoreScreen* openStore(HomePageScreen* home, bool waitForPictures = true);
    // Frames until every product shows its own picture; false when one never came.
    bool waitForPictures(StoreScreen* store);
    // The product with this id, or null.
    static MySprite* product(StoreScreen* store, const std::string& productId);
    // Focus on the product and OK, as the remote does it.
    void pressProduct(StoreScreen* store, const std::string& productId);
    // OK on an entry of the personal centre (tab 0, opened if need be).
    void pressCentreEntry(HomePageScreen* home, const std::string& flag);
    // Back from the store to the rebuilt home page with its account loaded.
    HomePageScreen* backToHome();

    // The account's values as the service has them now.
    Json::Value accountAtService(const std::string& phone);
    // The host commands of one order, in order.
    std::vector<SimulatedHost::Command> hostCommands(const std::string& order) const;
    int toastCount(const std::string& text) const;
    int requestCount(const std::string& tag) const;
    void configureHost(const std::string& json);
    // An answer as the service would write it, for answers no service gives.
    static std::string envelope(int result, int code, const std::string& description, const std::string& data = "");
};

}  // namespace storetest
