/*
 * Turns table rows into PictureSpec values and draws them. addColours fills a palette from hex
 * colours; parsePicture and parseFigure read a row's size, colours, shape, area, label, parts and
 * text, and reject any label or text that does not fit; drawPicture renders a spec into an Image.
 * Shapes are rasterised by testing each pixel centre, then painted with the outline colour on
 * pixels at the mask's edge. A figure is a strip of animation frames, one walking person per
 * frame. The palette must already hold every colour a row names, including the default names
 * outline and label.
 */
#include "Picture.h"

#include "BitmapFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// Every named field that parsePicture and its helpers read from a row.
const std::vector<std::string> pictureFields = {"size",     "shape",     "fill", "back",  "outline",
                                                "label",    "labely",    "area", "parts", "text",
                                                "textarea", "textscale", "ink"};

namespace {

// Upper limits on scale: a label grows to fill its box but stops at 8, and textscale may range
// from 1 to 4.
constexpr int maxLabelScale = 8;
constexpr int maxTextScale = 4;

// An unknown name throws the row's error; there is no default colour.
Rgba colour(const TableRow& row, const Palette& palette, const std::string& name) {
    auto it = palette.find(name);
    if (it == palette.end())
        throw row.error("the area's palette has no colour '" + name + "'");
    return it->second;
}

// Returns -1 for a non-hex character, so one call serves both as a validity test and as the value.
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
    // x and y are pixel centres in the area's own coordinates, and each test is normalised by the
    // half sizes cx and cy.
    double cx = w / 2, cy = h / 2;
    switch (shape) {
    case Shape::Rect:
        return true;
    case Shape::Ellipse:
        // For a 10 × 6 area the centre (5, 3) gives 0, while the corner pixel (0.5, 0.5) gives
        // 0.81 + 0.69 = 1.5, so that pixel is outside.
        return (x - cx) * (x - cx) / (cx * cx) + (y - cy) * (y - cy) / (cy * cy) <= 1.0;
    case Shape::Diamond:
        return std::fabs(x - cx) / cx + std::fabs(y - cy) / cy <= 1.0;
    case Shape::Triangle: // apex at the top middle
        // The half width grows linearly with y, from 0 at the top to cx at the bottom edge.
        return std::fabs(x - cx) <= cx * y / h;
    case Shape::DownTriangle: // apex at the bottom middle: it points down
        return std::fabs(x - cx) <= cx * (h - y) / h;
    case Shape::Corner: // right angle at the top-left corner, like a pointer
        // Keeps the points above and to the left of the line from (w, 0) to (0, h).
        return x / w + y / h <= 1.0;
    case Shape::Figure: // drawn by drawFigure
        return false;
    }
    return false;
}

// The room a centred label has inside the shape.
std::pair<int, int> labelBox(Shape shape, int w, int h) {
    // Each box is a fraction of the area, for example a 100 × 60 ellipse gives 70 × 42.
    switch (shape) {
    case Shape::Rect:
        return {w * 4 / 5, h * 4 / 5};
    case Shape::Ellipse:
        return {w * 7 / 10, h * 7 / 10};
    case Shape::Diamond:
        return {w / 2, h / 2};
    case Shape::Triangle:
    case Shape::DownTriangle:
        return {w * 2 / 5, h * 3 / 10};
    case Shape::Corner:
        return {w * 2 / 5, h * 2 / 5};
    case Shape::Figure:
        return {0, 0};
    }
    return {0, 0};
}

// Outlines the masked pixels of a w × h area of image at (x0, y0): a pixel of the mask with a
// side outside it takes the outline colour, the others the fill.
void paintMask(Image& image, int x0, int y0, int w, int h, const std::vector<bool>& in, Rgba fill,
               Rgba outline) {
    // Neighbours outside the area count as outside the mask, so mask pixels on the area's border
    // always take the outline colour.
    auto isIn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && in[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (!isIn(x, y))
                continue;
            // Only the four side neighbours are tested, so a pixel with a gap only on a diagonal
            // keeps the fill colour.
            bool edge = !isIn(x - 1, y) || !isIn(x + 1, y) || !isIn(x, y - 1) || !isIn(x, y + 1);
            // Pixels outside the mask are left untouched, so the background or earlier shapes show
            // through.
            image.at(x0 + x, y0 + y) = edge ? outline : fill;
        }
}

// One frame of a person: head, body and two legs, the legs striding with the frame.
std::vector<bool> figureMask(int w, int h, int frame, int frames) {
    // All sizes are fractions of the frame, so the figure scales with w and h; the head radius is
    // at least 2 pixels.
    std::vector<bool> in(size_t(w) * size_t(h));
    const double cx = w / 2.0, headY = h * 0.18, headR = std::max(2.0, w * 0.22);
    const double bodyY = h * 0.48, bodyRx = w * 0.32, bodyRy = h * 0.22;
    // The stride swings between +3 and -3 pixels over one cycle of frames. For example, 4 frames
    // give 0, 3, 0 and -3; a single frame gives 0, so both legs stand still.
    const double stride = frames > 1 ? 3.0 * std::sin(2 * M_PI * frame / frames) : 0;
    const double legHalf = std::max(1.0, w / 12.0), legX = w * 0.16, legTop = h * 0.62;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double px = x + 0.5, py = y + 0.5;
            bool head = (px - cx) * (px - cx) + (py - headY) * (py - headY) <= headR * headR;
            bool body = (px - cx) * (px - cx) / (bodyRx * bodyRx) +
                            (py - bodyY) * (py - bodyY) / (bodyRy * bodyRy) <=
                        1.0;
            bool leg = false;
            for (int side : {-1, 1}) {
                // A positive stride shortens only the right leg (side 1) and a negative stride
                // only the left, while the other leg reaches the bottom row.
                double bottom = h - 1.0 - std::max(0.0, side * stride);
                leg = leg || (std::fabs(px - (cx + side * legX)) <= legHalf && py >= legTop &&
                              py <= bottom);
            }
            in[size_t(y) * size_t(w) + size_t(x)] = head || body || leg;
        }
    return in;
}

Image drawFigure(const PictureSpec& pic) {
    // pic.width holds the whole strip, so each frame is the strip width divided by frames;
    // unpainted pixels stay all zero.
    const int w = pic.width / pic.frames, h = pic.height;
    Image image(pic.width, h);
    // facing counts eighths of a turn clockwise from up: 0 gives the direction (0, -1), which
    // points up, and 2 gives (1, 0), which points right.
    const double angle = pic.facing * M_PI / 4;
    const double vx = std::sin(angle), vy = -std::cos(angle);
    for (int frame = 0; frame < pic.frames; frame++) {
        const int x0 = frame * w;
        paintMask(image, x0, 0, w, h, figureMask(w, h, frame, pic.frames), pic.fill, pic.outline);
        // The facing: a nose on the head's rim and a line from the body's middle.
        auto mark = [&](double x, double y) {
            int px = int(std::floor(x)), py = int(std::floor(y));
            // Clips to the frame rather than the image, so a mark near an edge cannot spill into
            // the next frame.
            if (px >= 0 && py >= 0 && px < w && py < h)
                image.at(x0 + px, py) = pic.outline;
        };
        // These values repeat figureMask's head geometry so that the nose sits on the drawn rim; a
        // change to one needs the same change in the other.
        const double cx = w / 2.0, headY = h * 0.18, headR = std::max(2.0, w * 0.22);
        // A 3 × 3 grid of half-pixel offsets thickens the nose to about two pixels.
        for (double d = -0.5; d <= 0.5; d += 0.5)
            for (double e = -0.5; e <= 0.5; e += 0.5)
                mark(cx + vx * headR + d, headY + vy * headR + e);
        // Steps in half pixels along the facing direction from the body's centre, out to 0.3 of
        // the frame width.
        for (double t = 0; t <= w * 0.3; t += 0.5)
            mark(cx + vx * t, h * 0.48 + vy * t);
    }
    return image;
}

} // namespace

void addColours(const TableRow& row, Palette& palette) {
    // Colours come only as name=value pairs, and one row may define several.
    row.expectArgs(0);
    if (row.named.empty())
        throw row.error("palette row names no colour");
    for (auto& [name, value] : row.named) {
        // Accepts exactly '#' followed by 6 or 8 hex digits; '#12345' and '#gg0000' both fail.
        bool hex =
            (value.size() == 7 || value.size() == 9) && value[0] == '#' &&
            std::all_of(value.begin() + 1, value.end(), [](char c) { return hexDigit(c) >= 0; });
        if (!hex)
            throw row.error("colour '" + name + "' is not written #rrggbb or #rrggbbaa");
        // The check is against the whole palette, so names defined by earlier rows count too.
        if (palette.count(name))
            throw row.error("colour '" + name + "' defined twice");
        auto byte = [](const std::string& hex, int i) {
            return uint8_t(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1]));
        };
        // Without an alpha pair the colour is opaque: #ff8000 gives {255, 128, 0, 255}.
        uint8_t alpha = value.size() == 9 ? byte(value, 7) : uint8_t(255);
        palette[name] = {byte(value, 1), byte(value, 3), byte(value, 5), alpha};
    }
}

namespace {

// size=WxH and fill=COLOUR, and the outline: the palette's, or outline=COLOUR.
PictureSpec parseSizeAndColours(const TableRow& row, const Palette& palette) {
    PictureSpec pic;
    std::string size = row.get("size");
    // Splits at the first 'x', so '64x32' gives width 64 and height 32, each of which must be from
    // 1 to 4096.
    size_t x = size.find('x');
    if (x == std::string::npos)
        throw row.error("a picture needs size=WxH");
    pic.width = parseInt(row, size.substr(0, x), 1, 4096, "width");
    pic.height = parseInt(row, size.substr(x + 1), 1, 4096, "height");
    if (!row.has("fill"))
        throw row.error("a picture needs fill=COLOUR");
    pic.fill = colour(row, palette, row.get("fill"));
    // Without outline=, the palette must hold a colour named outline.
    pic.outline = colour(row, palette, row.has("outline") ? row.get("outline") : "outline");
    // The area covers the whole picture unless parseArea narrows it.
    pic.areaWidth = pic.width;
    pic.areaHeight = pic.height;
    return pic;
}

// area=X,Y,W,H: a rectangle of at least one pixel inside the picture.
void parseArea(const TableRow& row, PictureSpec& pic) {
    if (!row.has("area"))
        return;
    std::vector<int> values;
    std::string text = row.get("area");
    for (size_t start = 0;;) {
        size_t comma = text.find(',', start);
        // When no comma is left, find returns npos and substr takes the rest of the text, so the
        // last value is read too.
        values.push_back(parseInt(row, text.substr(start, comma - start), 0, 4096, "area"));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // For example, X = 10 with W = 60 needs a picture at least 70 pixels wide.
    if (values.size() != 4 || values[2] < 1 || values[3] < 1 || values[0] + values[2] > pic.width ||
        values[1] + values[3] > pic.height)
        throw row.error("area is written X,Y,W,H and lies inside the picture");
    pic.areaX = values[0];
    pic.areaY = values[1];
    pic.areaWidth = values[2];
    pic.areaHeight = values[3];
}

} // namespace

// Greedy word wrap. Words are split at single spaces, and the empty words that repeated spaces
// produce are skipped. Paragraphs are separated by an empty line, and an empty paragraph still
// yields one empty line.
std::vector<std::string> wrapText(const std::vector<std::string>& paragraphs, size_t width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        if (!lines.empty())
            lines.emplace_back();
        std::string line;
        size_t start = 0;
        while (start < paragraph.size()) {
            size_t end = paragraph.find(' ', start);
            if (end == std::string::npos)
                end = paragraph.size();
            const std::string word = paragraph.substr(start, end - start);
            // Moves past the space; for the last word this goes one beyond size, which ends the
            // loop.
            start = end + 1;
            if (word.empty())
                continue;
            if (word.size() > width)
                throw std::runtime_error("the word '" + word + "' is longer than a line");
            // With width 10, 'ABC DEF' is 7 characters and adding 'GHIJ' would need 12, so 'ABC
            // DEF' is pushed and 'GHIJ' starts the next line.
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        lines.push_back(line);
    }
    return lines;
}

namespace {

// Splits text at every separator.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        // Empty pieces are kept: 'a;;b' gives a, an empty piece and b, and an empty text gives one
        // empty piece.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

// A shape at a rectangle of a picture: the main one (area=) or one of its parts.
void setLabel(const TableRow& row, const Palette& palette, PictureSpec& pic) {
    for (char c : pic.label)
        if (!BitmapFont::canDraw(c))
            throw row.error(std::string("the bitmap font has no '") + c + "'");
    if (pic.label.empty())
        return;
    // A label always takes the palette's colour named label.
    pic.ink = colour(row, palette, "label");
    auto [boxW, boxH] = labelBox(pic.shape, pic.areaWidth, pic.areaHeight);
    // The largest whole scale at which the label fits its box both ways. A 3-character label is 17
    // pixels wide, so a 100 × 60 rect with an 80 × 48 box gives min(8, 4, 6) = 4.
    pic.labelScale = std::min(
        {maxLabelScale, boxW / BitmapFont::textWidth(pic.label), boxH / BitmapFont::glyphHeight});
    if (pic.labelScale < 1)
        throw row.error("label '" + pic.label + "' does not fit " + std::to_string(pic.areaWidth) +
                        "x" + std::to_string(pic.areaHeight));
}

Shape parseShape(const TableRow& row, const std::string& shape) {
    static const std::pair<const char*, Shape> shapes[] = {{"rect", Shape::Rect},
                                                           {"ellipse", Shape::Ellipse},
                                                           {"diamond", Shape::Diamond},
                                                           {"triangle", Shape::Triangle},
                                                           {"downtriangle", Shape::DownTriangle},
                                                           {"corner", Shape::Corner}};
    // Only the six listed names parse; Figure cannot be chosen by name.
    auto found = std::find_if(std::begin(shapes), std::end(shapes),
                              [&](auto& s) { return shape == s.first; });
    if (found == std::end(shapes))
        throw row.error("unknown shape '" + shape + "'");
    return found->second;
}

// X,Y,W,H of a rectangle of at least one pixel inside a w x h picture.
std::array<int, 4> parseRect(const TableRow& row, const std::vector<std::string>& values, int w,
                             int h, const char* what) {
    if (values.size() != 4)
        throw row.error(std::string(what) + " is written X,Y,W,H and lies inside the picture");
    std::array<int, 4> r{};
    for (size_t i = 0; i < 4; i++)
        r[i] = parseInt(row, values[i], 0, 4096, what);
    if (r[2] < 1 || r[3] < 1 || r[0] + r[2] > w || r[1] + r[3] > h)
        throw row.error(std::string(what) + " is written X,Y,W,H and lies inside the picture");
    return r;
}

// parts=SHAPE,X,Y,W,H,FILL[,LABEL];...
void parseParts(const TableRow& row, const Palette& palette, PictureSpec& pic) {
    if (!row.has("parts"))
        return;
    // Parts are separated by ';' and their fields by ',', so a part's label cannot hold either
    // character.
    for (const std::string& text : split(row.get("parts"), ';')) {
        std::vector<std::string> f = split(text, ',');
        if (f.size() != 6 && f.size() != 7)
            throw row.error("a part is written SHAPE,X,Y,W,H,FILL[,LABEL]");
        PictureSpec part;
        part.shape = parseShape(row, f[0]);
        // A part's rectangle is checked against the whole picture, not against the main area.
        auto r = parseRect(row, {f[1], f[2], f[3], f[4]}, pic.width, pic.height, "part");
        // A part keeps the picture's full size so that drawShape places it by its area, and it
        // always takes the main picture's outline colour.
        part.width = pic.width;
        part.height = pic.height;
        part.areaX = r[0];
        part.areaY = r[1];
        part.areaWidth = r[2];
        part.areaHeight = r[3];
        part.fill = colour(row, palette, f[5]);
        part.outline = pic.outline;
        part.label = f.size() == 7 ? f[6] : "";
        setLabel(row, palette, part);
        // A part's label is always centred vertically in its rectangle; labely applies only to the
        // main shape.
        part.labelY = part.areaY + part.areaHeight / 2;
        pic.parts.push_back(part);
    }
}

// text=PARAGRAPH|... textarea=X,Y,W,H [textscale=N] [ink=COLOUR]
void parseText(const TableRow& row, const Palette& palette, PictureSpec& pic) {
    if (!row.has("text")) {
        // Any text option given without text= is an error rather than being ignored.
        if (row.has("textarea") || row.has("textscale") || row.has("ink"))
            throw row.error("textarea, textscale and ink go with text=");
        return;
    }
    if (!row.has("textarea"))
        throw row.error("a text needs textarea=X,Y,W,H");
    auto r = parseRect(row, split(row.get("textarea"), ','), pic.width, pic.height, "textarea");
    pic.textScale = parseInt(row, row.get("textscale", "1"), 1, maxTextScale, "textscale");
    pic.textInk = colour(row, palette, row.has("ink") ? row.get("ink") : "label");
    const std::string text = row.get("text");
    for (char c : text)
        if (c != '|' && !BitmapFont::canDraw(c))
            throw row.error(std::string("the bitmap font has no '") + c + "'");
    // The advance per character, taken from the font: 6 at scale 1.
    const int advance = BitmapFont::textWidth("XX") - BitmapFont::textWidth("X");
    // The +1 allows for the missing gap after the last character: an area 59 pixels wide at scale
    // 1 gives (59 + 1) / 6 = 10 columns, and 10 characters are exactly 59 pixels wide.
    const size_t columns = size_t((r[2] / pic.textScale + 1) / advance);
    try {
        // wrapText's runtime_error is thrown again as the row's error, so the message refers to
        // this row.
        pic.textLines = wrapText(split(text, '|'), columns);
    } catch (const std::runtime_error& e) {
        throw row.error(e.what());
    }
    // Each line takes the glyph height plus 3 pixels of gap, all scaled, and the last gap is not
    // counted: 3 lines at scale 2 need 3 × 20 − 6 = 54 pixels.
    const int lineHeight = (BitmapFont::glyphHeight + 3) * pic.textScale;
    if (int(pic.textLines.size()) * lineHeight - 3 * pic.textScale > r[3])
        throw row.error("the text does not fit its textarea: " +
                        std::to_string(pic.textLines.size()) + " lines");
    pic.textX = r[0];
    pic.textY = r[1];
}

} // namespace

PictureSpec parseFigure(const TableRow& row, const Palette& palette, int frames, int facing) {
    PictureSpec pic = parseSizeAndColours(row, palette);
    // The strip holds frames copies side by side, so the frame width times frames must stay within
    // the same 4096 limit.
    if (pic.width * frames > 4096)
        throw row.error("the strip is wider than 4096");
    pic.shape = Shape::Figure;
    // From here on, width is the strip's width, and drawFigure divides it back into frames.
    pic.width *= frames;
    pic.frames = frames;
    pic.facing = facing;
    return pic;
}

PictureSpec parsePicture(const TableRow& row, const Palette& palette) {
    PictureSpec pic = parseSizeAndColours(row, palette);
    pic.shape = parseShape(row, row.get("shape"));
    parseArea(row, pic);
    if (row.has("back"))
        pic.back = colour(row, palette, row.get("back"));
    pic.label = row.get("label");
    setLabel(row, palette, pic);
    // An explicit labely is the label's centre row, from 0 to height − 1; without it, the middle
    // row of the area is used.
    pic.labelY = row.has("labely") ? parseInt(row, row.get("labely"), 0, pic.height - 1, "labely")
                                   : pic.areaY + pic.areaHeight / 2;
    parseParts(row, palette, pic);
    parseText(row, palette, pic);
    return pic;
}

namespace {

// The shape at its area of the image, outlined, with its label.
void drawShape(Image& image, const PictureSpec& pic) {
    // Builds a mask from the pixel centres of the area's own rectangle, then paints it at the
    // area's position.
    int w = pic.areaWidth, h = pic.areaHeight;
    std::vector<bool> in(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            in[size_t(y) * size_t(w) + size_t(x)] = inside(pic.shape, x + 0.5, y + 0.5, w, h);
    paintMask(image, pic.areaX, pic.areaY, w, h, in, pic.fill, pic.outline);
    if (!pic.label.empty()) {
        int s = pic.labelScale;
        int textW = BitmapFont::textWidth(pic.label) * s;
        int textH = BitmapFont::glyphHeight * s;
        // Centres the label horizontally in the area and vertically on labelY, with integer
        // division rounding toward the top-left: a 68-pixel label in a 100-pixel area starts 16
        // pixels in.
        BitmapFont::draw(image, pic.areaX + (w - textW) / 2, pic.labelY - textH / 2, s, pic.label,
                         pic.ink);
    }
}

} // namespace

Image drawPicture(const PictureSpec& pic) {
    // Figures take no parts or text, since parseFigure never sets them.
    if (pic.shape == Shape::Figure)
        return drawFigure(pic);
    // Without back, the background is all zero, which is transparent black.
    Image image(pic.width, pic.height, pic.back.value_or(Rgba{}));
    drawShape(image, pic);
    // Parts are drawn after the main shape and in the order listed, so later parts cover earlier
    // ones.
    for (const PictureSpec& part : pic.parts)
        drawShape(image, part);
    const int lineHeight = (BitmapFont::glyphHeight + 3) * pic.textScale;
    // Text is drawn last, on top of everything else; this line height must match the one parseText
    // used to check the fit.
    for (size_t i = 0; i < pic.textLines.size(); i++)
        BitmapFont::draw(image, pic.textX, pic.textY + int(i) * lineHeight, pic.textScale,
                         pic.textLines[i], pic.textInk);
    return image;
}
