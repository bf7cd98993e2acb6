/*
 * Checks sound playback by driving `KSoundMixer::render` by hand, as the audio device would, and
 * reading the mixed 16-bit stereo frames for levels, lengths and silence. The fixture gives each
 * test a `ScopedFakePlatform` and a temporary folder. Its teardown puts both global volumes back
 * to 100 and checks that the audio lock depth has returned to 0. The helpers build WAV files, Ogg
 * Vorbis files and a small ProTracker module in memory, then write them to the folder for `KSound`
 * to load. A few tests run with no device, in a child process, or on SDL's dummy driver, where the
 * device's own thread calls the mixer.
 */
#include "KSound.h"

#include "DeathTestChild.h"
#include "KLoadPool.h"
#include "KPlatformFake.h"
#include "SoundFixtures.h"
#include "TempDir.h"

#include <dumb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Mixes frames through the mixer, as the device would; interleaved left, right.
std::vector<int16_t> render(size_t frames) {
    // Two samples per frame; `render` fills all of them, so the caller gets exactly `frames`
    // frames, left then right.
    std::vector<int16_t> out(frames * 2);
    KSoundMixer::render(out.data(), int(frames));
    return out;
}

// Frames in [from, to) whose left or right sample is not 0.
size_t audibleFrames(const std::vector<int16_t>& out, size_t from, size_t to) {
    // Each comparison adds 1 or 0, so a frame counts once even when both sides sound.
    size_t n = 0;
    for (size_t i = from; i < to; i++)
        n += out[2 * i] != 0 || out[2 * i + 1] != 0;
    return n;
}

// The root mean square of both channels over frames [from, to): the sum of squares is divided by
// the 2 × (to − from) samples. It needs from < to, which every call here keeps.
double rms(const std::vector<int16_t>& out, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = 2 * from; i < 2 * to; i++)
        sum += double(out[i]) * out[i];
    return std::sqrt(sum / double(2 * (to - from)));
}

// A one-channel 16-bit WAV whose every sample is `value`, so the mixer's output directly shows the
// level and the count of voices.
std::string monoWave(size_t frames, int16_t value, long rate = 44100) {
    return waveFile(1, rate, 16, pcm16Bytes(constantSamples(frames, 1, value)));
}

// A ProTracker module: one looping square-wave sample struck on row 0 of a pattern that breaks
// after row 3, so the song lasts 4 rows × 6 ticks × 20 ms = 0.48 s before it would start over.
std::string tinyModule() {
    // 1084 bytes is the ProTracker header: a 20-byte title, 31 sample headers of 30 bytes ending
    // at 950, the song length, a restart byte, a 128-byte order table, and the tag at 1080. Every
    // order stays 0, so pattern 0 is the one played.
    std::string mod(1084, '\0');
    mod.replace(0, 4, "tiny");
    const int words = 64; // sample length in 16-bit words
    // Sample 1's header starts after the title: a 22-byte name, then big-endian word counts for
    // the length, the loop start and the loop length. Looping from 0 over all 64 words keeps the
    // note sounding for as long as the song plays.
    unsigned char* header = reinterpret_cast<unsigned char*>(&mod[20]);
    header[22] = words >> 8, header[23] = words & 0xff; // length
    header[25] = 64;                                    // volume
    header[26] = 0, header[27] = 0;                     // loop start
    header[28] = words >> 8, header[29] = words & 0xff; // loop length
    mod[950] = 1;                                       // song length
    mod[951] = 127;
    mod.replace(1080, 4, "M.K.");
    // One pattern is 64 rows × 4 channels × 4 bytes. Row r of channel 0 starts at r × 16, which is
    // why the break effect sits at 3 × 16 + 2.
    std::string pattern(1024, '\0');
    const int period = 428;
    pattern[0] = char(period >> 8); // sample 1, high bits of the period
    pattern[1] = char(period & 0xff);
    pattern[2] = char(0x10);          // sample 1, no effect
    pattern[3 * 16 + 2] = char(0x0d); // row 3: pattern break
    std::string sample;
    // The 128 signed bytes are eight cycles of a square wave, each 8 bytes at +100 then 8 at −100.
    for (int i = 0; i < 2 * words; i++)
        sample += char(i % 16 < 8 ? 100 : -100);
    return mod + pattern + sample;
}

class KSoundTest : public ::testing::Test {
protected:
    // Several tests change the global volumes. Restoring them here keeps one test's master volume
    // from silencing the next. The lock-depth check catches any audio lock left taken.
    void TearDown() override {
        KSound::setGlobalVolumes(100, 100);
        EXPECT_EQ(platform->audioLockDepth, 0);
    }

    ScopedFakePlatform platform;
    TempDir dir;
};

// Each voice adds 100 to the first sample. With twelve plays every channel is busy, so the channel
// count is read straight from the level. For example, asking for 15 clamps to 10 channels and
// gives 1000; asking for −3 gives 1 channel and 100.
TEST_F(KSoundTest, ChannelCountIsLimitedToOneToTen) {
    std::string path = dir.write("dc.wav", monoWave(1000, 100));
    struct {
        short asked;
        int voices;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {4, 4}, {10, 10}, {15, 10}};
    for (auto c : cases) {
        KSound sound;
        ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, c.asked));
        // Twelve plays leave as many voices sounding as there are channels.
        for (int i = 0; i < 12; i++)
            sound.playSample();
        EXPECT_EQ(render(1)[0], 100 * c.voices) << "channels " << c.asked;
    }
}

// The level is 255 × min(volume, 100) / 100 × master / 100, rounded down, and the pan lowers the
// opposite side. For example, volume 80 with master 50 gives 255 × 0.8 × 0.5 = 102. Pan −50 keeps
// the left at 255 and gives the right 255 × 0.5 = 127.5, which becomes 127. Pan −250 silences the
// right entirely.
TEST_F(KSoundTest, VolumeMapsToLevelsPerSide) {
    // A full-scale constant of 255 comes out as the level itself.
    std::string path =
        dir.write("dc.wav", waveFile(2, 44100, 16, pcm16Bytes(constantSamples(1000, 2, 255))));
    struct {
        int volume;
        int masterSfx;
        long pan;
        int left;
        int right;
    } cases[] = {
        {80, 50, 0, 102, 102},     {100, 100, 0, 255, 255},  {150, 100, 0, 255, 255},
        {150, 40, 0, 102, 102},    {80, 100, 0, 204, 204},   {-5, 100, 0, 0, 0},
        {100, 100, -50, 255, 127}, {100, 100, 50, 127, 255}, {100, 100, -250, 255, 0},
    };
    for (auto c : cases) {
        KSound::setGlobalVolumes(0, c.masterSfx); // the music master never touches samples
        KSound sound;
        ASSERT_TRUE(sound.loadSample(path.c_str(), 0, false, 1));
        sound.setVolume(c.volume);
        sound.setPan(c.pan);
        sound.playSample();
        std::vector<int16_t> out = render(1);
        EXPECT_EQ(out[0], c.left) << "volume " << c.volume << " master " << c.masterSfx << " pan "
                                  << c.pan;
        EXPECT_EQ(out[1], c.right)
            << "volume " << c.volume << " master " << c.masterSfx << " pan " << c.pan;
    }
}

// Volume 70 gives 255 × 0.7 = 178.5, which becomes 178; volume 30 gives 76.5, which becomes 76.
// Both changes, and the pause, reach a channel that is already sounding.
TEST_F(KSoundTest, VolumeChangesReachPlayingChannels) {
    std::string path =
        dir.write("dc.wav", waveFile(2, 44100, 16, pcm16Bytes(constantSamples(1000, 2, 255))));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 70, false, 1));
    sound.playSample();
    EXPECT_EQ(render(1)[0], 178);
    sound.setVolume(-1); // re-applies the stored 70
    EXPECT_EQ(render(1)[0], 178);
    sound.setVolume(30);
    EXPECT_EQ(render(1)[0], 76);
    sound.pauseSample();
    EXPECT_EQ(render(1)[0], 0);
    sound.continueSample();
    EXPECT_EQ(render(1)[0], 76);
}

// Channel i starts at frame 5i and ends at 5i + 100. Plays 11 and 12 restart channels 0 and 1 at
// frame 50, so those now end at 150. At frame 112, channel 2 (ended at 110) is gone but channel 3
// (ends at 115) remains. By 147 every unrestarted channel has ended, the last at 145, and by 151
// all have.
TEST_F(KSoundTest, TwelvePlaysOnTenChannelsRestartChannelsZeroAndOne) {
    // 100 frames each; play i starts channel i at frame 5i, plays 11 and 12 come at frame 50.
    std::string path = dir.write("dc.wav", monoWave(100, 1000));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 10));
    for (int i = 0; i < 10; i++) {
        sound.playSample();
        render(5);
    }
    sound.playSample();
    sound.playSample();
    std::vector<int16_t> out = render(110); // frames 50 to 159
    // The output starts at frame 50, and each sounding voice adds 1000.
    auto voicesAt = [&](int frame) { return out[2 * size_t(frame - 50)] / 1000; };
    EXPECT_EQ(voicesAt(50), 10);
    // Channels 0 and 1 would have ended at 100 and 105 had they not been restarted.
    EXPECT_EQ(voicesAt(102), 10);
    EXPECT_EQ(voicesAt(112), 9); // channel 2 ended at 110
    EXPECT_EQ(voicesAt(147), 2); // only the two restarted channels
    EXPECT_EQ(voicesAt(151), 0);
}

// A WAV body named `.ogg` fails, and an Ogg body named `.wav` fails. The decoder is therefore
// picked by the last extension of the file name alone, whatever the contents or the folders along
// the path.
TEST_F(KSoundTest, TheFileNamesOwnOggExtensionTakesTheVorbisDecoder) {
    std::string ogg = oggVorbisFile(sineSamples(4410, 1, 44100, 441, 8000), 1, 44100);
    std::string wav = monoWave(100, 1000);
    struct {
        const char* name;
        const std::string& contents;
        bool loads;
    } cases[] = {
        // A folder's name never counts, only the file's own extension, in any letter case.
        {"a/music.ogg/click.wav", wav, true},
        {"b/music.ogg/click.wav", ogg, false},
        {"x.ogg.jpg/y.png.wav.tga/click.wav", wav, true},
        {"c/click.wav", wav, true},
        {"d/click.wav", ogg, false},
        {"e/click.ogg", ogg, true},
        {"f/CLICK.OGG", ogg, true},
        {"g/click.ogg.wav", wav, true},
        {"h/click.wav.ogg", wav, false},
    };
    for (auto& c : cases) {
        std::string path = dir.write(c.name, c.contents);
        KSound sound;
        EXPECT_EQ(sound.loadSample(path.c_str(), 100, false, 1), c.loads) << c.name;
    }
}

// 8820 stereo frames is 0.2 s at 44100. A sine of amplitude 8000 has an RMS of about 5657, so 4000
// separates sound from silence. The last 100 frames prove the end is not cut off, and the silence
// after frame 8820 proves nothing is padded on.
TEST_F(KSoundTest, OggSampleDecodesToItsExactLength) {
    std::string path =
        dir.write("tone.ogg", oggVorbisFile(sineSamples(8820, 2, 44100, 441, 8000), 2, 44100));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 1));
    sound.playSample();
    std::vector<int16_t> out = render(9000);
    EXPECT_GT(rms(out, 0, 8820), 4000);
    EXPECT_GT(rms(out, 8720, 8820), 4000);
    EXPECT_EQ(audibleFrames(out, 8820, 9000), 0u);
    EXPECT_FALSE(sound.isPlaying());
}

// The reference reads run before the pool exists. The same files are then prefetched on a
// two-worker pool and loaded again, and the results must match byte for byte. A `taken` count of 3
// shows that each of the three prefetches was taken up by a later load.
TEST_F(KSoundTest, SoundsReadAheadOnWorkersAreTheSoundsReadByTheLoad) {
    const std::string wave = dir.write("dc.wav", monoWave(300, 1234, 22050));
    const std::string ogg =
        dir.write("tone.ogg", oggVorbisFile(sineSamples(8820, 2, 44100, 441, 8000), 2, 44100));
    struct Sample {
        KSoundRead result;
        KWaveFormat format;
        std::vector<unsigned char> pcm;
    };
    auto sample = [](const std::string& path) {
        Sample s;
        s.result = KSoundDecoder::loadSample(path.c_str(), s.format, s.pcm);
        return s;
    };
    // The first bytes a stream plays.
    auto streamStart = [](const std::string& path) {
        std::unique_ptr<KOggStream> stream;
        std::vector<unsigned char> bytes(8192);
        EXPECT_TRUE(KSoundDecoder::loadStream(path.c_str(), stream).ok());
        // A negative read result is clamped to 0, so the resize never receives a wrapped-around
        // size.
        long got = stream ? stream->read(bytes.data(), int(bytes.size())) : 0;
        bytes.resize(size_t(std::max(got, 0L)));
        return bytes;
    };
    const Sample waveHere = sample(wave), oggHere = sample(ogg);
    const std::vector<unsigned char> streamHere = streamStart(ogg);
    // 300 mono 16-bit frames take 600 bytes; the Ogg file is 8820 frames × 2 channels × 2 bytes.
    ASSERT_EQ(waveHere.pcm.size(), 600u);
    ASSERT_EQ(oggHere.pcm.size(), 8820u * 4); // one pass, to the exact length
    KLoadPool pool(2, 1 << 20);
    KSoundDecoder::prefetchSample(wave, 0);
    KSoundDecoder::prefetchSample(ogg, 0);
    KSoundDecoder::prefetchStream(ogg, 0);
    // The `sample` calls in this list run after the prefetches, so these are the reads that should
    // use the prefetched data.
    for (const auto& [ahead, here] : {std::pair{sample(wave), waveHere}, {sample(ogg), oggHere}}) {
        EXPECT_TRUE(ahead.result.ok());
        EXPECT_EQ(ahead.format.samplesPerSec, here.format.samplesPerSec);
        EXPECT_EQ(ahead.format.channels, here.format.channels);
        EXPECT_EQ(ahead.pcm, here.pcm);
    }
    EXPECT_EQ(streamStart(ogg), streamHere);
    EXPECT_EQ(pool.counts().taken, 3u);
}

// 8-bit WAV data is unsigned with 128 as silence: 138 is +10, and scaled to 16 bits that is 2560.
// Lower rates are stretched to the output rate: 50 frames at 22050 Hz last 100 output frames, and
// at 11025 Hz they last 200.
TEST_F(KSoundTest, WaveFormatsPlayAtTheirOwnRate) {
    std::string eightBit;
    for (int i = 0; i < 50; i++)
        eightBit += char(138);
    struct {
        const char* name;
        std::string file;
        int16_t first;
        size_t frames;
    } cases[] = {
        {"8bit.wav", waveFile(1, 44100, 8, eightBit), 2560, 50},
        {"stereo.wav", waveFile(2, 44100, 16, pcm16Bytes(constantSamples(50, 2, 1000))), 1000, 50},
        {"half.wav", monoWave(50, 1000, 22050), 1000, 100},
        {"quarter.wav", monoWave(50, 1000, 11025), 1000, 200},
    };
    for (auto& c : cases) {
        KSound sound;
        ASSERT_TRUE(sound.loadSample(dir.write(c.name, c.file).c_str(), 100, false, 1)) << c.name;
        sound.playSample();
        std::vector<int16_t> out = render(300);
        EXPECT_EQ(out[0], c.first) << c.name;
        EXPECT_EQ(audibleFrames(out, 0, 300), c.frames) << c.name;
    }
}

TEST_F(KSoundTest, WaveReaderWalksTheChunks) {
    const std::string format = riffChunk("fmt ", waveFormatBody(1, 44100, 16));
    const std::string data = riffChunk("data", std::string(400, 'x'));
    std::string rifx = riffWave(format + data);
    // Changing the fourth byte turns the "RIFF" tag into "RIFX", which must be refused.
    rifx[3] = 'X';
    // Chunks may come in any order and must be skipped by their declared sizes, not by searching
    // for tags. The "tag inside another chunk" case fails if a reader scans for "data". A data
    // chunk declaring more bytes than remain gives just the bytes present. A format chunk shorter
    // than its required fields, or a chunk running past the end of the file, fails the read.
    struct {
        const char* name;
        std::string file;
        bool ok;
        size_t bytes;
    } cases[] = {
        {"plain", riffWave(format + data), true, 400},
        {"data before format", riffWave(data + format), true, 400},
        {"odd chunk before", riffWave(riffChunk("LIST", "abc") + format + data), true, 400},
        {"tag inside another chunk", riffWave(riffChunk("LIST", "datadatadata") + format + data),
         true, 400},
        {"longer format",
         riffWave(riffChunk("fmt ", waveFormatBody(1, 44100, 16) + std::string(2, '\0')) + data),
         true, 400},
        {"data cut short", riffWave(format + riffChunk("data", std::string(400, 'x'), 1000)), true,
         400},
        {"empty data", riffWave(format + riffChunk("data", "")), false, 0},
        {"no format", riffWave(data), false, 0},
        {"short format",
         riffWave(riffChunk("fmt ", waveFormatBody(1, 44100, 16).substr(0, 14)) + data), false, 0},
        {"format cut off",
         riffWave(riffChunk("fmt ", waveFormatBody(1, 44100, 16).substr(0, 8), 16)), false, 0},
        {"chunk longer than the file",
         riffWave(riffChunk("LIST", "abcd", 0xffffffff) + format + data), false, 0},
        {"not RIFF", rifx, false, 0},
        {"header only", riffWave(""), false, 0},
    };
    for (auto& c : cases) {
        KWaveFormat wave;
        const unsigned char* pcm = nullptr;
        size_t bytes = 0;
        auto* bytesIn = reinterpret_cast<const unsigned char*>(c.file.data());
        EXPECT_EQ(KSoundDecoder::readWave(bytesIn, c.file.size(), wave, pcm, bytes), c.ok)
            << c.name;
        // Every accepted case uses one channel, 44100 Hz and 16 bits, and its data is 400 bytes of
        // 'x'.
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.name;
            EXPECT_EQ(wave.channels, 1) << c.name;
            EXPECT_EQ(wave.samplesPerSec, 44100u) << c.name;
            EXPECT_EQ(wave.bitsPerSample, 16) << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pcm), bytes),
                      std::string(bytes, 'x'))
                << c.name;
        }
    }
}

TEST_F(KSoundTest, TruncatedWavePlaysWhatIsPresentAndEmptyOrOddOnesFail) {
    // 1000 frames declared, 300 present.
    std::string cut = riffWave(riffChunk("fmt ", waveFormatBody(1, 44100, 16)) +
                               riffChunk("data", pcm16Bytes(constantSamples(300, 1, 500)), 2000));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(dir.write("cut.wav", cut).c_str(), 100, false, 1));
    sound.playSample();
    std::vector<int16_t> out = render(400);
    EXPECT_EQ(audibleFrames(out, 0, 300), 300u);
    EXPECT_EQ(audibleFrames(out, 300, 400), 0u);

    dir.write("empty.wav", "");
    dir.write("zero.wav", waveFile(1, 44100, 16, ""));
    dir.write("24bit.wav", waveFile(1, 44100, 24, std::string(300, 'x')));
    // The same `sound` still holds the cut file from above. A failed load must therefore also drop
    // what was loaded before, or `playSample` would still sound.
    for (const char* name : {"empty.wav", "zero.wav", "24bit.wav", "missing.wav"}) {
        EXPECT_FALSE(sound.loadSample(dir.file(name).c_str(), 100, false, 1)) << name;
        sound.playSample(); // nothing to play: does nothing
        EXPECT_FALSE(sound.isPlaying()) << name;
    }
}

// Both ends, 1000 and 192000, are accepted; one past either end is refused. A refused rate leaves
// nothing playing.
TEST_F(KSoundTest, RatesOutsideOneThousandToOneHundredNinetyTwoThousandAreRefused) {
    struct {
        long rate;
        bool loads;
    } cases[] = {{999, false},   {1000, true},    {44100, true},
                 {192000, true}, {192001, false}, {2000000000, false}};
    for (auto& c : cases) {
        KSound sound;
        const std::string path = dir.write("rate.wav", monoWave(100, 1000, c.rate));
        EXPECT_EQ(sound.loadSample(path.c_str(), 100, false, 1), c.loads) << c.rate;
        sound.playSample();
        EXPECT_EQ(sound.isPlaying(), c.loads) << c.rate;
    }
}

TEST_F(KSoundTest, LoopingSampleRepeatsUntilStopped) {
    std::string path = dir.write("dc.wav", monoWave(100, 1000));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, true, 1));
    sound.playSample();
    // A 100-frame looping sample fills all 1000 frames without a gap.
    std::vector<int16_t> out = render(1000);
    EXPECT_EQ(audibleFrames(out, 0, 1000), 1000u);
    EXPECT_TRUE(sound.isPlaying());
    sound.stopSample();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(100), 0, 100), 0u);
}

// The output is 255 × 0.8 = 204 on the left, and pan −100 silences the right. Playing at double
// speed, the 100 frames last 50 output frames.
TEST_F(KSoundTest, PlaySampleWithFrequencyVolumeAndPan) {
    std::string path =
        dir.write("dc.wav", waveFile(2, 44100, 16, pcm16Bytes(constantSamples(100, 2, 255))));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 1));
    // 44100 is twice the base frequency of 22050: the sample plays at double speed.
    sound.playSample(44100, 80, -100, false);
    std::vector<int16_t> out = render(200);
    EXPECT_EQ(out[0], 204);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(audibleFrames(out, 0, 200), 50u);
}

// After `freeChannel`, every play, volume, pan and stop call does nothing until the next
// `loadSample`. The reload, with one channel and no loop, sounds for exactly its 100 frames.
TEST_F(KSoundTest, FreeChannelSilencesTheSoundUntilItIsLoadedAgain) {
    std::string path = dir.write("dc.wav", monoWave(100, 1000));
    KSound sound;
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, true, 2));
    sound.playSample();
    EXPECT_EQ(audibleFrames(render(200), 0, 200), 200u);
    sound.freeChannel();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(200), 0, 200), 0u);
    // Without channels nothing plays, whatever is asked.
    sound.playSample();
    sound.setVolume(100);
    sound.setPan(50);
    sound.stopSample();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(200), 0, 200), 0u);
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 1));
    sound.playSample();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(200), 0, 200), 100u);
}

class KSoundStreamTest : public KSoundTest {
protected:
    // 11025 frames is 0.25 s at 44100; 10.8 buffers implies 1024-frame buffers.
    static constexpr size_t kFrames = 11025; // a quarter of a second, 10.8 buffers
    std::string ogg = oggVorbisFile(sineSamples(kFrames, 2, 44100, 441, 8000), 2, 44100);
};

TEST_F(KSoundStreamTest, StreamWithoutLoopEnds) {
    KSound sound;
    // Loading alone does not start playback.
    ASSERT_TRUE(sound.loadStream(dir.write("music.ogg", ogg).c_str()));
    EXPECT_FALSE(sound.isPlaying());
    sound.playStream(false);
    EXPECT_TRUE(sound.isPlaying());
    std::vector<int16_t> first = render(kFrames / 2);
    EXPECT_GT(rms(first, 0, kFrames / 2), 4000);
    EXPECT_TRUE(sound.isPlaying());
    // Not playing once the last full buffer starts; the shorter rest is not heard.
    render(kFrames / 2);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(4096), 0, 4096), 0u);
}

TEST_F(KSoundStreamTest, LoopingStreamPlaysUntilStopped) {
    KSound sound;
    ASSERT_TRUE(sound.loadStreamFromPtr(ogg.data(), ogg.size()));
    sound.playStream(true);
    // Four lengths of the stream force at least three wraps, and the sound in the last quarter
    // shows the loop restarted each time.
    std::vector<int16_t> out = render(kFrames * 4);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_GT(rms(out, kFrames * 3, kFrames * 4), 4000);
    sound.stopStream();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(audibleFrames(render(4096), 0, 4096), 0u);
    // Playing or stopping the stream took the device's lock at least once.
    EXPECT_GT(platform->audioLocks, 0);
}

// A second `playStream` must rewind the decoder, so the first 3000 frames after it equal the first
// 3000 frames after the original start.
TEST_F(KSoundStreamTest, PlayStreamStartsOverFromTheBeginning) {
    KSound sound;
    ASSERT_TRUE(sound.loadStreamFromPtr(ogg.data(), ogg.size()));
    sound.playStream(true);
    std::vector<int16_t> first = render(3000);
    render(5000);
    sound.playStream(true);
    EXPECT_EQ(render(3000), first);
}

TEST_F(KSoundStreamTest, MusicMasterVolumeReachesAPlayingStreamAtTheNextBuffer) {
    KSound sound;
    ASSERT_TRUE(sound.loadStreamFromPtr(ogg.data(), ogg.size()));
    sound.setVolume(100);
    sound.playStream(true);
    // After setting the music master to 0, one more buffer is rendered so the change takes effect;
    // only the 2048 frames after that must be silent. Raising it back works the same way.
    render(1024);
    KSound::setGlobalVolumes(0, -1);
    render(1024); // the next buffer applies the new master volume
    EXPECT_EQ(audibleFrames(render(2048), 0, 2048), 0u);
    KSound::setGlobalVolumes(100, -1);
    render(1024);
    EXPECT_GT(rms(render(2048), 0, 2048), 4000);
}

// `isMusicPaused` and `pollStream` both report whether the stream is playing, whatever argument
// `pollStream` gets. The other older calls leave the stream as it is: it keeps sounding after
// `killModule`.
TEST_F(KSoundStreamTest, OlderInterfaceReportsThePlayingFlagAndChangesNothing) {
    KSound sound;
    EXPECT_FALSE(sound.isMusicPaused());
    EXPECT_FALSE(sound.pollStream(true));
    ASSERT_TRUE(sound.loadStreamFromPtr(ogg.data(), ogg.size()));
    EXPECT_FALSE(sound.isMusicPaused());
    sound.playStream(false);
    EXPECT_TRUE(sound.initDone());
    EXPECT_EQ(sound.getError(), 0);
    sound.killModule();
    sound.startNotifiers();
    std::vector<int16_t> out = render(kFrames / 2);
    EXPECT_GT(rms(out, 0, kFrames / 2), 4000);
    EXPECT_TRUE(sound.isMusicPaused());
    EXPECT_TRUE(sound.pollStream(false));
    render(kFrames / 2);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_FALSE(sound.isMusicPaused());
    EXPECT_FALSE(sound.pollStream(true));
}

// The first 100 bytes of a valid Ogg file, 5000 bytes of filler, and a missing file all fail to
// load. A play after those failures starts nothing.
TEST_F(KSoundStreamTest, DamagedStreamsFailToLoad) {
    std::string cut = ogg.substr(0, 100);
    std::string garbage(5000, 'g');
    KSound sound;
    EXPECT_FALSE(sound.loadStreamFromPtr(cut.data(), cut.size()));
    EXPECT_FALSE(sound.loadStreamFromPtr(garbage.data(), garbage.size()));
    EXPECT_FALSE(sound.loadStream(dir.file("missing.ogg").c_str()));
    sound.playStream(false);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(KSoundTest, ModulePlaysEndsLoopsAndRendersToAFile) {
    std::string path = dir.write("tiny.mod", tinyModule());
    KSound sound;
    ASSERT_TRUE(sound.loadModule(path.c_str()));
    sound.playModule(false);
    std::vector<int16_t> out = render(10000);
    EXPECT_GT(rms(out, 0, 10000), 500);
    EXPECT_TRUE(sound.isPlaying());
    render(20000); // the song lasts 21168 frames
    EXPECT_FALSE(sound.isPlaying());

    sound.playModule(true);
    out = render(60000);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_GT(rms(out, 50000, 60000), 500);
    sound.stopModule();
    EXPECT_FALSE(sound.isPlaying());

    // The raw output has 4 bytes per stereo 16-bit frame. The whole file must come out near 21168
    // frames, and it can be written after `stopModule`.
    ASSERT_TRUE(sound.modToRaw(dir.file("whole.raw").c_str(), 0));
    size_t whole = TempDir::read(dir.file("whole.raw")).size();
    EXPECT_GT(whole, 20000u * 4);
    EXPECT_LT(whole, 23000u * 4);
    ASSERT_TRUE(sound.modToRaw(dir.file("part.raw").c_str(), 4096 * 4));
    EXPECT_EQ(TempDir::read(dir.file("part.raw")).size(), 5120u * 4); // first past 4096 frames

    EXPECT_FALSE(sound.loadModule(dir.file("missing.mod").c_str()));
}

// The device is opened by the first live sound and closed only when the last one is destroyed.
TEST_F(KSoundTest, DeviceIsOpenWhileAnySoundLives) {
    {
        KSound first;
        EXPECT_TRUE(platform->audioOpen);
        { KSound second; }
        EXPECT_TRUE(platform->audioOpen);
    }
    EXPECT_FALSE(platform->audioOpen);
}

// Setting the value to 0 beforehand shows that the first sound writes 64 itself. The 63 written in
// between survives the second sound's construction. Once both are gone, the next sound counts as
// first again and resets it to 64.
TEST_F(KSoundTest, OnlyTheFirstLiveSoundSetsDumbUp) {
    // The device's thread reads DUMB's settings while it renders a module: a sound made while
    // another lives leaves them as they are.
    dumb_it_max_to_mix = 0;
    {
        KSound first;
        EXPECT_EQ(dumb_it_max_to_mix, 64);
        dumb_it_max_to_mix = 63;
        KSound second;
        EXPECT_EQ(dumb_it_max_to_mix, 63);
    }
    KSound again;
    EXPECT_EQ(dumb_it_max_to_mix, 64);
}

TEST(KSoundInit, InitCountsAnotherObjectThatNoDestructorTakesBack) {
    // In a child process: the count it leaves behind would keep the device open for the rest.
    ScopedDeathTestChild child;
    // The block runs in a child process, so the count that `init` adds cannot leak into later
    // tests. Exit code 0 requires the device still to be open after the sound is destroyed, and no
    // failed expectation inside the child.
    EXPECT_EXIT(
        {
            ScopedFakePlatform platform;
            {
                // Gone before exit(), which runs no destructor of this block's objects.
                TempDir dir;
                KSound sound;
                sound.init();
                // DUMB's loaders are still registered.
                EXPECT_TRUE(sound.loadModule(dir.write("tiny.mod", tinyModule()).c_str()));
            }
            exit(platform->audioOpen && !::testing::Test::HasFailure() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// With no device available, loading, playing and stopping still update the play flags. The device
// is never opened and no lock is taken.
TEST(KSoundWithoutDevice, SoundsLoadAndReportWithoutADevice) {
    ScopedFakePlatform platform;
    platform->audioAvailable = false;
    TempDir dir;
    KSound sample;
    ASSERT_TRUE(sample.loadSample(dir.write("dc.wav", monoWave(100, 1000)).c_str(), 80, false, 2));
    sample.playSample();
    EXPECT_TRUE(sample.isPlaying());
    KSound stream;
    std::string ogg = oggVorbisFile(sineSamples(4410, 1, 22050, 441, 8000), 1, 22050);
    ASSERT_TRUE(stream.loadStreamFromPtr(ogg.data(), ogg.size()));
    stream.playStream(true);
    EXPECT_TRUE(stream.isPlaying());
    stream.stopStream();
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_FALSE(platform->audioOpen);
    EXPECT_EQ(platform->audioLocks, 0);
}

// The environment variable is set before any sound exists, so SDL sees it when the device is first
// opened. The stream lasts 0.3 s and the sample 0.1 s. The loop polls every 10 ms and gives up
// after 10 s, so a stalled device thread fails the test instead of hanging it.
TEST(KSoundOnDummyDriver, StreamAndSamplePlayOutOnTheDevicesThread) {
    // The real platform: SDL's dummy driver calls the mixer from its own thread in real time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    std::string ogg = oggVorbisFile(sineSamples(13230, 2, 44100, 441, 8000), 2, 44100);
    KSound stream;
    KSound sample;
    ASSERT_TRUE(stream.loadStreamFromPtr(ogg.data(), ogg.size()));
    ASSERT_TRUE(sample.loadSample(dir.write("dc.wav", monoWave(4410, 1000)).c_str(), 80, false, 1));
    stream.playStream(false);
    sample.playSample();
    EXPECT_TRUE(stream.isPlaying());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((stream.isPlaying() || sample.isPlaying()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_FALSE(sample.isPlaying());
}

} // namespace
