#include "ContactSheet.h"

#include "app/Globe.h"

#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/LayerColor.h"
#include "stage/Node.h"
#include "stage/RenderContext.h"
#include "stage/Sprite.h"

#include <algorithm>

void ContactSheet::sizeFor(size_t count, int& width, int& height)
{
    const int columns = int(std::min<size_t>(std::max<size_t>(count, 1), kColumns));
    const int rows = int((std::max<size_t>(count, 1) + kColumns - 1) / kColumns);
    width = 2 * kMargin + columns * kThumbWidth + (columns - 1) * kGap;
    height = 2 * kMargin + rows * (kThumbHeight + kCaptionHeight) + (rows - 1) * kGap;
}

bool ContactSheet::write(const std::vector<std::string>& pictures, const std::vector<std::string>& names,
                         const std::string& path, std::string& error)
{
    if (pictures.empty() || pictures.size() != names.size()) {
        error = "no screenshots for a contact sheet";
        return false;
    }
    int width = 0;
    int height = 0;
    sizeFor(pictures.size(), width, height);

    stage::RefPtr<stage::Node> root = stage::Node::create();
    root->setContentSize(stage::Size(float(width), float(height)));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int column = int(i % kColumns);
        const int row = int(i / kColumns);
        // Design space grows upwards: the first row is at the top.
        const float left = float(kMargin + column * (kThumbWidth + kGap));
        const float bottom = float(height - kMargin - (row + 1) * (kThumbHeight + kCaptionHeight) - row * kGap);
        const float pictureBottom = bottom + kCaptionHeight;

        stage::RefPtr<stage::LayerColor> frame =
            stage::LayerColor::create(stage::Color4B(12, 12, 16, 255), float(kThumbWidth), float(kThumbHeight));
        frame->setPosition(left, pictureBottom);
        root->addChild(frame.get());

        if (stage::RefPtr<stage::Sprite> thumb = stage::Sprite::create(pictures[i])) {
            const stage::Size size = thumb->getContentSize();
            if (size.width > 0 && size.height > 0) {
                thumb->setAnchorPoint(stage::Vec2(0, 0));
                thumb->setScale(kThumbWidth / size.width, kThumbHeight / size.height);
                thumb->setPosition(left, pictureBottom);
                root->addChild(thumb.get());
            }
        }
        stage::RefPtr<stage::Label> caption =
            stage::Label::createWithTTF(names[i], Globe::FONTNAME, 24, stage::Size(float(kThumbWidth), float(kCaptionHeight)),
                                        stage::TextHAlignment::Center, stage::TextVAlignment::Center);
        if (caption) {
            caption->setAnchorPoint(stage::Vec2(0, 0));
            caption->setPosition(left, bottom);
            caption->setTextColor(stage::Color4B(230, 230, 235, 255));
            root->addChild(caption.get());
        }
    }

    stage::Image sheet;
    if (!sheet.initWithColor(width, height, stage::Color4B(34, 34, 40, 255))) {
        error = "cannot make a contact sheet of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    {
        stage::RenderContext context(sheet);
        root->visit(context, stage::AffineTransform::identity(), 255, stage::Color3B::white());
    }
    if (!sheet.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
