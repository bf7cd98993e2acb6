/*
 * Builds sound files in memory for tests: 16-bit samples as constant or sine waves, WAVE files
 * assembled from RIFF chunks written little-endian, and Ogg Vorbis files encoded through
 * libvorbis. Samples are interleaved, one value per channel per frame. riffChunk can write a size
 * that differs from its body, so tests can make chunks whose headers disagree with their contents;
 * waveFile strings together a format chunk and a data chunk whose sizes come from their bodies.
 */
#include "SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <stdexcept>

namespace {
void putLe32(std::string& out, uint32_t v) {
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; i++)
        out += char((v >> (8 * i)) & 0xff);
}

void putLe16(std::string& out, uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}
} // namespace

std::string pcm16Bytes(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples)
        putLe16(out, uint16_t(s));
    return out;
}

std::vector<int16_t> constantSamples(size_t frames, int channels, int16_t value) {
    return std::vector<int16_t>(frames * size_t(channels), value);
}

std::vector<int16_t> sineSamples(size_t frames, int channels, long rate, double frequency,
                                 double amplitude) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; i++) {
        // Every channel of a frame gets the same value; at rate 44100 and frequency 441 the wave
        // repeats every 100 frames.
        auto v = int16_t(
            std::lround(amplitude * std::sin(2 * M_PI * frequency * double(i) / double(rate))));
        for (int c = 0; c < channels; c++)
            out.push_back(v);
    }
    return out;
}

std::string riffChunk(const char* id, const std::string& body, int64_t declaredSize) {
    std::string out(id, 4);
    // A declaredSize of 0 or more is written as is, with no padding byte; a negative one takes the
    // body's size and pads an odd body to an even length, as RIFF chunks keep.
    putLe32(out, uint32_t(declaredSize >= 0 ? uint64_t(declaredSize) : body.size()));
    out += body;
    if (body.size() % 2 && declaredSize < 0)
        out += '\0';
    return out;
}

std::string waveFormatBody(int channels, long rate, int bits) {
    std::string out;
    // Format 1 is integer PCM; for 2 channels at 44100 Hz and 16 bits the byte rate is 176400 and
    // each frame takes 4 bytes.
    putLe16(out, 1);
    putLe16(out, uint16_t(channels));
    putLe32(out, uint32_t(rate));
    putLe32(out, uint32_t(rate * channels * bits / 8));
    putLe16(out, uint16_t(channels * bits / 8));
    putLe16(out, uint16_t(bits));
    return out;
}

std::string riffWave(const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts the WAVE tag and every chunk after it, but not the first eight bytes.
    putLe32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

std::string waveFile(int channels, long rate, int bits, const std::string& pcm) {
    return riffWave(riffChunk("fmt ", waveFormatBody(channels, rate, bits)) +
                    riffChunk("data", pcm));
}

std::string oggVorbisFile(const std::vector<int16_t>& samples, int channels, long rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Variable bit rate at quality 0.4; a rate or channel count the encoder refuses throws before
    // anything else is set up.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    std::string out;
    ogg_page page;
    // Flushing forces the three header packets onto pages of their own before any audio page.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // With no samples, the first pass of the loop writes 0 frames and so ends the stream at once.
    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        if (done < frames) {
            // Audio goes in up to 1024 frames at a time, scaled so -32768 becomes -1.0; once all
            // frames are in, writing 0 frames marks the end of the stream, and that last pass
            // still drains every block it releases.
            size_t n = std::min<size_t>(1024, frames - done);
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; i++)
                for (int c = 0; c < channels; c++)
                    buffer[c][i] =
                        float(samples[(done + i) * size_t(channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
            ended = true;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage(out, page);
            }
        }
    }
    // pageout inside the loop hands over only full pages, so this flush writes the last, partial
    // one.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // The states are cleared in the reverse order of their set-up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
