// The font every text is drawn with (DejaVu Sans, through SDL2_ttf), for interface texts and world
// labels alike.
//
// The font library is started and the font opened at each pixel size on first use, and kept for the
// process. When the library cannot start or the font file cannot be opened, one error is logged for
// the run and no text is rendered from then on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How the lines of a text line up with each other.
enum class TextAlignment { Left, Center, Right };

// A rendered text: white glyphs whose alpha is their coverage, rows from the top, 4 bytes a pixel.
struct RenderedText {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

namespace Font {

inline constexpr const char* kFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Renders `text` (UTF-8, "\n" breaks lines) at `pixelSize`, breaking lines also at `wrapWidth`
// pixels when it is above 0. False when nothing could be rendered: `problem` then says why, or stays
// empty when the font is unavailable (that was logged once already).
bool Render(const std::string& text, int pixelSize, int wrapWidth, TextAlignment alignment, RenderedText& out,
            std::string& problem);

}  // namespace Font
}  // namespace platform
