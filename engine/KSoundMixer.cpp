/*
 * Mixes every live sound channel into the device's interleaved 16-bit stereo stream. Each channel
 * links itself into a global list when built and unlinks when destroyed. render walks that list
 * for each chunk of at most 1024 frames, sums into a 32-bit accumulator, then clips. A channel
 * advances through its buffer by a 16.16 step worked out from the buffer's rate, its speed
 * multiplier and kRate. When a buffer ends, its queued callback runs inside the mix and may start
 * the next buffer.
 */
#include "KSoundMixer.h"

#include "KPlatformCurrent.h"

#include <algorithm>
#include <cstring>

namespace {
// Plain pointers only: channels owned by objects of static lifetime leave the mixer after
// main has returned, so nothing here may have a destructor.
KSoundChannel* gFirstChannel = nullptr;
KPlatform* gDevice = nullptr; // the platform whose device is open

// Frames mixed per pass of the accumulator.
constexpr int kChunk = 1024;
// The fastest playback speed, 256 times the buffer's rate; keeps the step arithmetic in range.
constexpr uint32_t kMaxRateMultiplier = 256u << 16;
} // namespace

// The new channel goes at the head of the list, so render mixes the newest channel first.
KSoundChannel::KSoundChannel(Callback callback) : callback_(callback) {
    next_ = gFirstChannel;
    if (gFirstChannel)
        gFirstChannel->previous_ = this;
    gFirstChannel = this;
}

// A null previous_ marks the head, so the head pointer moves on to next_.
KSoundChannel::~KSoundChannel() {
    if (previous_)
        previous_->next_ = next_;
    else
        gFirstChannel = next_;
    if (next_)
        next_->previous_ = previous_;
}

void KSoundChannel::play(const KSoundBuffer& buffer) {
    buffer_ = buffer;
    // Stereo 16-bit gives 2 * 2 = 4 bytes a frame; the max with 1 keeps a zero channel count from
    // dividing by zero.
    size_t frameBytes = size_t(std::max(buffer.channels, 1)) * (buffer.bits == 8 ? 1 : 2);
    bufferFrames_ = buffer.data ? buffer.bytes / frameBytes : 0;
    position_ = 0;
    updateStep();
}

void KSoundChannel::queueCallback(void* param) {
    callbackParam_ = param;
    callbackQueued_ = true;
}

void KSoundChannel::quiet() {
    bufferFrames_ = 0;
    callbackQueued_ = false;
    paused_ = false;
}

void KSoundChannel::setVolume(int left, int right) {
    left_ = std::clamp(left, 0, 255);
    right_ = std::clamp(right, 0, 255);
}

void KSoundChannel::pause() {
    paused_ = true;
}

void KSoundChannel::resume() {
    paused_ = false;
}

void KSoundChannel::setRateMultiplier(uint32_t multiplier) {
    rateMultiplier_ = std::min(multiplier, kMaxRateMultiplier);
    updateStep();
}

void KSoundChannel::updateStep() {
    // For example, a 22050 Hz buffer at 65536 gives 22050 * 65536 / 44100 = 32768, half a source
    // frame per output frame.
    step_ = uint64_t(buffer_.rate) * rateMultiplier_ / uint64_t(KSoundMixer::kRate);
}

void KSoundChannel::mixInto(int32_t* accumulator, int frames) {
    int done = 0;
    // A callback that starts nothing playable runs once; the next one waits for the next pass.
    bool calledBack = false;
    while (done < frames) {
        if (bufferFrames_ == 0) {
            // Without this check, a callback that leaves the channel idle would be called again
            // and again in the same pass.
            if (!callbackQueued_ || calledBack)
                return;
            callbackQueued_ = false;
            calledBack = true;
            callback_(this, callbackParam_);
            continue;
        }
        // A paused channel keeps its position and adds nothing for the rest of the pass.
        if (paused_)
            return;
        done += mixBuffer(accumulator + 2 * done, frames - done);
        calledBack = false;
    }
}

int KSoundChannel::mixBuffer(int32_t* accumulator, int frames) {
    const unsigned char* data = buffer_.data;
    const bool stereo = buffer_.channels == 2;
    const bool eightBit = buffer_.bits == 8;
    int n = 0;
    for (; n < frames; n++) {
        size_t index = size_t(position_ >> 16);
        if (index >= bufferFrames_)
            break;
        int l, r;
        if (eightBit) {
            const unsigned char* p = data + index * (stereo ? 2 : 1);
            // Unsigned 8-bit samples are centred on 128 and scaled to 16 bits, so byte 255 becomes
            // 127 * 256 = 32512.
            l = (int(p[0]) - 128) * 256;
            r = stereo ? (int(p[1]) - 128) * 256 : l;
        } else {
            const unsigned char* p = data + index * (stereo ? 4 : 2);
            l = int16_t(uint16_t(p[0] | (p[1] << 8)));
            r = stereo ? int16_t(uint16_t(p[2] | (p[3] << 8))) : l;
        }
        accumulator[2 * n] += l * left_ / 255;
        accumulator[2 * n + 1] += r * right_ / 255;
        position_ += step_;
    }
    // Marking the channel idle lets the next mixInto run its queued callback.
    if (size_t(position_ >> 16) >= bufferFrames_)
        bufferFrames_ = 0; // played out
    return n;
}

void KSoundMixer::openDevice() {
    if (gDevice)
        return;
    KPlatform& platform = KPlatformCurrent::get();
    if (platform.openAudio(deviceCallback, nullptr))
        gDevice = &platform;
}

void KSoundMixer::closeDevice() {
    if (!gDevice)
        return;
    gDevice->closeAudio();
    gDevice = nullptr;
}

void KSoundMixer::lock() {
    if (gDevice)
        gDevice->lockAudio();
}

void KSoundMixer::unlock() {
    if (gDevice)
        gDevice->unlockAudio();
}

void KSoundMixer::deviceCallback(void*, unsigned char* stream, int bytes) {
    // Each frame takes 4 bytes: two 16-bit samples.
    render(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

void KSoundMixer::render(int16_t* out, int frames) {
    int32_t accumulator[2 * kChunk];
    while (frames > 0) {
        int n = std::min(frames, kChunk);
        memset(accumulator, 0, sizeof(int32_t) * 2 * size_t(n));
        for (KSoundChannel* c = gFirstChannel; c; c = c->next_)
            c->mixInto(accumulator, n);
        for (int i = 0; i < 2 * n; i++)
            out[i] = int16_t(std::clamp(accumulator[i], -32768, 32767));
        out += 2 * n;
        frames -= n;
    }
}
