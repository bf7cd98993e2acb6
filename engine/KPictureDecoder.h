#pragma once
// Picture files decoded into plain RGBA pixels: PNG (libpng), JPEG (libjpeg) and TGA (true
// colour of 15, 16, 24 or 32 bits, greyscale of 8 or 16, colour-mapped with 8- or 16-bit
// indices; raw or run-length, any origin). Every decoder refuses truncated files and sizes
// beyond kMaxSide or kMaxPixels before it allocates. The particle kit reads the PNG, JPEG and
// TGA pictures embedded in particle files here too.

#include "KGraphic.h"
#include "KPixelMemory.h"
#include "KResource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An allocator whose elements start uninitialised when made without a value: a buffer that a
// decoder writes whole is not zeroed first. Its memory is pixel memory (KPixelMemory).
template <typename T> struct KUninitialised : std::allocator<T> {
    template <typename U> struct rebind { using other = KUninitialised<U>; };
    KUninitialised() = default;
    template <typename U> KUninitialised(const KUninitialised<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(KPixelMemory::allocate(n * sizeof(T))); }
    void deallocate(T* at, size_t n) { KPixelMemory::release(at, n * sizeof(T)); }
    template <typename U> void construct(U* at) { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// Picture pixels: resize leaves new bytes as they are (assign and insert still set them).
using KPixelBuffer = std::vector<unsigned char, KUninitialised<unsigned char>>;

// width x height pixels of four bytes red, green, blue, alpha; rows from the top.
struct KDecodedPicture {
    int width = 0;
    int height = 0;
    KPixelBuffer pixels;
    // Transparent pixels already carry the colour of an opaque neighbour (fillTransparent).
    bool filled = false;
};

// How reading and decoding a picture file ended: the file's problem when it could not be read
// (KResource), or damaged when it held no picture the decoders accept.
struct KPictureRead {
    KReadProblem problem = KReadProblem::None;
    bool damaged = false;
    bool ok() const { return problem == KReadProblem::None && !damaged; }
};

class KPictureDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr long kMaxPixels = 4096L * 4096L;

    // Reads the file through the file reader (archives and the case-insensitive fallback
    // included) and decodes it; the colour key makes matching pixels transparent. A missing or
    // damaged file is logged once. A picture read ahead by the load pool (KLoadPool) is taken
    // from it instead: when acceptFilled is false, or the key is on, one whose transparent
    // pixels were filled is dropped and the file read here. With fileBytes, the bytes the
    // picture was decoded from go there (decode gives the same picture from them again).
    static bool loadFile(const char* path, const KColorKey& key, KDecodedPicture& out,
                         bool acceptFilled = false,
                         std::vector<unsigned char>* fileBytes = nullptr);
    // The reading and decoding of loadFile without the pool, the key or the log: safe on any
    // thread. With fileBytes, the file's bytes go there.
    static KPictureRead readFile(const char* path, KDecodedPicture& out,
                                 std::vector<unsigned char>* fileBytes = nullptr);
    // The one log line of loadFile for a picture that was not read (main thread).
    static void logFailure(const char* path, KPictureRead result);
    // Reads and decodes a file on a load pool's worker and fills its transparent pixels, for
    // loadFile to take by its path. forTexture false: for a load that makes its texture only
    // when drawn (KGraphic::setTextureOnDemand): the file's bytes are kept with the picture.
    static void prefetch(const std::string& path, int group, bool forTexture = true);
    // The first picture the load pool has finished, in the order they were asked for, without
    // waiting; false when none is ready.
    struct Ready {
        std::string path;
        KPictureRead result;
        KDecodedPicture picture; // filled
        bool forTexture = true;
        std::vector<unsigned char> fileBytes; // for a picture read with forTexture false
    };
    static bool takeReady(Ready& out);

    // Gives every transparent pixel the colour of its first opaque neighbour (below, above,
    // above left, above right, below left, below right, left, right), alpha kept at 0, so that
    // filtering at the edge of a transparent area draws no dark fringe; one without an opaque
    // neighbour keeps its colour. Sets filled.
    static void fillTransparent(KDecodedPicture& picture);
    // The colour (red, green, blue) that fillTransparent gives the pixel at (x, y) of a
    // picture; null when it keeps its own.
    static const unsigned char* opaqueNeighbour(const KDecodedPicture& picture, long x, long y);

    // The decoder a file's own name asks for by its extension, in any letter case (the names
    // of the folders above it never count): ".jpg" JPEG, ".tga" TGA, ".png" PNG; Unknown for
    // any other.
    enum class Format { Unknown, JPEG, TGA, PNG };
    static Format formatByName(const std::string& path);
    // Chooses the decoder by formatByName of path; a name that asks for none is recognised by
    // the first bytes.
    static bool decode(const unsigned char* data, size_t size, const std::string& path,
                       KDecodedPicture& out);
    static bool decodePNG(const unsigned char* data, size_t size, KDecodedPicture& out);
    static bool decodeJPEG(const unsigned char* data, size_t size, KDecodedPicture& out);
    static bool decodeTGA(const unsigned char* data, size_t size, KDecodedPicture& out);

    // Pixels whose red, green and blue equal the key's get alpha 0.
    static void applyColorKey(KDecodedPicture& picture, const KColorKey& key);
    // Array values whose red, green and blue bytes equal the key's become 0.
    static void applyColorKey(uint32_t* pixels, size_t count, const KColorKey& key);

    // A size every decoder accepts: both sides from 1 to kMaxSide, at most kMaxPixels.
    static bool sizeAllowed(long width, long height);
    // Sets out to width x height pixels of undefined value, for a decoder that writes every one;
    // false (out empty) when memory is short.
    static bool allocate(KDecodedPicture& out, long width, long height);
};
