/*
 * Box arithmetic for finding what later opaque pictures cover and what remains to paint.
 * hiddenLater picks the occluders that come after a given order and trims them to a box; subtract
 * cuts such boxes out of a rectangle. Both rely on intersect, and nothing is kept between calls.
 */
#include "stage/Occlusion.h"

#include <algorithm>

namespace stage {

PixelRect intersect(const PixelRect& a, const PixelRect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that merely touch share no pixel, so they give the empty box too.
    if (x1 <= x0 || y1 <= y0)
        return PixelRect{};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> subtract(const PixelRect& from, const std::vector<PixelRect>& holes)
{
    std::vector<PixelRect> pieces;
    if (from.isEmpty())
        return pieces;
    pieces.push_back(from);
    // Each hole cuts what earlier holes left, so holes may overlap. A 10 by 10 box at 0, 0 less a
    // 2 by 2 hole at 4, 4 leaves 10 by 4 strips at y 0 and 6, and 4 by 2 boxes at x 0 and 6.
    for (const PixelRect& hole : holes) {
        std::vector<PixelRect> left;
        for (const PixelRect& piece : pieces) {
            const PixelRect cut = intersect(piece, hole);
            if (cut.isEmpty()) {
                left.push_back(piece);
                continue;
            }
            // Above and below the cut across the whole piece, then beside it.
            const int pieceBottom = piece.y + piece.height, cutBottom = cut.y + cut.height;
            if (cut.y > piece.y)
                left.push_back(PixelRect{piece.x, piece.y, piece.width, cut.y - piece.y});
            if (cutBottom < pieceBottom)
                left.push_back(PixelRect{piece.x, cutBottom, piece.width, pieceBottom - cutBottom});
            if (cut.x > piece.x)
                left.push_back(PixelRect{piece.x, cut.y, cut.x - piece.x, cut.height});
            const int pieceRight = piece.x + piece.width, cutRight = cut.x + cut.width;
            if (cutRight < pieceRight)
                left.push_back(PixelRect{cutRight, cut.y, pieceRight - cutRight, cut.height});
        }
        pieces.swap(left);
        if (pieces.empty())
            break;
    }
    return pieces;
}

std::vector<PixelRect> hiddenLater(const std::vector<Occluder>& occluders, size_t order, const PixelRect& box)
{
    std::vector<PixelRect> hidden;
    for (const Occluder& occluder : occluders) {
        // Equality is skipped too, so a picture never hides itself.
        if (occluder.order <= order)
            continue;
        const PixelRect cut = intersect(occluder.box, box);
        if (!cut.isEmpty())
            hidden.push_back(cut);
    }
    return hidden;
}

}  // namespace stage
