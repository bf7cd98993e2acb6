#pragma once
// The generated pictures: one clear shape in an area's colours, outlined with one pixel,
// with a short label in the built-in bitmap font.
//
// A row asks for a picture with the named fields
//   size=WxH   shape=rect|ellipse|diamond|triangle|downtriangle|corner   fill=COLOUR
//   [back=COLOUR] [outline=COLOUR] [label=TEXT] [labely=Y] [area=X,Y,W,H]
// Colours are names from the area's palette rows ("palette sea=#2f6f9a shade=#00000060 ...",
// the last two digits an opacity); the palette's "outline" and "label" colours draw the outline
// and the label unless outline= names another. Outside the shape a picture is transparent, or
// the back colour when one is given. The shape fills the whole picture, or the rectangle area
// names inside it. The label is centred in the shape, as large as fits inside it (at most 8
// times the font size); labely moves its middle to another row of the picture.
//
// Two more fields draw over the shape:
//   parts=SHAPE,X,Y,W,H,FILL[,LABEL];...  further outlined shapes at rectangles of the picture,
//                                         each with its own label, drawn in the order given
//   text=PARAGRAPH|PARAGRAPH... textarea=X,Y,W,H [textscale=N] [ink=COLOUR]
//                                         paragraphs in the bitmap font at scale N (1 to 4),
//                                         each word-wrapped to the area's width, a blank line
//                                         between them, in the ink colour (the palette's label
//                                         colour unless given); a text that does not fit its
//                                         area is refused
//
// A person's animation strip (Shape::Figure, made by the generator's animation rows) is
// `frames` figures side by side, each width / frames wide: a head and a body in the fill
// colour, legs that stride from frame to frame, and the facing marked by a nose on the head
// and a line across the body in the outline colour.

#include "Image.h"
#include "Table.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using Palette = std::map<std::string, Rgba>;

enum class Shape { Rect, Ellipse, Diamond, Triangle, DownTriangle, Corner, Figure };

struct PictureSpec {
    int width = 0;
    int height = 0;
    Shape shape = Shape::Rect;
    Rgba fill;
    Rgba outline;
    Rgba ink;
    std::optional<Rgba> back;
    std::string label;
    int labelScale = 0;
    int labelY = 0; // middle row of the label
    int areaX = 0;  // the shape's rectangle inside the picture
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    int frames = 1;                     // Figure: the frames of the strip
    int facing = 0;                     // Figure: 0 up, clockwise in eighths of a turn
    std::vector<PictureSpec> parts;     // further shapes over this one, each at its area
    std::vector<std::string> textLines; // wrapped text, top-down from (areaX, textY)
    int textX = 0;
    int textY = 0;
    int textScale = 1;
    Rgba textInk;
};

// The named fields every picture row may carry.
extern const std::vector<std::string> pictureFields;

// Adds a palette row's colours (name=#rrggbb) to palette.
void addColours(const TableRow& row, Palette& palette);
PictureSpec parsePicture(const TableRow& row, const Palette& palette);
// Word-wraps paragraphs to lines of at most width characters, an empty line between
// paragraphs; a word longer than a line is an error (its text in the exception).
std::vector<std::string> wrapText(const std::vector<std::string>& paragraphs, size_t width);
// A figure strip of `frames` frames of the row's size=WxH each, in its fill=COLOUR.
PictureSpec parseFigure(const TableRow& row, const Palette& palette, int frames, int facing);
Image drawPicture(const PictureSpec& pic);
