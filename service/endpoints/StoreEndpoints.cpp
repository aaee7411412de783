// The answers of the store, orders and the diamond and membership records.
#include "Endpoints.h"

#include "Catalogue.h"
#include "Digest.h"
#include "PictureStore.h"
#include "ServiceState.h"
#include "endpoints/EndpointHelpers.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace nimbarra::service {

// Lists the catalogue's products, opens an order for one, grants the goods when the payment
// notification arrives and reports an order's stage. getRechargeMoney comes first: it stores the
// order with the hash of a secret that it hands out in its answer, and buyBack goes on only when
// the secret it is given hashes to the same value. The order's stage in the service state ties the
// calls together, as buyBack moves it on from open and getOrderStage reads it.
Endpoints::Answer Endpoints::getShopList(const QueryString&)
{
    Json::Value list(Json::arrayValue);
    for (const CatalogueProduct& product : m_catalogue.products()) {
        Json::Value item(Json::objectValue);
        item["Type"] = product.type;
        item["Name"] = product.name;
        item["ProductId"] = product.productId;
        item["RMBNun"] = product.rmb;
        item["PropNum"] = product.propNum;
        item["IsVipBuy"] = product.isVipBuy;
        item["Image"] = image("product-" + product.productId, CatalogueProduct::kPictureWidth, product.pictureHeight);
        list.append(item);
    }
    Json::Value data(Json::objectValue);
    data["ShopList"] = list;
    return success("", data);
}

Endpoints::Answer Endpoints::getRechargeMoney(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, true, account, answer))
        return answer;
    const CatalogueProduct* product = m_catalogue.product(query.get("ProductId"));
    if (!product)
        return refused(kCodeRefused, "商品不存在");
    const int64_t time = now();
    // A member price needs both a grade above 0 and an end still ahead; a membership that ends at
    // this very second no longer counts.
    if (product->isVipBuy && !(account.vipType > 0 && account.vipEnd > time))
        return refused(kCodeRefused, "该价格为会员专享价格，请先成为会员。");
    const CivilTime t = civil(time);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    // Numbered rather than drawn at random: an order code is no secret (the
    // notify address carries the secret), it only has to be unique, and a
    // run on a given clock then shows the same codes every time.
    char serial[16];
    // With 41 orders stored the serial is "000042". It wraps to "000000" at the millionth order,
    // and from then on the time stamp in front has to tell equal serials apart.
    std::snprintf(serial, sizeof serial, "%06lld", static_cast<long long>((m_state.orderCount() + 1) % 1000000));
    Order order;
    order.orderCode = "NB" + std::string(stamp) + serial;
    order.userId = account.userId;
    order.productId = product->productId;
    order.created = time;
    const std::string notifySecret = randomHex(16);
    order.notifyHash = sha256Hex(notifySecret);
    if (!m_state.createOrder(order))
        return refused(kCodeRefused, "下单失败，请稍后再试");
    Json::Value value(Json::objectValue);
    value["OrderCode"] = order.orderCode;
    value["BuyBackUrl"] =
        m_origin + "/VO300_Api/Nimbarra/BuyBack.ashx?OrderCode=" + order.orderCode + "&Notify=" + notifySecret;
    // This answer carries its payload in "Description".
    return {200, envelope(0, 0, writeJson(value))};
}

Endpoints::Answer Endpoints::buyBack(const QueryString& query)
{
    std::optional<Order> order = m_state.order(query.get("OrderCode"));
    // An unknown order and a wrong secret get the same answer, so the caller does not learn which
    // of the two it was.
    if (!order || !constantTimeEquals(order->notifyHash, sha256Hex(query.get("Notify"))))
        return refusal(kResultBadSignature, "通知校验失败", 403);
    const int64_t time = now();
    // Null when the product has left the catalogue since the order was made; the order then keeps
    // its stage and nothing is granted.
    const CatalogueProduct* product = m_catalogue.product(order->productId);
    // A repeated notification changes nothing: the order is granted once.
    if (order->stage != Order::Stage::Open || !product)
        return {200, envelope(0, 0, std::to_string(int(order->stage)))};
    Database::Transaction transaction(m_state.database());
    if (query.get("PayResult") == "1") {
        m_state.setOrderStage(order->orderCode, Order::Stage::Failed, time);
        transaction.commit();
        return {200, envelope(0, 0, "1")};
    }
    // The stage changes before anything is granted, so a refusal here returns with the transaction
    // uncommitted and no goods given.
    if (!m_state.setOrderStage(order->orderCode, Order::Stage::Paid, time))
        return refused(kCodeRefused, "订单状态错误");
    if (product->type == 2) {
        std::optional<Account> account = m_state.account(order->userId);
        // A running membership is extended from its end, a lapsed or missing one starts now. With
        // 10 days left, a 30-day product ends 40 days from now.
        const int64_t start = account && account->vipEnd > time ? account->vipEnd : time;
        const int64_t end = start + int64_t(product->propNum) * 86400;
        // Buying a lower grade does not demote a running membership: grade 1 bought while grade 2
        // runs keeps grade 2 for the whole extended time. A lapsed grade counts as 0.
        const int grade = std::max(product->vipType, account && account->vipEnd > time ? account->vipType : 0);
        m_state.setMembership(order->userId, grade, end);
        // The record names the grade that was bought, which can be lower than the one now held,
        // and its start is the start of the added stretch.
        m_state.addVipRecord(order->userId,
                             {product->type, product->name, order->orderCode, order->created, start, end,
                              vipName(product->vipType)});
    } else {
        m_state.addDiamonds(order->userId, product->propNum, false);
        m_state.addDiamondRecord(order->userId, {1, product->name, order->orderCode, order->created, 0, product->propNum});
    }
    m_state.addMessage(order->userId, {2, "充值", "充值成功：" + product->name, time});
    if (!transaction.commit())
        return refused(kCodeRefused, "订单状态错误");
    m_log("order " + order->orderCode + " paid");
    return {200, envelope(0, 0, "0")};
}

Endpoints::Answer Endpoints::getOrderStage(const QueryString& query)
{
    Account account;
    Answer answer;
    if (!requireAccount(query, false, account, answer))
        return answer;
    std::optional<Order> order = m_state.order(query.get("OrderCode"));
    // Another user's order is reported as missing, not as someone else's.
    if (!order || order->userId != account.userId)
        return refused(kCodeRefused, "订单不存在");
    // The stage itself is the "Description": "0" paid, "1" failed, "2" open.
    return {200, envelope(0, 0, std::to_string(int(order->stage)))};
}

}  // namespace nimbarra::service
