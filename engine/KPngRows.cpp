/*
 * Reads an in-memory PNG a band of rows at a time through libpng's read struct. open checks the
 * signature and the chunk chain, sets a read callback over the caller's bytes and reads the
 * header, and keeps State only when the file qualifies. read then decodes the next rows into the
 * caller's buffer, and its last call also reads the file's end. State owns libpng's structures and
 * the read position.
 */
#include "KPngRows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

struct KPngRows::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    int width = 0;
    int height = 0;
    int rowsRead = 0;
    bool failed = false;

    // Frees libpng's structures at whatever step open stopped; info is passed only when it was
    // made.
    ~State() {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

namespace {

void readBytes(png_structp png, png_bytep out, size_t length) {
    auto* state = static_cast<KPngRows::State*>(png_get_io_ptr(png));
    // Comparing with what is left avoids overflow. png_error long-jumps to the reading function's
    // setjmp, so a cut file fails instead of being read past its bytes.
    if (length > state->size - state->pos)
        png_error(png, "cut short");
    memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

// sRGB's gamma as a file states it (1 / 2.2 in libpng's fixed point), as an sRGB chunk sets it.
constexpr png_fixed_point kSrgbGamma = 45455;

} // namespace

KPngRows::KPngRows() = default;
KPngRows::~KPngRows() = default;

bool KPngRows::reachesEnd(const unsigned char* data, size_t size) {
    if (size < 8)
        return false;
    size_t pos = 8;
    // A chunk is 4 length bytes, 4 type bytes, its data and a 4-byte CRC, hence 12 plus the
    // length. For example, a chunk of length 13 at 8 moves pos to 33.
    while (size - pos >= 12) {
        const size_t length = size_t(data[pos]) << 24 | size_t(data[pos + 1]) << 16 |
                              size_t(data[pos + 2]) << 8 | data[pos + 3];
        // Measured against the bytes left rather than added to pos, so a length near the maximum
        // cannot wrap.
        if (length > size - pos - 12)
            return false;
        if (memcmp(data + pos + 4, "IEND", 4) == 0)
            return true;
        pos += 12 + length;
    }
    return false;
}

// libpng reports errors by a long jump: the functions that call it hold nothing that needs
// destroying between the jump's set-up and its landing.
static bool readHeader(KPngRows::State& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_info(s.png, s.info);
    const int colourType = png_get_color_type(s.png, s.info);
    // The whole decode converts a gamma other than sRGB's (which an sRGB chunk sets too).
    png_fixed_point gamma = kSrgbGamma;
    // A file without gamma information leaves gamma at sRGB's value and is taken.
    png_get_gAMA_fixed(s.png, s.info, &gamma);
    const bool taken = png_get_bit_depth(s.png, s.info) == 8 &&
                       (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGBA) &&
                       png_get_interlace_type(s.png, s.info) == PNG_INTERLACE_NONE &&
                       !png_get_valid(s.png, s.info, PNG_INFO_tRNS | PNG_INFO_iCCP) &&
                       gamma == kSrgbGamma;
    if (!taken)
        return false;
    if (colourType == PNG_COLOR_TYPE_RGB)
        png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(s.png, s.info);
    s.width = int(png_get_image_width(s.png, s.info));
    s.height = int(png_get_image_height(s.png, s.info));
    // After the transforms each row must be exactly width x 4 bytes, the spacing that readRows
    // writes with.
    return s.width > 0 && s.height > 0 && png_get_rowbytes(s.png, s.info) == size_t(s.width) * 4;
}

static bool readRows(KPngRows::State& s, unsigned char* rows, int count) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    for (int i = 0; i < count; ++i)
        png_read_row(s.png, rows + size_t(i) * size_t(s.width) * 4, nullptr);
    s.rowsRead += count;
    // After the last row, the trailing chunks up to IEND are read, so damage there fails this call
    // too.
    if (s.rowsRead == s.height)
        png_read_end(s.png, nullptr);
    return true;
}

bool KPngRows::open(const unsigned char* data, size_t size) {
    // Any earlier reading is dropped first, so after a failed open width and height give 0.
    _state.reset();
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0 || !reachesEnd(data, size))
        return false;
    auto state = std::make_unique<State>();
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (!state->png)
        return false;
    state->info = png_create_info_struct(state->png);
    if (!state->info)
        return false;
    state->data = data;
    state->size = size;
    png_set_read_fn(state->png, state.get(), readBytes);
    if (!readHeader(*state))
        return false;
    _state = std::move(state);
    return true;
}

int KPngRows::width() const {
    return _state ? _state->width : 0;
}

int KPngRows::height() const {
    return _state ? _state->height : 0;
}

bool KPngRows::read(unsigned char* rows, int count) {
    // Rows past the last are refused before libpng is called. A failure marks the reader as done
    // for good.
    if (!_state || _state->failed || !rows || count < 0 ||
        count > _state->height - _state->rowsRead)
        return false;
    if (!readRows(*_state, rows, count)) {
        _state->failed = true;
        return false;
    }
    return true;
}
