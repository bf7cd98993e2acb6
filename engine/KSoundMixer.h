#pragma once
// The engine's own mixer over the one audio device (44100 Hz, signed 16-bit stereo).
//
// A sound channel plays one PCM buffer at a time (8 or 16 bit, mono or stereo, any rate,
// nearest sample, no interpolation) at a level of 0 to 255 per side. When its buffer has
// played out, the callback queued on it runs inside the mixing and may start the next
// buffer at once, so double-buffered streams play without a gap.
//
// The mixing runs on the device's thread with the device locked. Everything the main thread
// does to channels, and to what their callbacks touch, happens under KSoundLock.

#include <cstddef>
#include <cstdint>

// A PCM buffer as a channel plays it; the bytes belong to the caller and must stay put
// while the channel plays them.
struct KSoundBuffer {
    const unsigned char* data = nullptr;
    size_t bytes = 0;
    int channels = 2; // 1 or 2, interleaved
    int bits = 16;    // 8 (unsigned) or 16 (signed little-endian)
    uint32_t rate = 44100;
};

class KSoundChannel {
public:
    // Runs inside the mixing once the buffer played before it has ended.
    using Callback = void (*)(KSoundChannel* channel, void* param);

    // The channel joins the mixer, silent, at full level on both sides.
    explicit KSoundChannel(Callback callback);
    ~KSoundChannel();
    KSoundChannel(const KSoundChannel&) = delete;
    KSoundChannel& operator=(const KSoundChannel&) = delete;

    // Starts the buffer now, replacing whatever the channel played.
    void play(const KSoundBuffer& buffer);
    // The callback runs with param once the current buffer has ended (at once when idle).
    void queueCallback(void* param);
    // Stops at once, drops the queued callback and resumes a paused channel.
    void quiet();
    // 0 to 255 per side; 255 plays the samples unchanged.
    void setVolume(int left, int right);
    void pause();
    void resume();
    // Playback speed as 16.16 fixed point (65536 = the buffer's own rate).
    void setRateMultiplier(uint32_t multiplier);

private:
    friend class KSoundMixer;
    // Adds frames of this channel into the stereo accumulator, running callbacks on the way.
    void mixInto(int32_t* accumulator, int frames);
    // Mixes from the current buffer until frames are done or the buffer ends; returns frames.
    int mixBuffer(int32_t* accumulator, int frames);
    void updateStep();

    Callback callback_;
    void* callbackParam_ = nullptr;
    bool callbackQueued_ = false;
    KSoundBuffer buffer_;
    size_t bufferFrames_ = 0; // 0: idle
    uint64_t position_ = 0;   // in frames of the buffer, 16.16 fixed point
    uint64_t step_ = 0;
    uint32_t rateMultiplier_ = 65536;
    int left_ = 255;
    int right_ = 255;
    bool paused_ = false;
    KSoundChannel* next_ = nullptr;
    KSoundChannel* previous_ = nullptr;
};

class KSoundMixer {
public:
    static constexpr int kRate = 44100;

    // Opens the device through the current platform unless it is open; without a device the
    // channels still take every command and nothing is heard.
    static void openDevice();
    static void closeDevice();
    static void lock();
    static void unlock();

    // Mixes frames stereo frames of every channel into out (interleaved, clipped to 16 bits).
    // The device calls it with the device locked; tests call it directly.
    static void render(int16_t* out, int frames);

private:
    friend class KSoundChannel;
    static void deviceCallback(void* user, unsigned char* stream, int bytes);
};

// Holds the device lock for a scope.
class KSoundLock {
public:
    KSoundLock() { KSoundMixer::lock(); }
    ~KSoundLock() { KSoundMixer::unlock(); }
    KSoundLock(const KSoundLock&) = delete;
    KSoundLock& operator=(const KSoundLock&) = delete;
};
