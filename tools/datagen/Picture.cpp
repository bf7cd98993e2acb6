#include "Picture.h"

#include "BitmapFont.h"

#include <algorithm>
#include <cmath>

const std::vector<std::string> pictureFields = {"size", "shape", "fill", "back", "label", "labely"};

namespace {

constexpr int maxLabelScale = 8;

Rgba colour(const TableRow& row, const Palette& palette, const std::string& name) {
    auto it = palette.find(name);
    if (it == palette.end())
        throw row.error("the area's palette has no colour '" + name + "'");
    return it->second;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether the point (x, y) of a w × h picture lies in the shape.
bool inside(Shape shape, double x, double y, double w, double h) {
    double cx = w / 2, cy = h / 2;
    switch (shape) {
    case Shape::Rect:
        return true;
    case Shape::Ellipse:
        return (x - cx) * (x - cx) / (cx * cx) + (y - cy) * (y - cy) / (cy * cy) <= 1.0;
    case Shape::Diamond:
        return std::fabs(x - cx) / cx + std::fabs(y - cy) / cy <= 1.0;
    case Shape::Triangle: // apex at the top middle
        return std::fabs(x - cx) <= cx * y / h;
    case Shape::Corner: // right angle at the top-left corner, like a pointer
        return x / w + y / h <= 1.0;
    }
    return false;
}

// The room a centred label has inside the shape.
std::pair<int, int> labelBox(Shape shape, int w, int h) {
    switch (shape) {
    case Shape::Rect:
        return {w * 4 / 5, h * 4 / 5};
    case Shape::Ellipse:
        return {w * 7 / 10, h * 7 / 10};
    case Shape::Diamond:
        return {w / 2, h / 2};
    case Shape::Triangle:
        return {w * 2 / 5, h * 3 / 10};
    case Shape::Corner:
        return {w * 2 / 5, h * 2 / 5};
    }
    return {0, 0};
}

} // namespace

void addColours(const TableRow& row, Palette& palette) {
    row.expectArgs(0);
    if (row.named.empty())
        throw row.error("palette row names no colour");
    for (auto& [name, value] : row.named) {
        bool hex =
            value.size() == 7 && value[0] == '#' &&
            std::all_of(value.begin() + 1, value.end(), [](char c) { return hexDigit(c) >= 0; });
        if (!hex)
            throw row.error("colour '" + name + "' is not written #rrggbb");
        if (palette.count(name))
            throw row.error("colour '" + name + "' defined twice");
        auto byte = [](const std::string& hex, int i) {
            return uint8_t(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
        };
        palette[name] = {byte(value, 1), byte(value, 3), byte(value, 5), 255};
    }
}

PictureSpec parsePicture(const TableRow& row, const Palette& palette) {
    static const std::pair<const char*, Shape> shapes[] = {{"rect", Shape::Rect},
                                                           {"ellipse", Shape::Ellipse},
                                                           {"diamond", Shape::Diamond},
                                                           {"triangle", Shape::Triangle},
                                                           {"corner", Shape::Corner}};
    PictureSpec pic;
    std::string size = row.get("size");
    size_t x = size.find('x');
    if (x == std::string::npos)
        throw row.error("a picture needs size=WxH");
    pic.width = parseInt(row, size.substr(0, x), 1, 4096, "width");
    pic.height = parseInt(row, size.substr(x + 1), 1, 4096, "height");

    std::string shape = row.get("shape");
    auto found = std::find_if(std::begin(shapes), std::end(shapes),
                              [&](auto& s) { return shape == s.first; });
    if (found == std::end(shapes))
        throw row.error("unknown shape '" + shape + "'");
    pic.shape = found->second;

    if (!row.has("fill"))
        throw row.error("a picture needs fill=COLOUR");
    pic.fill = colour(row, palette, row.get("fill"));
    pic.outline = colour(row, palette, "outline");
    if (row.has("back"))
        pic.back = colour(row, palette, row.get("back"));

    pic.label = row.get("label");
    for (char c : pic.label)
        if (!BitmapFont::canDraw(c))
            throw row.error(std::string("the bitmap font has no '") + c + "'");
    if (!pic.label.empty()) {
        pic.ink = colour(row, palette, "label");
        auto [boxW, boxH] = labelBox(pic.shape, pic.width, pic.height);
        pic.labelScale = std::min({maxLabelScale, boxW / BitmapFont::textWidth(pic.label),
                                   boxH / BitmapFont::glyphHeight});
        if (pic.labelScale < 1)
            throw row.error("label '" + pic.label + "' does not fit " + size);
    }
    pic.labelY = row.has("labely") ? parseInt(row, row.get("labely"), 0, pic.height - 1, "labely")
                                   : pic.height / 2;
    return pic;
}

Image drawPicture(const PictureSpec& pic) {
    int w = pic.width, h = pic.height;
    Image image(w, h, pic.back.value_or(Rgba{}));
    std::vector<bool> in(size_t(w) * size_t(h));
    auto isIn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && in[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            in[size_t(y) * size_t(w) + size_t(x)] = inside(pic.shape, x + 0.5, y + 0.5, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!isIn(x, y))
                continue;
            bool edge = !isIn(x - 1, y) || !isIn(x + 1, y) || !isIn(x, y - 1) || !isIn(x, y + 1);
            image.at(x, y) = edge ? pic.outline : pic.fill;
        }
    if (!pic.label.empty()) {
        int s = pic.labelScale;
        int textW = BitmapFont::textWidth(pic.label) * s;
        int textH = BitmapFont::glyphHeight * s;
        BitmapFont::draw(image, (w - textW) / 2, pic.labelY - textH / 2, s, pic.label, pic.ink);
    }
    return image;
}
