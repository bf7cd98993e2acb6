#include "KSound.h"

#include "KAtomicFile.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "ZADA.h"

#include <dumb.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

int KSound::_masterSFXvolume = 100;
int KSound::_masterMUSICvolume = 100;
int KSound::_instanceCount = 0;
int KSound::_oggAppliedMusicVolume = -1;
int KSound::_modAppliedMusicVolume = -1;

namespace {
// The speed at which a sample plays at its own rate (frequency arguments).
constexpr long kBaseFrequency = 22050;
// Module rendering: 1024 stereo frames per buffer, one output frame per 44100th of a second.
constexpr long kModuleFrames = 1024;
// Why a sound file that was read is not loaded.
constexpr const char* kUnplayable = "damaged or unplayable: no WAV or Ogg Vorbis sound of one or "
                                    "two channels of 8 or 16 bits at 1000 to 192000 Hz";
constexpr float kModuleDelta = 65536.0f / 44100.0f;

// A file that was not read (cap: its kind's) or not played is logged once; true when it was
// loaded.
bool logged(const char* path, KSoundRead result, uint64_t cap) {
    if (!path)
        return false;
    if (result.problem != KReadProblem::None)
        KResource::logProblem(path, result.problem, cap);
    else if (result.unplayable)
        ZADA::logFileProblem(path, kUnplayable);
    return result.ok();
}

// The module in bytes, tried as each kind in turn.
DUH* readAnyModule(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > size_t(LONG_MAX))
        return nullptr;
    for (DUH* (*read)(DUMBFILE*) : {dumb_read_it, dumb_read_xm, dumb_read_s3m, dumb_read_mod}) {
        DUMBFILE* file =
            dumbfile_open_memory(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        if (!file)
            return nullptr;
        DUH* duh = read(file);
        dumbfile_close(file);
        if (duh)
            return duh;
    }
    return nullptr;
}
} // namespace

KSound::KSound() {
    init();
}

void KSound::init() {
    // DUMB is set up once, before the device opens: a later object must not write what the
    // device's thread reads while it renders a module. What the first object set stays until
    // the last one shuts DUMB down.
    if (_instanceCount++ == 0) {
        dumb_register_stdfiles();
        dumb_it_max_to_mix = 64;
        KSoundMixer::openDevice();
    }
}

KSound::~KSound() {
    {
        KSoundLock lock;
        releaseAll();
    }
    if (--_instanceCount == 0) {
        // Unlocked: the device's thread may be waiting for the lock while it shuts down.
        KSoundMixer::closeDevice();
        dumb_exit();
    }
}

void KSound::releaseAll() {
    _playing = false;
    _finished = false;
    for (auto& channel : _channels)
        channel.reset();
    _channelCount = 1;
    _currentChannel = 0;
    for (auto& buffer : _buffers)
        std::vector<unsigned char>().swap(buffer);
    _ogg.reset();
    if (_renderer)
        duh_end_sigrenderer(_renderer);
    _renderer = nullptr;
    if (_module)
        unload_duh(_module);
    _module = nullptr;
}

void KSound::createChannels(int count, KSoundChannel::Callback callback) {
    for (int i = 0; i < count; i++)
        _channels[size_t(i)] = std::make_unique<KSoundChannel>(callback);
    _channelCount = count;
    _currentChannel = 0;
}

KSoundBuffer KSound::soundBuffer(int n) const {
    const std::vector<unsigned char>& b = _buffers[n];
    return {b.data(), b.size(), _format.channels, _format.bitsPerSample, _format.samplesPerSec};
}

// ---- Samples

bool KSound::loadSample(const char* path, int volume, bool loop, short channels) {
    {
        KSoundLock lock;
        releaseAll();
        _kind = K_SOUND_SAMPLE;
        _loop = loop;
        _volume = volume;
    }
    // Decoding happens unlocked: without channels nothing of this object reaches the mixer.
    KWaveFormat format;
    std::vector<unsigned char> pcm;
    if (!logged(path, KSoundDecoder::loadSample(path, format, pcm), KReadCaps::kSoundFileBytes))
        return false;
    KSoundLock lock;
    _format = format;
    _buffers[0] = std::move(pcm);
    createChannels(std::clamp<int>(channels, 1, kMaxChannels), sampleCallback);
    return true;
}

void KSound::playSample() {
    KSoundLock lock;
    if (!_channels[0])
        return;
    KSoundChannel* channel = _channels[size_t(_currentChannel)].get();
    channel->quiet();
    setVolume(-1);
    channel->play(soundBuffer(0));
    _playing = true;
    channel->queueCallback(this);
    _currentChannel = (_currentChannel + 1) % _channelCount;
    setVolume(-1);
}

void KSound::playSample(long frequency, long volume, long pan, bool loop) {
    KSoundLock lock;
    stopSample();
    // Every volume from 100 up plays at full level.
    _volume = int(std::clamp(volume, 0L, 100L));
    setFrequency(frequency);
    if (_kind == K_SOUND_SAMPLE)
        _loop = loop;
    _pan = int(std::clamp(pan, -100L, 100L));
    playSample();
}

void KSound::stopSample() {
    KSoundLock lock;
    if (_kind != K_SOUND_SAMPLE || !_channels[0])
        return;
    for (int i = 0; i < _channelCount; i++)
        _channels[size_t(i)]->quiet();
    _playing = false;
}

void KSound::pauseSample() {
    KSoundLock lock;
    if (_kind == K_SOUND_SAMPLE && _channels[size_t(_currentChannel)])
        _channels[size_t(_currentChannel)]->setVolume(0, 0);
}

void KSound::continueSample() {
    KSoundLock lock;
    if (_kind == K_SOUND_SAMPLE)
        setVolume(-1);
}

void KSound::sampleCallback(KSoundChannel* channel, void* param) {
    auto* sound = static_cast<KSound*>(param);
    if (!sound || !sound->_playing)
        return;
    if (sound->_loop) {
        channel->play(sound->soundBuffer(0));
        channel->queueCallback(sound);
    } else {
        // The object's flag: the end of any of its channels clears it.
        sound->_playing = false;
    }
}

// ---- Streams

bool KSound::loadStream(const char* path) {
    {
        KSoundLock lock;
        releaseAll();
        _kind = K_SOUND_STREAM;
    }
    std::unique_ptr<KOggStream> ogg;
    if (!logged(path, KSoundDecoder::loadStream(path, ogg), KReadCaps::kMusicBytes))
        return false;
    installStream(std::move(ogg));
    return true;
}

bool KSound::loadStreamFromPtr(const char* data, unsigned long size) {
    {
        KSoundLock lock;
        releaseAll();
        _kind = K_SOUND_STREAM;
    }
    if (!data)
        return false;
    return loadStreamBytes(std::vector<unsigned char>(data, data + size));
}

bool KSound::loadStreamBytes(std::vector<unsigned char> bytes) {
    std::unique_ptr<KOggStream> ogg = KSoundDecoder::openStream(std::move(bytes));
    if (!ogg)
        return false;
    installStream(std::move(ogg));
    return true;
}

void KSound::installStream(std::unique_ptr<KOggStream> ogg) {
    KSoundLock lock;
    _format = KSoundDecoder::pcm16(ogg->channels(), ogg->rate());
    _ogg = std::move(ogg);
    createChannels(1, oggCallback);
    _buffers[0].assign(kBufferBytes, 0);
    _buffers[1].assign(kBufferBytes, 0);
    _ogg->rewind();
    _toggle = 0;
    fillOggBuffer(0);
    fillOggBuffer(1);
}

void KSound::playStream(bool loop) {
    KSoundLock lock;
    if (_kind != K_SOUND_STREAM || !_channels[0])
        return;
    stopStream();
    _ogg->rewind();
    _toggle = 0;
    // The loop flag comes before the first buffers: a stream shorter than them loops too.
    _loop = loop;
    _finished = false;
    fillOggBuffer(0);
    fillOggBuffer(1);
    startBuffers();
}

void KSound::stopStream() {
    KSoundLock lock;
    if (_kind != K_SOUND_STREAM || !_channels[0])
        return;
    _channels[0]->quiet();
    clearSoundBuffer(0);
    clearSoundBuffer(1);
    _playing = false;
    _finished = true;
}

void KSound::clearSoundBuffer(long n) {
    std::fill(_buffers[n].begin(), _buffers[n].end(), 0);
}

void KSound::fillOggBuffer(short n) {
    if (_finished) {
        stopStream();
        return;
    }
    clearSoundBuffer(n);
    unsigned char* buffer = _buffers[n].data();
    size_t got = 0;
    while (got < kBufferBytes) {
        long read = _ogg->read(buffer + got, int(kBufferBytes - got));
        if (read == 0) {
            // The end: a loop starts over in the next buffer, the rest of this one is silent.
            if (_loop)
                _ogg->rewind();
            else
                _finished = true;
            break;
        }
        if (read < 0) {
            clearSoundBuffer(n); // a damaged stretch plays as silence
            break;
        }
        got += size_t(read);
    }
}

void KSound::startBuffers() {
    _channels[0]->play(soundBuffer(0));
    _currentChannel = 0;
    _channels[0]->queueCallback(this);
    _playing = true;
    setVolume(-1);
}

void KSound::nextBuffer(KSoundChannel* channel, void (KSound::*fill)(short),
                        int& appliedMusicVolume) {
    // The buffer filled last time starts; the other one is refilled while it plays.
    if (_toggle == 1) {
        _toggle = 0;
        channel->play(soundBuffer(0));
        (this->*fill)(1);
    } else {
        _toggle = 1;
        channel->play(soundBuffer(1));
        (this->*fill)(0);
    }
    if (!_finished) {
        channel->queueCallback(this);
        _playing = true;
    } else {
        _playing = false; // the buffer just started still plays out
    }
    if (_masterMUSICvolume != appliedMusicVolume) {
        appliedMusicVolume = _masterMUSICvolume;
        setVolume(-1);
    }
}

void KSound::oggCallback(KSoundChannel* channel, void* param) {
    auto* sound = static_cast<KSound*>(param);
    if (sound && sound->_playing)
        sound->nextBuffer(channel, &KSound::fillOggBuffer, _oggAppliedMusicVolume);
}

// ---- Modules

bool KSound::loadModule(const char* path) {
    {
        KSoundLock lock;
        releaseAll();
        _kind = K_SOUND_MODULE;
    }
    // Read through the file reader, like every data file, then parsed from memory.
    std::vector<unsigned char> file;
    if (!path || !KResource::loadFile(path, file, KReadCaps::kMusicBytes))
        return false;
    DUH* module = readAnyModule(file);
    if (!module) {
        ZADA::logFileProblem(path, "damaged: no IT, XM, S3M or MOD module the game can play");
        return false;
    }
    DUH_SIGRENDERER* renderer = duh_start_sigrenderer(module, 0, 2, 0);
    if (!renderer) {
        unload_duh(module);
        return false;
    }
    KSoundLock lock;
    _module = module;
    _renderer = renderer;
    dumb_it_set_loop_callback(duh_get_it_sigrenderer(_renderer), loopFunc, this);
    _format = KSoundDecoder::pcm16(2, KSoundMixer::kRate);
    createChannels(1, modCallback);
    _buffers[0].assign(kBufferBytes, 0);
    _buffers[1].assign(kBufferBytes, 0);
    _toggle = 0;
    fillModBuffer(0);
    fillModBuffer(1);
    return true;
}

void KSound::restartModule(int order) {
    DUH_SIGRENDERER* renderer = dumb_it_start_at_order(_module, 2, std::max(order, 0));
    if (!renderer)
        return;
    duh_end_sigrenderer(_renderer);
    _renderer = renderer;
    dumb_it_set_loop_callback(duh_get_it_sigrenderer(_renderer), loopFunc, this);
}

void KSound::playModule(bool loop) {
    KSoundLock lock;
    if (_kind != K_SOUND_MODULE || !_channels[0])
        return;
    stopModule();
    _moduleLoop = loop;
    // Cleared before the first buffers, so that a module ending inside them ends the play.
    _finished = false;
    _toggle = 0;
    fillModBuffer(0);
    fillModBuffer(1);
    startBuffers();
}

void KSound::stopModule() {
    KSoundLock lock;
    if (_kind != K_SOUND_MODULE || !_channels[0])
        return;
    _channels[0]->quiet();
    _playing = false;
    restartModule(0);
}

void KSound::pauseModule() {
    KSoundLock lock;
    if (_kind != K_SOUND_MODULE || !_channels[0])
        return;
    _channels[0]->pause();
    _playing = false;
}

void KSound::continueModule() {
    KSoundLock lock;
    if (_kind != K_SOUND_MODULE || !_channels[0])
        return;
    _channels[0]->resume();
    _playing = true;
}

void KSound::setModulePosition(int order) {
    KSoundLock lock;
    if (_module)
        restartModule(order);
}

void KSound::fillModBuffer(short n) {
    clearSoundBuffer(n);
    duh_render(_renderer, 16, 0, 1.0f, kModuleDelta, kModuleFrames, _buffers[n].data());
}

int KSound::loopFunc(void* data) {
    auto* sound = static_cast<KSound*>(data);
    if (sound->_moduleLoop)
        return 0;
    // The renderer cannot be restarted from inside its own rendering: stop rendering here
    // and start over at the next play.
    sound->_finished = true;
    sound->_channels[0]->quiet();
    sound->_playing = false;
    return 1;
}

void KSound::modCallback(KSoundChannel* channel, void* param) {
    if (auto* sound = static_cast<KSound*>(param))
        sound->nextBuffer(channel, &KSound::fillModBuffer, _modAppliedMusicVolume);
}

bool KSound::modToRaw(const char* path, unsigned long bytes) {
    KSoundLock lock;
    if (!_module || !path)
        return false;
    DUH_SIGRENDERER* renderer = duh_start_sigrenderer(_module, 0, 2, 0);
    if (!renderer)
        return false;
    // The file ends where the module would start over.
    dumb_it_set_loop_callback(duh_get_it_sigrenderer(renderer), dumb_it_callback_terminate,
                              nullptr);
    const unsigned long limit = bytes / 4;
    std::string raw;
    unsigned char block[kBufferBytes];
    unsigned long frames = 0;
    for (;;) {
        long n = duh_render(renderer, 16, 0, 1.0f, kModuleDelta, kModuleFrames, block);
        if (n <= 0)
            break;
        raw.append(reinterpret_cast<const char*>(block), size_t(n) * 4);
        frames += static_cast<unsigned long>(n);
        if (n < kModuleFrames || (limit && frames > limit))
            break;
    }
    duh_end_sigrenderer(renderer);
    return KAtomicFile::write(path, raw);
}

// ---- Volume

void KSound::setVolume(int volume) {
    KSoundLock lock;
    if (volume >= 0)
        _volume = volume;
    else if (volume != -1)
        _volume = 0;
    if (!_channels[0] || !_playing)
        return; // applies at the next play
    float level = std::clamp(float(_volume) * 2.55f, 0.0f, 255.0f);
    int master = _kind == K_SOUND_SAMPLE ? _masterSFXvolume : _masterMUSICvolume;
    int v = std::clamp(int(level * float(master) / 100.0f), 0, 255);
    int left = v;
    int right = v;
    if (_pan < 0)
        right = (_pan + 100) * v / 100;
    else if (_pan > 0)
        left = (100 - _pan) * v / 100;
    for (int i = 0; i < _channelCount; i++)
        _channels[size_t(i)]->setVolume(left, right);
}

void KSound::setPan(long pan) {
    KSoundLock lock;
    if (!_channels[size_t(_currentChannel)])
        return;
    _pan = int(std::clamp(pan, -100L, 100L));
    setVolume(-1);
}

void KSound::setLoop(bool loop) {
    KSoundLock lock;
    if (_kind == K_SOUND_SAMPLE && _channels[0])
        _loop = loop;
}

void KSound::setFrequency(long frequency) {
    KSoundLock lock;
    KSoundChannel* channel = _channels[size_t(_currentChannel)].get();
    if (!channel)
        return;
    // Far beyond the mixer's fastest speed: keeps the product in range.
    long f = std::clamp(frequency, 1L, kBaseFrequency * 1024);
    channel->setRateMultiplier(frequency < 1 ? 65536u : uint32_t(f * 65536 / kBaseFrequency));
}

bool KSound::isPlaying() {
    KSoundLock lock;
    return _channels[0] && _playing;
}

bool KSound::isMusicPaused() {
    return isPlaying();
}

bool KSound::pollStream(bool) {
    return isPlaying();
}

void KSound::freeChannel() {
    KSoundLock lock;
    for (auto& channel : _channels)
        channel.reset();
}

void KSound::setGlobalVolumes(int music, int sfx) {
    KSoundLock lock;
    if (music >= 0)
        _masterMUSICvolume = std::min(music, 100);
    if (sfx >= 0)
        _masterSFXvolume = std::min(sfx, 100);
}
