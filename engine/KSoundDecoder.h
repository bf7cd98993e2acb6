#pragma once
// Sound file decoding: the RIFF WAV reader and Ogg Vorbis (vorbisfile) over bytes in memory.

#include "KResource.h"

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The PCM format record, laid out like a WAV "fmt " chunk.
struct KWaveFormat {
    uint16_t formatTag = 1; // 1: PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// An Ogg Vorbis decoder reading its own in-memory copy of a file.
class KOggStream {
public:
    KOggStream() = default;
    ~KOggStream() { close(); }
    KOggStream(const KOggStream&) = delete;
    KOggStream& operator=(const KOggStream&) = delete;

    // Takes the file's bytes and opens the decoder on them; false when they hold no stream.
    bool open(std::vector<unsigned char> bytes);
    // Opens the decoder again on the same bytes, at the start.
    bool reopen();
    void close();
    bool isOpen() const { return open_; }

    int channels() const { return channels_; }
    long rate() const { return rate_; }
    // The bytes of 16-bit PCM the whole stream decodes to, as its header states; -1 when it
    // does not say.
    long long pcmBytes();
    // Back to time 0.
    void rewind();
    // Decodes up to size bytes of signed 16-bit little-endian PCM into dest: the bytes
    // written, 0 at the end of the stream, negative on a decoding error.
    long read(unsigned char* dest, int size);

private:
    // The decoder's input callbacks over the copy.
    static size_t ogg_Read(void* dest, size_t size, size_t count, void* source);
    static int ogg_Seek(void* source, ogg_int64_t offset, int whence);
    static int ogg_Close(void* source);
    static long ogg_Tell(void* source);

    std::vector<unsigned char> bytes_;
    size_t position_ = 0;
    OggVorbis_File file_{};
    bool open_ = false;
    int channels_ = 0;
    long rate_ = 0;
};

// How reading and decoding a sound file ended: the file's problem when it could not be read
// (KResource), or unplayable when it held no sound the mixer plays.
struct KSoundRead {
    KReadProblem problem = KReadProblem::None;
    bool unplayable = false;
    bool ok() const { return problem == KReadProblem::None && !unplayable; }
};

class KSoundDecoder {
public:
    // Reads a RIFF WAV file: walks its chunks for a complete "fmt " chunk and the first
    // "data" chunk, whose size is cut to the bytes present. pcm points into data.
    // False without either chunk or with no PCM bytes.
    static bool readWave(const unsigned char* data, size_t size, KWaveFormat& format,
                         const unsigned char*& pcm, size_t& pcmBytes);

    // Decodes a whole Ogg Vorbis file of one or two channels into 16-bit PCM, in one pass.
    // False when nothing decodes, the channel count is not 1 or 2, the rate is outside
    // kMinRate to kMaxRate, or the sound is longer than KReadCaps::kSampleBytes.
    static bool decodeVorbis(const unsigned char* data, size_t size, KWaveFormat& format,
                             std::vector<unsigned char>& pcm);
    static bool decodeVorbis(std::vector<unsigned char> file, KWaveFormat& format,
                             std::vector<unsigned char>& pcm);

    // A whole sample read (at most KReadCaps::kSoundFileBytes) and decoded: Ogg Vorbis when the
    // file's own name ends in ".ogg" (in any letter case; the folders above it never count),
    // else RIFF WAV. No pool, no log: safe on any thread.
    static KSoundRead readSample(const char* path, KWaveFormat& format,
                                 std::vector<unsigned char>& pcm);
    // A stream's file read whole (at most KReadCaps::kMusicBytes) and its decoder opened on it,
    // at the start.
    static KSoundRead readStream(const char* path, std::unique_ptr<KOggStream>& out);
    // The decoder opened on a stream's bytes; null when they hold no stream the mixer can play.
    static std::unique_ptr<KOggStream> openStream(std::vector<unsigned char> bytes);

    // Reads a sample or a stream ahead on a load pool's worker (KLoadPool), for the two below.
    static void prefetchSample(const std::string& path, int group);
    static void prefetchStream(const std::string& path, int group);
    // readSample and readStream, taken from the pool when it read the path ahead (main
    // thread).
    static KSoundRead loadSample(const char* path, KWaveFormat& format,
                                 std::vector<unsigned char>& pcm);
    static KSoundRead loadStream(const char* path, std::unique_ptr<KOggStream>& out);

    // The sample rates a sound may have: a header outside them is damaged (a rate of two
    // billion would keep the mixer busy for nothing).
    static constexpr uint32_t kMinRate = 1000;
    static constexpr uint32_t kMaxRate = 192000;

    // The format a sound channel can play: 1 or 2 channels of 8 or 16 bits at a rate from
    // kMinRate to kMaxRate.
    static bool isPlayable(const KWaveFormat& format);
    // A 16-bit PCM format record for channels at rate.
    static KWaveFormat pcm16(int channels, long rate);
};
