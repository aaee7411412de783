/*
 * Paints a grid of fixed-size tiles into one picture in memory and saves it at the end. write()
 * takes the sheet's size from sizeFor() and places the tiles with the same constants, so a change
 * to the layout has to be made in both. Failing to make or save the sheet is returned with a
 * reason, while one unreadable screenshot does not stop the others.
 */
#include "ContactSheet.h"

#include "app/Globe.h"

#include "stage/Image.h"
#include "stage/Label.h"
#include "stage/RenderContext.h"
#include "stage/Texture.h"

#include <algorithm>

void ContactSheet::sizeFor(size_t count, int& width, int& height)
{
    // No pictures are sized as one tile, and fewer than kColumns narrow the sheet. Five give 4
    // columns and (5 + 3) / 4 = 2 rows: 48 + 1920 + 48 = 2016 wide, 48 + 628 + 16 = 692 high.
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
    stage::Image sheet;
    if (!sheet.initWithColor(width, height, stage::Color4B(34, 34, 40, 255))) {
        error = "cannot make a contact sheet of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }

    // One screenshot at a time is decoded, drawn and let go: a run's
    // screenshots together would hold hundreds of megabytes.
    {
        stage::RenderContext context(sheet);
        const stage::AffineTransform identity = stage::AffineTransform::identity();
        for (size_t i = 0; i < pictures.size(); ++i) {
            const int column = int(i % kColumns);
            const int row = int(i / kColumns);
            // Design space grows upwards: the first row is at the top.
            const float left = float(kMargin + column * (kThumbWidth + kGap));
            // The caption's lower edge; the thumbnail sits above it. In a sheet 692 high the first
            // row gets 692 - 24 - 314 = 354 and the second 24, the margin.
            const float bottom = float(height - kMargin - (row + 1) * (kThumbHeight + kCaptionHeight) - row * kGap);
            const stage::Rect tile(left, bottom + kCaptionHeight, float(kThumbWidth), float(kThumbHeight));
            context.fillRect(identity, tile, stage::Color4B(12, 12, 16, 255));

            stage::Image picture;
            if (picture.initWithImageFile(pictures[i])) {
                // Measured before the picture is moved into the texture, after which its size
                // cannot be relied on.
                const stage::Rect whole(0, 0, float(picture.getWidth()), float(picture.getHeight()));
                if (stage::RefPtr<stage::Texture> thumb = stage::Texture::create(std::move(picture)))
                    context.drawTexture(identity, *thumb, whole, tile, stage::TextureStyle());
            }
            stage::RefPtr<stage::Label> caption = stage::Label::createWithTTF(
                names[i], Globe::FONTNAME, 24, stage::Size(float(kThumbWidth), float(kCaptionHeight)),
                stage::TextHAlignment::Center, stage::TextVAlignment::Center);
            if (caption) {
                caption->setAnchorPoint(stage::Vec2(0, 0));
                caption->setPosition(left, bottom);
                caption->setTextColor(stage::Color4B(230, 230, 235, 255));
                caption->visit(context, identity, 255, stage::Color3B::white());
            }
        }
    }
    if (!sheet.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
