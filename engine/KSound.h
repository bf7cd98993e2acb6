#pragma once
// The engine's sound object. One object holds one of three kinds of sound:
// - a sample, RIFF WAV or Ogg Vorbis decoded whole into memory, played on up to 10 channels
//   in turn;
// - a stream, Ogg Vorbis decoded on the fly from an in-memory copy of the file;
// - a tracker module (IT, XM, S3M, MOD) rendered on the fly by DUMB.
// Streams and modules play through two 4096-byte buffers: while one plays, the mixer's
// callback refills the other. Two master volumes, samples and music, are shared by all
// objects. Every operation holds the audio device lock, so nothing changes under the mixer.

#include "KSoundDecoder.h"
#include "KSoundMixer.h"

#include <array>
#include <memory>
#include <vector>

struct DUH;
struct DUH_SIGRENDERER;

enum eKSoundKind {
    K_SOUND_MODULE = 0,
    K_SOUND_STREAM = 1,
    K_SOUND_SAMPLE = 2,
};

class KSound {
public:
    static constexpr int kMaxChannels = 10;
    static constexpr size_t kBufferBytes = 4096;

    // An empty sample. The first live object opens the audio device and sets DUMB up.
    KSound();
    ~KSound();
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    // A whole sample: Ogg Vorbis when the file's own name ends in ".ogg" (any letter case),
    // else RIFF WAV.
    // channels is limited to 1..10.
    bool loadSample(const char* path, int volume, bool loop, short channels);
    // An Ogg Vorbis stream from an in-memory copy of the file; both buffers are pre-filled.
    bool loadStream(const char* path);
    // As loadStream, from a copy of the caller's bytes.
    bool loadStreamFromPtr(const char* data, unsigned long size);
    // A module, tried as IT, XM, S3M and MOD in that order.
    bool loadModule(const char* path);

    // Plays the sample on the next channel in turn, stopping what that channel played.
    void playSample();
    // Stops the sample everywhere, then plays it at this frequency (22050 is the sample's own
    // speed), volume, pan (-100 left to 100 right) and loop flag.
    void playSample(long frequency, long volume, long pan, bool loop);
    void stopSample();
    // The current channel silent, and heard again.
    void pauseSample();
    void continueSample();

    // Plays the stream from its start.
    void playStream(bool loop);
    void stopStream();

    void playModule(bool loop);
    void stopModule();
    void pauseModule();
    void continueModule();
    void setModulePosition(int order);
    // Renders the module from its start into a raw 16-bit stereo 44100 Hz file until it ends
    // or more than bytes / 4 frames are done (0: no limit).
    bool modToRaw(const char* path, unsigned long bytes);

    // 0 to 100 (more plays at full level); -1 re-applies the stored volume, any other
    // negative value stores 0. A silent object takes the volume at its next play.
    void setVolume(int volume);
    void setPan(long pan);
    void setLoop(bool loop);
    void setFrequency(long frequency);
    bool isPlaying();

    // Each capped at 100; a negative value leaves that master volume as it is.
    static void setGlobalVolumes(int music, int sfx);

    // Counts one more live object; the count's first object sets DUMB up (its file loaders, 64
    // voices in the IT mixer) and then opens the audio device, so DUMB stays set up while any
    // object lives. The constructor runs it, so a further call leaves the device open and DUMB
    // set up until the program ends.
    void init();
    // Releases every channel; the loaded sound stays, and plays again once loaded anew.
    void freeChannel();

    // The older engine interface, kept whole for its callers (the game calls none of them).
    // Both report the playing flag, exactly as isPlaying does; the argument is not read.
    bool isMusicPaused();
    bool pollStream(bool unused);
    // Constant answers: set-up is always done and no error is pending; killModule and
    // startNotifiers have nothing to do here.
    bool initDone() const { return true; }
    int getError() const { return 0; }
    void killModule() {}
    void startNotifiers() {}

private:
    // Stops and releases channels, buffers, decoder and module.
    void releaseAll();
    void createChannels(int count, KSoundChannel::Callback callback);
    KSoundBuffer soundBuffer(int n) const;
    bool loadStreamBytes(std::vector<unsigned char> bytes);
    // Takes an open decoder as the stream's, at its start, with both buffers filled.
    void installStream(std::unique_ptr<KOggStream> ogg);
    void restartModule(int order);

    void clearSoundBuffer(long n);
    void fillOggBuffer(short n);
    void fillModBuffer(short n);
    // Plays buffer 0 of a stream or module; the callbacks take over from there.
    void startBuffers();
    // The double-buffer step of the stream and module callbacks.
    void nextBuffer(KSoundChannel* channel, void (KSound::*fill)(short), int& appliedMusicVolume);

    static void sampleCallback(KSoundChannel* channel, void* param);
    static void oggCallback(KSoundChannel* channel, void* param);
    static void modCallback(KSoundChannel* channel, void* param);
    static int loopFunc(void* data);

    int _volume = 80;
    eKSoundKind _kind = K_SOUND_SAMPLE;
    int _currentChannel = 0;
    int _pan = 0;
    DUH* _module = nullptr;
    DUH_SIGRENDERER* _renderer = nullptr;
    bool _moduleLoop = false;
    KWaveFormat _format;
    // For a sample, buffer 0 holds the whole sample.
    std::vector<unsigned char> _buffers[2];
    std::unique_ptr<KOggStream> _ogg;
    std::array<std::unique_ptr<KSoundChannel>, kMaxChannels> _channels;
    int _channelCount = 1;
    // 1: the next callback plays buffer 0; 0: buffer 1.
    uint32_t _toggle = 1;
    bool _finished = false;
    bool _playing = false;
    bool _loop = false;

    static int _masterSFXvolume;
    static int _masterMUSICvolume;
    static int _instanceCount;
    // The master music volume each callback kind applied last.
    static int _oggAppliedMusicVolume;
    static int _modAppliedMusicVolume;
};
