// The focusable picture item: a sprite that carries the item's record and
// focus state (MyButton) and can wait for a remote picture (DownloadObject).
//
// Geometry: the fact rectangle is the item's layout box in its parent's
// space. It is computed once and cached, so the focus zoom never changes
// what the focus search, touch hits and focus restore see.
//
// An item lives in the scene graph. Screens, scroll containers and the
// picture wait list only refer to it; it leaves the wait list itself when it
// is destroyed.
#pragma once

#include "download/DownloadObject.h"
#include "ui/MyButton.h"

#include "stage/Label.h"
#include "stage/Sprite.h"

#include <string>

class MyScrollView;
class Screen;

class MySprite : public stage::Sprite, public MyButton, public DownloadObject {
public:
    // Add modes of an arriving picture.
    enum AddMode { ADD_MODE_TEXTURE_ONLY = 0, ADD_MODE_REFIT = 1 };

    // An item without a picture (a tab, a panel that only holds a label).
    static stage::RefPtr<MySprite> create();
    // Null, with a log line, when the picture cannot be loaded.
    static stage::RefPtr<MySprite> create(const std::string& file);
    // The picture, or a plain panel of `blankSize` when it cannot be loaded
    // (missing or corrupt): for an item that must be there (a tile, a button,
    // a key) whatever the pictures, to be seen, focused and pressed.
    static stage::RefPtr<MySprite> createOrBlank(const std::string& file, const stage::Size& blankSize);
    // An item that shows a plain panel of `size`.
    static stage::RefPtr<MySprite> createPlain(const stage::Size& size);

    MySprite();
    ~MySprite() override;

    bool init() override;
    using stage::Sprite::initWithFile;
    bool initWithFile(const std::string& file) override;
    // The plain panel that stands in for a picture that cannot be loaded.
    bool initPlain(const stage::Size& size);

    // The item's free name (MyButton's), not the node's name.
    std::string getName() const override { return MyButton::getName(); }
    void setName(std::string value) override { MyButton::setName(std::move(value)); }

    MySprite* asMySprite() override { return this; }

    // The DownloadObject hook: the remote picture is on disk at `path`.
    void downloadEnd(std::string path) override;
    // Called when a new picture of rect's size has been set; keeps the layout box.
    virtual void changeRect(const stage::Rect& rect);

    virtual int getSpriteId() const { return spriteId; }
    virtual void setSpriteId(int value) { spriteId = value; }
    virtual int getXOrder() const { return xOrder; }
    virtual void setXOrder(int value) { xOrder = value; }
    virtual int getYOrder() const { return yOrder; }
    virtual void setYOrder(int value) { yOrder = value; }
    virtual stage::Size getFocusSize() const { return focusSize; }
    virtual void setFocusSize(stage::Size value) { focusSize = value; }
    virtual int getTempZOrder() const { return tempZOrder; }
    virtual void setTempZOrder(int value) { tempZOrder = value; }
    virtual float getInitScaleX() const { return initScaleX; }
    virtual void setInitScaleX(float value) { initScaleX = value; }
    virtual float getInitScaleY() const { return initScaleY; }
    virtual void setInitScaleY(float value) { initScaleY = value; }
    virtual float getSelectedScale() const { return selectedScale; }
    virtual void setSelectedScale(float value) { selectedScale = value; }
    virtual float getTouchScale() const { return touchScale; }
    virtual void setTouchScale(float value) { touchScale = value; }
    virtual stage::Vec2 getSelectedOffset() const { return selectedOffset; }
    virtual void setSelectedOffset(stage::Vec2 value) { selectedOffset = value; }
    virtual bool getIsAddOffset() const { return isAddOffset; }
    virtual void setIsAddOffset(bool value) { isAddOffset = value; }
    virtual bool getIsEnabledSelectedImg() const { return isEnabledSelectedImg; }
    virtual void setIsEnabledSelectedImg(bool value) { isEnabledSelectedImg = value; }
    virtual stage::Vec2 getFocusOffset() const { return focusOffset; }
    virtual void setFocusOffset(stage::Vec2 value) { focusOffset = value; }
    virtual MySprite* getSelectedImg() const { return selectedImg; }
    virtual void setSelectedImg(MySprite* value) { selectedImg = value; }
    virtual MySprite* getCurrentImg() const { return currentImg; }
    virtual void setCurrentImg(MySprite* value) { currentImg = value; }
    virtual MySprite* getForbiddenImg() const { return forbiddenImg; }
    virtual void setForbiddenImg(MySprite* value) { forbiddenImg = value; }
    virtual stage::Label* getButtonLabel() const { return buttonLabel; }
    virtual void setButtonLabel(stage::Label* value) { buttonLabel = value; }
    virtual MySprite* getDownMergeImg() const { return downMergeImg; }
    virtual void setDownMergeImg(MySprite* value) { downMergeImg = value; }

    // Geometry.
    stage::Rect getFactRect();
    void setFactRect(const stage::Rect& rect) { factRect = rect; }
    // The cached layout box as it is, without computing it.
    const stage::Rect& getStoredFactRect() const { return factRect; }
    // Shows the item at `size` whatever its picture's pixel size.
    void setLoadImageSize(const stage::Size& size);
    void setInitFactRect(const stage::Rect& rect);
    void setInitScale(float scale);
    void changeCxzRect();

    // Touch (the screen's touch dispatch calls these with screen points).
    void pressedAcion(const stage::Vec2& point);
    void releasedAcion(const stage::Vec2& point);
    // The touch was taken away: back to rest, no tap.
    void cancelTouch();

    // Focus.
    void setFocus(bool on);
    void setDefaultFocus(bool wanted, Screen* screen);
    void setTheDefaultFocus();
    void updateScrollView(Screen* screen);
    void setFather(MyScrollView* container) { father = container; }
    MyScrollView* getFather() const { return father; }
    Screen* getOwnerScreen() const { return ownerScreen; }
    bool getWantsDefaultFocus() const { return wantsDefaultFocus; }

    // Decorations.
    void addSelectedImg(const std::string& file);
    void addCurrentImg(const std::string& file);
    void setShowCurrentImg(bool show);
    void addForbiddenImg(const std::string& file);
    void changeEnabeld(bool on);
    void setImageToGrey(bool grey);
    void addDownImage(MySprite* picture);

    // Labels.
    void addButtonLabel(const std::string& text, const std::string& font, int size);
    void addButtonLabel(const std::string& text, const std::string& font, int size, float margin);
    void addButtonLabel(const std::string& text, const std::string& font, int size, float margin, float lineHeight,
                        const stage::Color3B& colour, stage::TextHAlignment horizontal,
                        stage::TextVAlignment vertical);
    void removeButtonLabel();
    void setLabelString(const std::string& text);

    // Remote picture.
    void getImageFromUrl(const std::string& url, const std::string& directory);
    void showDownLoad();
    bool replaceTexture2D(const std::string& path);
    void setAddMode(int mode) { addMode = mode; }
    int getAddMode() const { return addMode; }
    bool getIsImageReady() const { return isImageReady; }
    void setIsImageReady(bool ready) { isImageReady = ready; }
    bool getIsWaitingImage() const { return isWaitingImage; }
    const std::string& getImageKey() const { return imageKey; }
    const std::string& getLocalImagePath() const { return localImagePath; }

    // The remote picture came but cannot be shown (it does not decode): the
    // wait is over and the placeholder stays.
    virtual void pictureFailed();

    // Not a focus candidate for direction keys: the picture is on its way and
    // the item has no layout box yet.
    bool isAwaitingLayout() const { return isWaitingImage && factRect == stage::Rect::zero(); }

protected:
    // Attaches a decoration picture centred on the item, hidden.
    MySprite* addDecoration(const std::string& file, bool centred);
    void layoutDownImage();
    void addLabel(const std::string& text, const std::string& font, int size, const stage::Size& box,
                  const stage::Vec2& position, const stage::Vec2& anchor, stage::TextHAlignment horizontal,
                  stage::TextVAlignment vertical, float lineHeight, const stage::Color3B& colour);

    bool isImageReady = false;
    MyScrollView* father = nullptr;
    std::string localImagePath;
    std::string imageKey;
    stage::Rect factRect;
    int addMode = ADD_MODE_REFIT;
    bool wantsDefaultFocus = false;
    Screen* ownerScreen = nullptr;
    // The owner's count of the user's focus moves when the default focus was asked for.
    unsigned userFocusMovesAtRequest = 0;
    int spriteId = -1;
    int xOrder = -1;
    int yOrder = -1;
    stage::Size focusSize;
    int tempZOrder = 0;
    float initScaleX = 1.0f;
    float initScaleY = 1.0f;
    float selectedScale = 1.1f;
    float touchScale = 1.1f;
    stage::Vec2 selectedOffset;
    bool isAddOffset = false;
    bool isEnabledSelectedImg = false;
    stage::Vec2 focusOffset;
    MySprite* selectedImg = nullptr;
    MySprite* currentImg = nullptr;
    MySprite* forbiddenImg = nullptr;
    stage::Label* buttonLabel = nullptr;
    MySprite* downMergeImg = nullptr;

    friend class Screen;
};
