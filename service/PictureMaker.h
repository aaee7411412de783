// Draws the pictures the catalogue names: posters, covers and banners show a
// scene of the game's own (SceneArt) with its name and genre, topic tiles the
// topic's, profile pictures an illustrated face. Each picture is a pure
// function of its description, so the same description always yields the same
// bytes and the same MD5.
#pragma once

#include <cstdint>
#include <string>

namespace nimbarra::service {

struct PictureDescription {
    enum class Format { Png, Jpeg };
    enum class Style { Poster, Cover, Banner, Shot, Tile, Backdrop, Product, Icon, Page, Code };

    std::string key;  // unique name, also the start of the file name
    Style style = Style::Cover;
    Format format = Format::Jpeg;
    int width = 0;
    int height = 0;
    std::string title;
    std::string caption;
    uint32_t seed = 0;  // composes the scene: each game has its own
    int kind = 0;       // the scene's family: a game type (1 to 5), 0 for any

    // Everything that changes the drawn bytes, for cache file names.
    std::string fingerprint() const;
    std::string extension() const { return format == Format::Png ? "png" : "jpg"; }
};

class PictureMaker {
public:
    // The encoded file; empty when drawing failed.
    static std::string render(const PictureDescription& desc);
};

}  // namespace nimbarra::service
