/*
 * Encodes interleaved 16-bit samples as Ogg Vorbis. The three Vorbis header packets go onto pages
 * first; then the samples are fed to the analysis in chunks, each finished block passes through
 * the bitrate manager into the Ogg stream, and the remaining pages are flushed at the end. All
 * libvorbis and libogg state is local and is cleared before returning.
 */
#include "OggWriter.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace {

constexpr float quality = 0.3f; // about 64 kbit/s: plenty for test tones
constexpr size_t chunk = 1024;

// ogg_stream_pageout emits only full pages, while ogg_stream_flush forces out whatever is
// buffered; flush is used for the header page and the final page.
void appendPages(ogg_stream_state& stream, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

} // namespace

std::string encodeOgg(const std::vector<int16_t>& samples, int rate, int serial, int channels) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Checking channels first keeps a zero or negative width away from the frame division below.
    if (channels < 1 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    appendPages(stream, out, true); // the audio starts on a page of its own

    const size_t width = size_t(channels);
    // A trailing partial frame is dropped: 1001 stereo samples give 500 frames.
    const size_t frames = samples.size() / width;
    for (size_t pos = 0;;) {
        // pos grows only by n and n never exceeds frames - pos, so the subtraction never wraps;
        // once pos reaches frames, n is 0.
        size_t n = std::min(chunk, frames - pos);
        if (n > 0) {
            // The analysis buffer is planar, one float array per channel; int16 values divided by
            // 32768 fall in [-1, 1).
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; i++)
                for (size_t c = 0; c < width; c++)
                    buffer[c][i] = float(samples[(pos + i) * width + c]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n)); // 0 marks the end of the stream
        pos += n;
        // Drains every ready block before more input is fed, and the bitrate manager can hold
        // several packets, so both loops run until they are empty.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                appendPages(stream, out, false);
            }
        }
        // The loop breaks only after the zero-length write and the drain that follows it, so the
        // final blocks still reach the stream.
        if (n == 0)
            break;
    }
    appendPages(stream, out, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
