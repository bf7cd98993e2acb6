/*
 * Decodes sound files: a RIFF WAV file's PCM is found in place, an Ogg Vorbis file is decoded
 * whole to 16-bit PCM, or kept as a KOggStream that decodes on demand. A KOggStream owns a copy of
 * the file and a read position, which its four static callbacks share as libvorbisfile's data
 * source. readSample and readStream read the file through KResource under a size cap and report
 * either a read problem or a flag for a file that was read but is not playable. loadSample and
 * loadStream first take a job that a load pool ran ahead under a "sample:" or "stream:" key, and
 * otherwise read directly.
 */
#include "KSoundDecoder.h"

#include "KLoadPool.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Bytes 0x44 then 0xAC give 0xAC44: the first byte is the low one, as RIFF stores its fields.
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Bytes decoded per call.
constexpr int kScratchBytes = 4096;
} // namespace

bool KOggStream::open(std::vector<unsigned char> bytes) {
    close();
    bytes_ = std::move(bytes);
    return reopen();
}

// Resets the position to 0 before opening, because the callbacks read from position_ and the
// decoder parses the headers from the start of the copy.
bool KOggStream::reopen() {
    if (open_) {
        ov_clear(&file_);
        open_ = false;
    }
    position_ = 0;
    ov_callbacks callbacks = {ogg_Read, ogg_Seek, ogg_Close, ogg_Tell};
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0)
        return false; // the decoder has released what it made
    open_ = true;
    vorbis_info* info = ov_info(&file_, -1);
    if (!info) {
        close();
        return false;
    }
    channels_ = info->channels;
    rate_ = info->rate;
    return true;
}

// A count of samples per channel times channels times 2 bytes, matching read's 16-bit output: 1000
// stereo samples give 4000 bytes. -1 when closed or when the decoder cannot tell the length.
long long KOggStream::pcmBytes() {
    if (!open_)
        return -1;
    const ogg_int64_t samples = ov_pcm_total(&file_, -1);
    return samples < 0 ? -1 : (long long)samples * channels_ * 2;
}

void KOggStream::close() {
    if (open_)
        ov_clear(&file_);
    open_ = false;
    channels_ = 0;
    rate_ = 0;
}

void KOggStream::rewind() {
    if (open_)
        ov_time_seek(&file_, 0.0);
}

// Asks ov_read for little-endian (0), 16-bit (2), signed (1) samples; the result is bytes written,
// 0 at the end, negative on a decoding error.
long KOggStream::read(unsigned char* dest, int size) {
    if (!open_)
        return -1;
    int section = 0;
    return ov_read(&file_, reinterpret_cast<char*>(dest), size, 0, 2, 1, &section);
}

size_t KOggStream::ogg_Read(void* dest, size_t size, size_t count, void* source) {
    auto* s = static_cast<KOggStream*>(source);
    if (s->position_ >= s->bytes_.size())
        return 0;
    // The decoder reads with an element size of 1: the result counts bytes.
    size_t n = std::min(size * count, s->bytes_.size() - s->position_);
    memcpy(dest, s->bytes_.data() + s->position_, n);
    s->position_ += n;
    return n;
}

// Every seek reports success; the position is clamped instead. With 100 bytes, position 90 and
// SEEK_CUR +50, the sum 140 is stored as 100, so the next read returns 0.
int KOggStream::ogg_Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<KOggStream*>(source);
    const ogg_int64_t size = ogg_int64_t(s->bytes_.size());
    ogg_int64_t position = ogg_int64_t(s->position_);
    // Offsets come from the decoder's reading of the file: keep the sums in range.
    offset = std::clamp<ogg_int64_t>(offset, -size, size);
    if (whence == SEEK_SET)
        position = offset;
    else if (whence == SEEK_CUR)
        position += offset;
    else if (whence == SEEK_END)
        position = size + offset;
    s->position_ = size_t(std::clamp<ogg_int64_t>(position, 0, size));
    return 0;
}

int KOggStream::ogg_Close(void*) {
    // The copy belongs to the stream.
    return -1;
}

long KOggStream::ogg_Tell(void* source) {
    return long(static_cast<KOggStream*>(source)->position_);
}

// After the 12-byte RIFF header, each chunk is an 8-byte id and size, then a body padded to an
// even length. pcm points into data, not into a copy, so data must outlive its use.
bool KSoundDecoder::readWave(const unsigned char* data, size_t size, KWaveFormat& format,
                             const unsigned char*& pcm, size_t& pcmBytes) {
    pcm = nullptr;
    pcmBytes = 0;
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    size_t pos = 12;
    // Stops once both the format and the data chunk are found; chunks other than "fmt " and "data"
    // are skipped.
    while (pos + 8 <= size && !(haveFormat && pcm)) {
        const unsigned char* chunk = data + pos;
        const size_t chunkSize = le32(chunk + 4);
        const size_t left = size - pos - 8;
        if (!haveFormat && memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || chunkSize > left)
                return false;
            const unsigned char* f = chunk + 8;
            format.formatTag = le16(f);
            format.channels = le16(f + 2);
            format.samplesPerSec = le32(f + 4);
            format.avgBytesPerSec = le32(f + 8);
            format.blockAlign = le16(f + 12);
            format.bitsPerSample = le16(f + 14);
            haveFormat = true;
        } else if (!pcm && memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            // A data chunk that claims 1000 bytes with 200 left in the file yields 200 bytes.
            pcmBytes = std::min(chunkSize, left);
        }
        // Also keeps pos from running past size when a chunk's stated size is larger than the
        // file.
        if (chunkSize >= left)
            break; // this chunk runs to the end of the file
        // The pad byte: a 7-byte chunk moves pos by 8 + 7 + 1 = 16.
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    return haveFormat && pcm && pcmBytes > 0;
}

// formatTag is not checked here; only channels, bit depth and the kMinRate..kMaxRate range decide.
bool KSoundDecoder::isPlayable(const KWaveFormat& format) {
    return (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSec >= kMinRate && format.samplesPerSec <= kMaxRate;
}

// 2 channels at 44100 give blockAlign 4 and avgBytesPerSec 176400.
KWaveFormat KSoundDecoder::pcm16(int channels, long rate) {
    KWaveFormat format;
    format.channels = uint16_t(channels);
    format.samplesPerSec = uint32_t(rate);
    format.avgBytesPerSec = uint32_t(rate) * uint32_t(channels) * 2;
    format.blockAlign = uint16_t(channels * 2);
    format.bitsPerSample = 16;
    return format;
}

bool KSoundDecoder::decodeVorbis(const unsigned char* data, size_t size, KWaveFormat& format,
                                 std::vector<unsigned char>& pcm) {
    return decodeVorbis(std::vector<unsigned char>(data, data + size), format, pcm);
}

// Rejects any channel count or rate that isPlayable would refuse before decoding anything, then
// decodes until read returns 0 or a negative value.
bool KSoundDecoder::decodeVorbis(std::vector<unsigned char> file, KWaveFormat& format,
                                 std::vector<unsigned char>& pcm) {
    pcm.clear();
    KOggStream stream;
    if (!stream.open(std::move(file)))
        return false;
    if (stream.channels() < 1 || stream.channels() > 2 || stream.rate() < long(kMinRate) ||
        stream.rate() > long(kMaxRate))
        return false;
    // The header's length sizes the buffer once; a damaged one only costs growing it.
    const long long stated = stream.pcmBytes();
    // The stated length is trusted only within the sample cap, so a damaged header cannot make one
    // huge reservation.
    if (stated > 0 && uint64_t(stated) <= KReadCaps::kSampleBytes)
        pcm.reserve(size_t(stated));
    unsigned char scratch[kScratchBytes];
    for (long n; (n = stream.read(scratch, kScratchBytes)) > 0;) {
        // A sample that decodes to more than kSampleBytes fails as a whole; pcm is left empty.
        if (pcm.size() + size_t(n) > KReadCaps::kSampleBytes) {
            pcm.clear();
            return false;
        }
        pcm.insert(pcm.end(), scratch, scratch + n);
    }
    if (pcm.empty())
        return false;
    format = pcm16(stream.channels(), stream.rate());
    return true;
}

namespace {

// A sample or a stream read on a load pool's worker.
class KSoundJob : public KLoadJob {
public:
    // run stores the decoder result in public fields, which the loader takes after the pool hands
    // the job back.
    KSoundJob(std::string path, bool stream) : _path(std::move(path)), _stream(stream) {}
    void run() override {
        result = _stream ? KSoundDecoder::readStream(_path.c_str(), ogg)
                         : KSoundDecoder::readSample(_path.c_str(), format, pcm);
    }
    size_t bytes() const override { return pcm.capacity(); }

    // Starts as Unreadable, so a job whose run never stored a result reports a failed read.
    KSoundRead result{KReadProblem::Unreadable};
    KWaveFormat format;
    std::vector<unsigned char> pcm;
    std::unique_ptr<KOggStream> ogg;

private:
    std::string _path;
    bool _stream;
};

std::string poolKey(const std::string& path, bool stream) {
    return (stream ? "stream:" : "sample:") + path;
}

// The job the pool read ahead for path; null when there is none.
std::unique_ptr<KSoundJob> takeJob(const char* path, bool stream) {
    KLoadPool* pool = KLoadPool::current();
    if (!pool || !path)
        return nullptr;
    std::unique_ptr<KLoadJob> job = pool->take(poolKey(path, stream));
    if (!dynamic_cast<KSoundJob*>(job.get()))
        return nullptr;
    return std::unique_ptr<KSoundJob>(static_cast<KSoundJob*>(job.release()));
}

} // namespace

// The extension of path alone picks the decoder: ".ogg" decodes Vorbis, anything else is parsed as
// WAV. {None, true} means the file was read but cannot be played.
KSoundRead KSoundDecoder::readSample(const char* path, KWaveFormat& format,
                                     std::vector<unsigned char>& pcm) {
    pcm.clear();
    std::vector<unsigned char> file;
    if (!path)
        return {KReadProblem::Missing};
    if (const KReadProblem problem = KResource::readFile(path, file, KReadCaps::kSoundFileBytes);
        problem != KReadProblem::None)
        return {problem};
    if (KMiscTools::hasExtension(path, ".ogg"))
        return {KReadProblem::None, !decodeVorbis(std::move(file), format, pcm)};
    const unsigned char* data = nullptr;
    size_t bytes = 0;
    if (!readWave(file.data(), file.size(), format, data, bytes) || !isPlayable(format))
        return {KReadProblem::None, true};
    // The PCM moves to the front of the file's own buffer.
    memmove(file.data(), data, bytes);
    file.resize(bytes);
    pcm = std::move(file);
    return {};
}

// Builds a 16-bit format from the stream's channels and rate only to reuse isPlayable's limits.
std::unique_ptr<KOggStream> KSoundDecoder::openStream(std::vector<unsigned char> bytes) {
    auto ogg = std::make_unique<KOggStream>();
    if (!ogg->open(std::move(bytes)) || !isPlayable(pcm16(ogg->channels(), ogg->rate())))
        return nullptr;
    return ogg;
}

KSoundRead KSoundDecoder::readStream(const char* path, std::unique_ptr<KOggStream>& out) {
    out.reset();
    std::vector<unsigned char> file;
    if (!path)
        return {KReadProblem::Missing};
    if (const KReadProblem problem = KResource::readFile(path, file, KReadCaps::kMusicBytes);
        problem != KReadProblem::None)
        return {problem};
    // A file that opens but is not playable leaves out null and sets the unplayable flag.
    out = openStream(std::move(file));
    return {KReadProblem::None, !out};
}

// The job runs later on the pool's worker; the key lets loadSample find it by the same path.
void KSoundDecoder::prefetchSample(const std::string& path, int group) {
    if (KLoadPool* pool = KLoadPool::current())
        pool->add(poolKey(path, false), group, std::make_unique<KSoundJob>(path, false));
}

void KSoundDecoder::prefetchStream(const std::string& path, int group) {
    if (KLoadPool* pool = KLoadPool::current())
        pool->add(poolKey(path, true), group, std::make_unique<KSoundJob>(path, true));
}

KSoundRead KSoundDecoder::loadSample(const char* path, KWaveFormat& format,
                                     std::vector<unsigned char>& pcm) {
    // A pool job's result, format and PCM are returned as they are, with no second read; the job
    // is taken only once.
    if (std::unique_ptr<KSoundJob> job = takeJob(path, false)) {
        format = job->format;
        pcm = std::move(job->pcm);
        return job->result;
    }
    return readSample(path, format, pcm);
}

KSoundRead KSoundDecoder::loadStream(const char* path, std::unique_ptr<KOggStream>& out) {
    if (std::unique_ptr<KSoundJob> job = takeJob(path, true)) {
        out = std::move(job->ogg);
        return job->result;
    }
    return readStream(path, out);
}
