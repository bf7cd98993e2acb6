/*
 * Decodes PNG, JPEG and TGA data in memory into RGBA pixels, four bytes each, picking the decoder
 * by file extension, then by leading signature, and finally trying TGA. readFile reads a file
 * through KResource under the picture byte cap and decodes it. prefetch queues a KPictureJob on
 * the current load pool, which reads the file and fills the colours of transparent pixels;
 * loadFile takes such a job back when its result suits the caller and otherwise reads the file
 * itself. It then applies the colour key either way.
 */
#include "KPictureDecoder.h"

#include "KLoadPool.h"
#include "KMiscTools.h"
#include "KPngRows.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "ZADA.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <new>

namespace {

// --- JPEG ---------------------------------------------------------------------------------

// A hostile progressive file can ask for endless scans; real pictures use a handful.
constexpr int kMaxJpegScans = 500;

// mgr must stay the first member: libjpeg holds only a pointer to it, and the handlers cast that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool truncated;
};

// libjpeg's error_exit must not return, so every fatal error jumps back to the setjmp in
// decodeJpegInto.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Warnings stay quiet; running out of data is remembered so that a cut file fails.
void jpegMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; libjpeg raises JWRN_JPEG_EOF when the data runs out before the
    // picture ends.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(cinfo->err)->truncated = true;
}

// libjpeg calls the progress monitor while decoding, so a file past the scan cap is stopped
// through the same error jump.
void jpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans)
        jpegErrorExit(cinfo);
}

// Kept apart from anything with a destructor: a decoding error jumps back to the setjmp.
bool decodeJpegInto(const unsigned char* data, size_t size, KDecodedPicture& out) {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegMessage;
    progress.progress_monitor = jpegProgress;
    // setjmp returns nonzero only after a libjpeg error has jumped here, from the header, the
    // start or any scanline.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg-turbo's RGBA output writes four bytes per pixel with alpha 255, which matches the
    // buffer allocated below.
    cinfo.out_color_space = JCS_EXT_RGBA;
    // The size is checked before any pixels are allocated, so a header that claims a huge picture
    // costs nothing.
    if (!KPictureDecoder::sizeAllowed(long(cinfo.image_width), long(cinfo.image_height)) ||
        !KPictureDecoder::allocate(out, long(cinfo.image_width), long(cinfo.image_height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each scanline is written straight into its own row of out.pixels, width times 4 bytes
        // from the previous one.
        JSAMPROW row = out.pixels.data() + size_t(cinfo.output_scanline) * size_t(out.width) * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // A cut file still decodes to the end, with made-up rows, so the remembered warning is what
    // refuses it.
    return !err.truncated;
}

// --- PNG ----------------------------------------------------------------------------------

bool startsWith(const unsigned char* data, size_t size, const char* magic, size_t len) {
    return size >= len && memcmp(data, magic, len) == 0;
}

} // namespace

// The largest picture the decoders take is read whole, in any form its file may have.
static_assert(KReadCaps::kPictureBytes >= uint64_t(KPictureDecoder::kMaxPixels) * 5 + (1u << 20));

// Both sides must be at least 1 and at most kMaxSide, and their product at most kMaxPixels; a
// zero-width picture is refused.
bool KPictureDecoder::sizeAllowed(long width, long height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// Four bytes per pixel: 100 x 50 takes 20000. When allocation fails, the width and height are left
// as they were and the pixels are emptied.
bool KPictureDecoder::allocate(KDecodedPicture& out, long width, long height) {
    try {
        out.pixels.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        out.pixels.clear();
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    return true;
}

bool KPictureDecoder::decodePNG(const unsigned char* data, size_t size, KDecodedPicture& out) {
    // out is reset first, so every failure below leaves it empty.
    out = {};
    // libpng stops reading after the last pixel row: a file cut after it is refused here.
    if (size < 8 || !KPngRows::reachesEnd(data, size))
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    // The format is set between the two reads, so the simplified API converts any PNG colour type
    // to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    if (!sizeAllowed(long(image.width), long(image.height)) ||
        !KPictureDecoder::allocate(out, long(image.width), long(image.height))) {
        // Only the early exit frees the image here; png_image_finish_read releases the image
        // itself when it returns.
        png_image_free(&image);
        out = {};
        return false;
    }
    // A row stride of 0 means rows packed at width times 4 bytes, as allocate sized them; no
    // background and no colour map are needed for RGBA.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        out = {};
        return false;
    }
    return true;
}

bool KPictureDecoder::decodeJPEG(const unsigned char* data, size_t size, KDecodedPicture& out) {
    out = {};
    if (!decodeJpegInto(data, size, out)) {
        // decodeJpegInto may have allocated pixels before failing, for example on a truncated
        // file, so they are dropped again.
        out = {};
        return false;
    }
    return true;
}

KPictureDecoder::Format KPictureDecoder::formatByName(const std::string& path) {
    if (KMiscTools::hasExtension(path.c_str(), ".jpg"))
        return Format::JPEG;
    if (KMiscTools::hasExtension(path.c_str(), ".tga"))
        return Format::TGA;
    if (KMiscTools::hasExtension(path.c_str(), ".png"))
        return Format::PNG;
    return Format::Unknown;
}

// The signature is checked only when the extension is unknown; a file whose extension names one
// format is never retried as another.
bool KPictureDecoder::decode(const unsigned char* data, size_t size, const std::string& path,
                             KDecodedPicture& out) {
    switch (formatByName(path)) {
    case Format::JPEG:
        return decodeJPEG(data, size, out);
    case Format::TGA:
        return decodeTGA(data, size, out);
    case Format::PNG:
        return decodePNG(data, size, out);
    case Format::Unknown:
        break;
    }
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePNG(data, size, out);
    if (startsWith(data, size, "\xff\xd8\xff", 3))
        return decodeJPEG(data, size, out);
    // TGA has no leading signature, so it is the last guess.
    return decodeTGA(data, size, out);
}

namespace {

// A picture read, decoded and filled on a load pool's worker.
class KPictureJob : public KLoadJob {
public:
    // keepBytes is true only for loads that are not for a texture; see prefetch.
    KPictureJob(std::string path, bool keepBytes) : _path(std::move(path)), _keepBytes(keepBytes) {}
    // The transparent pixels are filled only after a successful read; a failed job keeps its
    // result for loadFile to report.
    void run() override {
        result =
            KPictureDecoder::readFile(_path.c_str(), picture, _keepBytes ? &fileBytes : nullptr);
        if (result.ok())
            KPictureDecoder::fillTransparent(picture);
    }
    // Capacity rather than size, so the pool counts the memory actually reserved.
    size_t bytes() const override { return picture.pixels.capacity() + fileBytes.capacity(); }
    const std::string& path() const { return _path; }
    bool keepsBytes() const { return _keepBytes; }

    // Stays Unreadable until run sets it.
    KPictureRead result{KReadProblem::Unreadable};
    KDecodedPicture picture;
    // What the picture was decoded from, for a load that keeps it.
    std::vector<unsigned char> fileBytes;

private:
    std::string _path;
    bool _keepBytes;
};

// Pictures for a texture, and those for a texture made on demand; both begin with kPictures.
constexpr const char* kPictures = "picture";

// The two keys differ, so a texture load and a kept load of the same path are separate jobs.
std::string poolKey(const std::string& path) {
    return "picture:" + path;
}

std::string keptKey(const std::string& path) {
    return "picture kept:" + path;
}

} // namespace

// A null path gives Missing, a read failure gives its problem, and a decode failure gives no
// problem but marks the result damaged. fileBytes receives the bytes only when the read succeeds,
// and it is cleared otherwise.
KPictureRead KPictureDecoder::readFile(const char* path, KDecodedPicture& out,
                                       std::vector<unsigned char>* fileBytes) {
    out = {};
    std::vector<unsigned char> bytes;
    if (fileBytes)
        fileBytes->clear();
    if (!path)
        return {KReadProblem::Missing};
    if (const KReadProblem problem = KResource::readFile(path, bytes, KReadCaps::kPictureBytes);
        problem != KReadProblem::None)
        return {problem};
    const KPictureRead result{KReadProblem::None, !decode(bytes.data(), bytes.size(), path, out)};
    if (fileBytes && result.ok())
        *fileBytes = std::move(bytes);
    return result;
}

// A read problem is logged with the byte cap it was read under; otherwise a damaged result is
// logged as a file that is no picture.
void KPictureDecoder::logFailure(const char* path, KPictureRead result) {
    if (result.problem != KReadProblem::None)
        KResource::logProblem(path, result.problem, KReadCaps::kPictureBytes);
    else if (result.damaged)
        ZADA::logFileProblem(path, "damaged: no PNG, JPEG or TGA picture the game can read");
}

// Without a current pool nothing is queued, and loadFile later reads the file itself. A texture
// load drops the file's bytes, while any other load keeps them.
void KPictureDecoder::prefetch(const std::string& path, int group, bool forTexture) {
    if (KLoadPool* pool = KLoadPool::current())
        pool->add(forTexture ? poolKey(path) : keptKey(path), group,
                  std::make_unique<KPictureJob>(path, !forTexture));
}

// Any finished picture job is handed out, whichever path it was for; forTexture is recovered from
// whether the job kept its bytes.
bool KPictureDecoder::takeReady(Ready& out) {
    KLoadPool* pool = KLoadPool::current();
    std::string key;
    std::unique_ptr<KLoadJob> job = pool ? pool->takeFinished(kPictures, key) : nullptr;
    auto* ahead = dynamic_cast<KPictureJob*>(job.get());
    if (!ahead)
        return false;
    out.path = ahead->path();
    out.result = ahead->result;
    out.picture = std::move(ahead->picture);
    out.forTexture = !ahead->keepsBytes();
    out.fileBytes = std::move(ahead->fileBytes);
    return true;
}

// A texture job is tried before a kept one. Taking a job removes it from the pool, so a job that
// does not suit is dropped and the file is read again: for example, a caller that asks for
// fileBytes, given a texture job that kept none.
bool KPictureDecoder::loadFile(const char* path, const KColorKey& key, KDecodedPicture& out,
                               bool acceptFilled, std::vector<unsigned char>* fileBytes) {
    out = {};
    if (fileBytes)
        fileBytes->clear();
    if (!path)
        return false;
    KPictureRead result;
    bool read = false;
    if (KLoadPool* pool = KLoadPool::current()) {
        std::unique_ptr<KLoadJob> job = pool->take(poolKey(path));
        if (!job)
            job = pool->take(keptKey(path));
        // A filled picture has lost the colours under its transparent pixels: a caller that
        // shows them, or keys out more pixels, needs the file as it is; one that keeps the
        // file's bytes needs them.
        if (auto* ahead = dynamic_cast<KPictureJob*>(job.get());
            ahead && (!ahead->result.ok() ||
                      (acceptFilled && !key.on && (!fileBytes || !ahead->fileBytes.empty())))) {
            // A failed job is used as it stands, so its failure is logged below without a second
            // read.
            result = ahead->result;
            out = std::move(ahead->picture);
            if (fileBytes)
                *fileBytes = std::move(ahead->fileBytes);
            read = true;
        }
    }
    // A direct read is not filled, so this picture keeps the colours under its transparent pixels.
    if (!read)
        result = readFile(path, out, fileBytes);
    if (!result.ok()) {
        out = {};
        if (fileBytes)
            fileBytes->clear();
        logFailure(path, result);
        return false;
    }
    // A filled picture is taken only when the key is off, so keying always sees the file's own
    // colours.
    applyColorKey(out, key);
    return true;
}

// Returns the first neighbour in the listed order whose alpha is nonzero, skipping those outside
// the picture, or null when every one is transparent.
const unsigned char* KPictureDecoder::opaqueNeighbour(const KDecodedPicture& picture, long x,
                                                      long y) {
    // Below, above, above left, above right, below left, below right, left, right.
    static const int neighbours[8][2] = {{0, 1},  {0, -1}, {-1, -1}, {1, -1},
                                         {-1, 1}, {1, 1},  {-1, 0},  {1, 0}};
    const long w = picture.width;
    const long h = picture.height;
    for (const auto& n : neighbours) {
        const long nx = x + n[0];
        const long ny = y + n[1];
        if (nx < 0 || nx >= w || ny < 0 || ny >= h)
            continue;
        const unsigned char* near = picture.pixels.data() + size_t(ny * w + nx) * 4;
        if (near[3] != 0)
            return near;
    }
    return nullptr;
}

void KPictureDecoder::fillTransparent(KDecodedPicture& picture) {
    const long w = picture.width;
    const long h = picture.height;
    // A picture whose buffer does not match its size is left as it is, but it is still marked
    // filled.
    if (picture.pixels.size() == size_t(w) * size_t(h) * 4) {
        // In place: only opaque pixels are read as neighbours, and those never change.
        unsigned char* p = picture.pixels.data();
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x, p += 4)
                if (p[3] == 0)
                    if (const unsigned char* near = opaqueNeighbour(picture, x, y))
                        memcpy(p, near, 3);
    }
    picture.filled = true;
}

// A matching pixel keeps its colour and only loses its alpha. The i + 3 bound skips a trailing
// partial pixel.
void KPictureDecoder::applyColorKey(KDecodedPicture& picture, const KColorKey& key) {
    if (!key.on)
        return;
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        unsigned char* p = picture.pixels.data() + i;
        if (p[0] == key.r && p[1] == key.g && p[2] == key.b)
            p[3] = 0;
    }
}

// Here a matching pixel is zeroed whole, colour included. Bytes are compared in memory order, byte
// 0 against r.
void KPictureDecoder::applyColorKey(uint32_t* pixels, size_t count, const KColorKey& key) {
    if (!key.on || !pixels)
        return;
    for (size_t i = 0; i < count; ++i) {
        auto* p = reinterpret_cast<unsigned char*>(pixels + i);
        if (p[0] == key.r && p[1] == key.g && p[2] == key.b)
            pixels[i] = 0;
    }
}
