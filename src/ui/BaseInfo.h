// The data record a screen attaches to an item: identifiers and texts from a
// service answer (a game, a product, a topic...). Each screen fills the
// members it needs and reads them back when the item is pressed; nothing
// here is interpreted by the framework except md5, the expected checksum of
// the item's remote picture (lower-case hexadecimal).
#pragma once

#include <string>
#include <utility>

// Holds independent values behind virtual getters and setters, with no check or link between them:
// setting one leaves the rest as they were. Members not yet set read as -1 for integers, empty for
// strings and false for flags, so a reader can spot a missing value only where these are not real
// ones. A record filled a second time keeps whatever the new filling does not overwrite.
class BaseInfo {
public:
    BaseInfo() = default;
    // Lets a derived record be deleted through a BaseInfo pointer. Declaring it also leaves the
    // class without an implicit move, so std::move on a whole record still copies its strings.
    virtual ~BaseInfo() = default;

    // Being virtual, an accessor can be overridden by a derived record; code that reads the
    // protected member directly bypasses such an override.
    virtual int getCommonId() const { return commonId; }
    virtual void setCommonId(int value) { commonId = value; }
    // Returns a copy, as the other text getters do: changing the result does not touch the record,
    // and begin() and end() taken from two calls belong to different strings.
    virtual std::string getStringValue() const { return stringValue; }
    // Taken by value and then moved in, so a temporary reaches the member without a further copy,
    // while a named string passed plainly stays intact for the caller.
    virtual void setStringValue(std::string value) { stringValue = std::move(value); }
    virtual int getOrderId() const { return orderId; }
    virtual void setOrderId(int value) { orderId = value; }
    virtual int getPageId() const { return pageId; }
    virtual void setPageId(int value) { pageId = value; }
    virtual int getType() const { return type; }
    virtual void setType(int value) { type = value; }
    virtual int getSubjectId() const { return subjectId; }
    virtual void setSubjectId(int value) { subjectId = value; }
    virtual int getInformationId() const { return informationId; }
    virtual void setInformationId(int value) { informationId = value; }
    virtual int getPropNum() const { return propNum; }
    virtual void setPropNum(int value) { propNum = value; }
    virtual int getPriceNum() const { return priceNum; }
    virtual void setPriceNum(int value) { priceNum = value; }
    virtual int getDCompanyId() const { return dCompanyId; }
    virtual void setDCompanyId(int value) { dCompanyId = value; }
    virtual std::string getInfoName() const { return infoName; }
    virtual void setInfoName(std::string value) { infoName = std::move(value); }
    virtual std::string getPageData() const { return pageData; }
    virtual void setPageData(std::string value) { pageData = std::move(value); }
    virtual std::string getGameId() const { return gameId; }
    virtual void setGameId(std::string value) { gameId = std::move(value); }
    virtual std::string getCloudGameId() const { return cloudGameId; }
    virtual void setCloudGameId(std::string value) { cloudGameId = std::move(value); }
    virtual std::string getCloudGameData() const { return cloudGameData; }
    virtual void setCloudGameData(std::string value) { cloudGameData = std::move(value); }
    virtual std::string getProductId() const { return productId; }
    virtual void setProductId(std::string value) { productId = std::move(value); }
    virtual std::string getUrl() const { return url; }
    virtual void setUrl(std::string value) { url = std::move(value); }
    virtual std::string getMd5() const { return md5; }
    // Stores the text as given, without changing its case: an upper-case checksum stays
    // upper-case, so the caller has to supply the lower-case form.
    virtual void setMd5(std::string value) { md5 = std::move(value); }
    virtual bool getIsVipBuy() const { return isVipBuy; }
    virtual void setIsVipBuy(bool value) { isVipBuy = value; }
    virtual bool getIsGame() const { return isGame; }
    virtual void setIsGame(bool value) { isGame = value; }
    virtual bool getIsDone() const { return isDone; }
    virtual void setIsDone(bool value) { isDone = value; }
    virtual int getStrategyId() const { return strategyId; }
    virtual void setStrategyId(int value) { strategyId = value; }
    virtual int getAppraisalId() const { return appraisalId; }
    virtual void setAppraisalId(int value) { appraisalId = value; }
    virtual std::string getReviewId() const { return reviewId; }
    virtual void setReviewId(std::string value) { reviewId = std::move(value); }
    virtual int getReviewType() const { return reviewType; }
    virtual void setReviewType(int value) { reviewType = value; }
    virtual std::string getReviewText() const { return reviewText; }
    virtual void setReviewText(std::string value) { reviewText = std::move(value); }
    virtual std::string getMarkId() const { return markId; }
    virtual void setMarkId(std::string value) { markId = std::move(value); }

protected:
    int commonId = -1;
    std::string stringValue;
    int orderId = -1;
    int pageId = -1;
    int type = -1;
    int subjectId = -1;
    int informationId = -1;
    int propNum = -1;
    int priceNum = -1;
    int dCompanyId = -1;
    std::string infoName;
    std::string pageData;
    std::string gameId;
    std::string cloudGameId;
    std::string cloudGameData;
    std::string productId;
    std::string url;
    std::string md5;
    // For the three flags false is both the default and a real answer, so a flag set to false
    // cannot be told from one never set.
    bool isVipBuy = false;
    bool isGame = false;
    bool isDone = false;
    int strategyId = -1;
    int appraisalId = -1;
    std::string reviewId;
    int reviewType = -1;
    std::string reviewText;
    std::string markId;
};
