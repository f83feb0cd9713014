#pragma once
// A picture drawn on the processor, for what the game writes as an image without a GPU: a level
// seen from above, a plot of a balancing sweep. Shapes have smooth edges (each pixel is covered in
// proportion to how much of it the shape takes) and blend over what is there; text comes from a
// TrueType font. Writes PNG. Coordinates are pixels from the top left, y downward.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    // 0xRRGGBB, opaque.
    static constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
    }
};

// A TrueType font read once; drawing asks it for each letter's coverage.
class PictureFont {
  public:
    // False (with `error`) when the file cannot be read or is no TrueType font.
    bool Load(const std::filesystem::path& file, std::string& error);
    // The font that ships beside the assets (the one the game draws its texts with).
    static constexpr const char* kShippedFont = "fonts/DejaVuSans-Bold.ttf";
    // Loads it, or says on stderr why not (`who` starts the line) and leaves the pictures wordless.
    bool LoadShipped(const char* who);
    bool Loaded() const { return loaded_; }
    ~PictureFont();
    PictureFont();
    PictureFont(const PictureFont&) = delete;
    PictureFont& operator=(const PictureFont&) = delete;

  private:
    friend class Picture;
    struct Face;
    std::string bytes_;
    std::unique_ptr<Face> face_;
    bool loaded_ = false;
};

class Picture {
  public:
    enum class Align { Left, Centre, Right };

    Picture(int width, int height, Rgba background);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba At(int x, int y) const;

    void FillRect(float x0, float y0, float x1, float y1, Rgba colour);
    // The outline inside the rectangle, `width` pixels wide.
    void StrokeRect(float x0, float y0, float x1, float y1, float width, Rgba colour);
    void Line(float x0, float y0, float x1, float y1, float width, Rgba colour);
    void FillCircle(float cx, float cy, float radius, Rgba colour);
    void Ring(float cx, float cy, float radius, float width, Rgba colour);

    // Text of `pixelHeight` (the height of a capital letter is about 0.7 of it), its baseline at y.
    // Answers its width. Without a loaded font nothing is drawn and 0 is answered.
    float Text(const PictureFont& font, float x, float baseline, std::string_view text, float pixelHeight,
               Rgba colour, Align align = Align::Left);
    // The same with a dark rim around each letter, readable over any colour.
    float OutlinedText(const PictureFont& font, float x, float baseline, std::string_view text,
                       float pixelHeight, Rgba colour, Rgba rim, Align align = Align::Left);
    static float TextWidth(const PictureFont& font, std::string_view text, float pixelHeight);

    // False (with `error`) when the file cannot be written.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

  private:
    // Blends `colour` into the pixel at `coverage` (0 to 1).
    void Blend(int x, int y, Rgba colour, float coverage);
    // Covers the box's pixels by `coverage(px, py)` of their centres.
    template <class Coverage>
    void Cover(float x0, float y0, float x1, float y1, Rgba colour, Coverage coverage);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;  // RGBA rows, top first
};

}  // namespace rs
