/*
 * Decodes Ogg Vorbis to 16-bit PCM by handing libvorbisfile four thunks that pass its requests on
 * to the caller's callbacks. The State object is the library's data source, and the thunks find
 * the real source and callbacks in it. open must succeed before read, pcmTotal or seekToStart can
 * do anything, and clear or the destructor ends the stream.
 */
#include "platform/audio/ogg_vorbis_decoder.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

namespace plat {

struct OggVorbisDecoder::State {
    OggVorbis_File file{};
    bool open = false;
    void* source = nullptr;
    OggCallbacks callbacks;
    int channels = 0;
    uint32_t rate = 0;
};

namespace {

using State = OggVorbisDecoder::State;

size_t ReadThunk(void* target, size_t size, size_t count, void* state) {
    auto* st = static_cast<State*>(state);
    return st->callbacks.read ? st->callbacks.read(target, size, count, st->source) : 0;
}

int SeekThunk(void* state, ogg_int64_t offset, int whence) {
    auto* st = static_cast<State*>(state);
    // With -1 the library treats the source as one that can't seek, so missing seek support
    // doesn't prevent opening.
    return st->callbacks.seek ? st->callbacks.seek(st->source, offset, whence) : -1;
}

int CloseThunk(void* state) {
    auto* st = static_cast<State*>(state);
    return st->callbacks.close ? st->callbacks.close(st->source) : 0;
}

long TellThunk(void* state) {
    auto* st = static_cast<State*>(state);
    return st->callbacks.tell ? static_cast<long>(st->callbacks.tell(st->source)) : -1;
}

}  // namespace

OggVorbisDecoder::OggVorbisDecoder() : state_(std::make_unique<State>()) {}

OggVorbisDecoder::~OggVorbisDecoder() {
    clear();
}

bool OggVorbisDecoder::open(void* source, const OggCallbacks& callbacks) {
    // Comes before the new source is stored, because closing the old stream calls the old close
    // callback on the old source.
    clear();
    state_->source = source;
    state_->callbacks = callbacks;
    const ov_callbacks cb = {ReadThunk, SeekThunk, CloseThunk, TellThunk};
    // On this failure the library doesn't call close, so the source is still the caller's to
    // release.
    if (ov_open_callbacks(state_.get(), &state_->file, nullptr, 0, cb) != 0) return false;
    state_->open = true;
    const vorbis_info* info = ov_info(&state_->file, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        clear();
        return false;
    }
    state_->channels = info->channels;
    state_->rate = static_cast<uint32_t>(info->rate);
    return true;
}

void OggVorbisDecoder::clear() {
    // The open flag makes repeated calls harmless: close runs once per opened stream.
    if (state_->open) ov_clear(&state_->file);
    state_->open = false;
    state_->channels = 0;
    state_->rate = 0;
}

bool OggVorbisDecoder::isOpen() const {
    return state_->open;
}
int OggVorbisDecoder::channels() const {
    return state_->channels;
}
uint32_t OggVorbisDecoder::rate() const {
    return state_->rate;
}

int64_t OggVorbisDecoder::pcmTotal() {
    if (!state_->open) return -1;
    const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
    return total < 0 ? -1 : static_cast<int64_t>(total);
}

int32_t OggVorbisDecoder::read(void* target, int32_t size) {
    // A size of 0 or less gives the same result as the end of the stream.
    if (!state_->open || size <= 0) return kOggEnd;
    int link = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may deliver
    // fewer bytes than size before the end, so filling a buffer takes a loop.
    const long got = ov_read(&state_->file, static_cast<char*>(target), size, 0, 2, 1, &link);
    if (got == OV_HOLE) return kOggHole;
    if (got == OV_EBADLINK) return kOggBadLink;
    if (got < 0) return kOggError;
    if (got > 0) {
        // A chained stream whose later link changes the format would be played wrongly.
        const vorbis_info* info = ov_info(&state_->file, link);
        if (!info || info->channels != state_->channels || static_cast<uint32_t>(info->rate) != state_->rate)
            return kOggError;
    }
    return static_cast<int32_t>(got);
}

bool OggVorbisDecoder::seekToStart() {
    if (!state_->open) return false;
    // Fails when the source can't seek.
    return ov_pcm_seek(&state_->file, 0) == 0;
}

}  // namespace plat
