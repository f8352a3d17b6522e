/*
 * Turns interleaved 16-bit samples into a complete Ogg Vorbis stream held in a vector. Samples go
 * as floats into the Vorbis analysis state, come back as blocks, pass through the bitrate stage as
 * packets, and are packed by the Ogg stream into pages that AppendPage copies out. Three header
 * packets come first, and a write of zero samples ends the stream. The library state is local to
 * the call and cleared before a successful return.
 */
#include "platform/audio/ogg_vorbis_encoder.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

namespace plat {
namespace {

constexpr int kSerialNumber = 0x51525653;
constexpr size_t kChunkFrames = 1024;

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, uint32_t rate,
                                     float quality) {
    std::vector<uint8_t> out;
    if (channels < 1 || channels > 2 || rate == 0 || (frames && !samples)) return out;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerialNumber);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing the headers before any audio packet goes in makes the audio start on a fresh page,
    // as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452, then a round with n == 0 marks the end; with no
        // frames that round is the first.
        const size_t n = frames - done < kChunkFrames ? frames - done : kChunkFrames;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = static_cast<float>(samples[(done + i) * channels + c]) / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, out);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The zero round is the last even if no page marked as end of stream came out above; the
        // flush below writes what is left.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace plat
