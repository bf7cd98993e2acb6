#pragma once
// A PNG file read a band of rows at a time, so that a picture can go into its texture without a
// decoded copy of the whole picture beside it (KGraphicGL).
//
// It takes only the files whose rows then come out exactly as the whole decode
// (KPictureDecoder, RGBA) gives them: 8 bits a channel, red, green and blue with or without
// alpha, not interlaced, without a transparency chunk or a colour profile, and with no gamma
// but sRGB's (the whole decode converts any other). The others, and damaged files, are for the
// whole decode.

#include <cstddef>
#include <memory>

class KPngRows {
public:
    KPngRows();
    ~KPngRows();
    KPngRows(const KPngRows&) = delete;
    KPngRows& operator=(const KPngRows&) = delete;

    // Begins on a PNG file's bytes, which the caller keeps until the end. False when the file is
    // not one this reader takes, or is damaged or cut short.
    bool open(const unsigned char* data, size_t size);
    int width() const;
    int height() const;
    // The next count rows as RGBA, rows width() x 4 bytes apart, into rows; with the last row
    // the rest of the file is read as well. False when the file turns out damaged or the rows
    // would run past the last; the reader is then done.
    bool read(unsigned char* rows, int count);

    // The chunk chain, walked from the signature, reaches "IEND" inside the bytes: libpng
    // stops reading after the last row, so a file cut after it would otherwise pass.
    static bool reachesEnd(const unsigned char* data, size_t size);

    // libpng's structures and where the reading stands (in the source).
    struct State;

private:
    std::unique_ptr<State> _state;
};
