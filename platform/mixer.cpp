// The software mixer: sample channels and one music stream mixed into float stereo.
#include "platform/mixer.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/storage.hpp"

namespace platform {

namespace {

// Gains move by this much per output frame, so a full swing from silence to full volume, or back,
// takes kRampFrames frames.
constexpr float kRampStep = 1.0f / Mixer::kRampFrames;
// The music counters musicRead_ and musicWrite_ count frames without ever wrapping; only their low
// bits, taken with this mask, pick a slot in the ring. The static_assert checks that the ring's
// frame count is a power of two, which masking needs.
constexpr int64_t kRingMask = Mixer::kMusicRingFrames - 1;
static_assert((Mixer::kMusicRingFrames & kRingMask) == 0, "the music ring wraps by masking");

// Moves cur towards target by at most one ramp step.
inline float Approach(float cur, float target) {
    // Clamps at the target rather than overshooting it, so the callers' exact `!=` tests against
    // the target become false once the ramp is done.
    if (cur < target) return std::min(cur + kRampStep, target);
    return std::max(cur - kRampStep, target);
}

// Each public per-channel call returns without effect when this is false.
bool ValidChannel(int channel) { return channel >= 0 && channel < kSoundChannels; }

float Clamp(float v, float lo, float hi, float fallback) {
    // Without this test a NaN would come out as `lo`, since every comparison with NaN is false
    // (pan fully left, rate at its slowest). Here it gets the caller's neutral fallback instead.
    if (!(v == v)) return fallback;  // NaN
    return std::min(hi, std::max(lo, v));
}

// An Ogg stream read from memory: sounds and music are read whole through the storage rule, so
// the decoder never opens a file of its own.
struct OggBytes {
    // The decoder's cursor over bytes it does not own; OggRead and OggSeek keep `at` within
    // 0..size.
    const char* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

// Hands over only whole items: with size 1, count 4096 and 100 bytes left it gives 100. Returning
// 0 is how the decoder learns that the stream has ended.
size_t OggRead(void* out, size_t size, size_t count, void* source) {
    auto* ogg = static_cast<OggBytes*>(source);
    // Guards the division below.
    if (size == 0) return 0;
    const size_t items = std::min(count, (ogg->size - ogg->at) / size);
    std::memcpy(out, ogg->data + ogg->at, items * size);
    ogg->at += items * size;
    return items;
}

// `base` is the end of the data unless whence says otherwise. A seek that would land outside
// 0..size is refused with -1 and leaves `at` as it was. For example, with size 1000, at 900 and
// SEEK_CUR, an offset of 200 fails because 200 > 1000 - 900.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* ogg = static_cast<OggBytes*>(source);
    const auto size = static_cast<ogg_int64_t>(ogg->size);
    ogg_int64_t base = size;  // SEEK_END
    if (whence == SEEK_SET) base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(ogg->at);
    if (offset < -base || offset > size - base) return -1;
    ogg->at = static_cast<size_t>(base + offset);
    return 0;
}

long OggTell(void* source) {
    return static_cast<long>(static_cast<OggBytes*>(source)->at);
}

// The close slot is null because the bytes belong to the caller, and the decoder has nothing of
// its own to close.
constexpr ov_callbacks kOggFromMemory = {OggRead, OggSeek, nullptr, OggTell};

// A Vorbis packet takes at least one byte of its page and makes at most half of the longest block
// (8192 samples) in frames: more frames than this no file of its size holds.
constexpr int64_t kMostFramesPerByte = 4096;

// The limit is given in seconds at 48000 frames a second, whatever rate the refused sound has.
std::string TooLong() {
    return "it lasts longer than " + std::to_string(kMaxSoundFrames / 48000) +
           " seconds, far longer than any sound effect";
}

// Decodes a whole Ogg Vorbis stream into interleaved stereo floats. Mono sources are doubled and
// any channels beyond two are dropped. `why` is set first, so every early null return carries a
// reason, and it is cleared only on success. `giveUp` is checked once per read.
SamplePtr DecodeVorbis(const std::string& bytes, std::string& why, const std::atomic<bool>* giveUp) {
    OggVorbis_File vf;
    OggBytes source{bytes.data(), bytes.size(), 0};
    why = "it is not an Ogg Vorbis or a RIFF WAVE sound, or it is damaged";
    // Closer is made only after the open succeeds, so the ov_clear it runs has a stream to clear.
    if (ov_open_callbacks(&source, &vf, nullptr, 0, kOggFromMemory) < 0) return nullptr;
    // Closed on every way out, a sound too long for the memory left among them.
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};
    // The rate comes from this info alone and holds for the whole sample.
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return nullptr;
    auto sample = std::make_shared<Sample>();
    sample->rate = static_cast<int>(info->rate);
    // The length the last page claims is only a claim: a damaged file may claim days. Room is set
    // aside for no more than the file can hold, nor than an effect may last.
    const int64_t claimed = ov_pcm_total(&vf, -1);
    // The smallest of the claim, the effect limit and what the byte count allows. For example, a
    // 1000-byte file claiming a day gets room for at most 4,096,000 frames, or kMaxSoundFrames if
    // that is smaller. A zero or negative result reserves nothing.
    const int64_t room =
        std::min({claimed, kMaxSoundFrames, static_cast<int64_t>(bytes.size()) * kMostFramesPerByte});
    // Two floats per frame.
    if (room > 0) sample->data.reserve(static_cast<size_t>(room) * 2);
    bool failed = false;
    for (;;) {
        if (giveUp && giveUp->load()) {
            why = "the game is closing";
            return nullptr;
        }
        float** pcm = nullptr;
        int section = 0;
        // Asks for up to 4096 frames. `section` names the link of a chained stream that the frames
        // came from.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        // A gap in the data: skipped, and reading goes on.
        if (n == OV_HOLE) continue;
        // Any other error ends decoding. What was decoded so far is kept, as shown below.
        if (n < 0) {
            failed = true;
            break;
        }
        // The limit is checked before appending, so `data` never grows past it.
        if (sample->Frames() + n > kMaxSoundFrames) {
            why = TooLong();
            return nullptr;
        }
        vorbis_info* si = ov_info(&vf, section);
        // The channel count is looked up per link, because chained links may differ; a missing
        // info is taken as mono.
        int channels = si ? si->channels : 1;
        for (long i = 0; i < n; ++i) {
            float l = pcm[0][i];
            sample->data.push_back(l);
            sample->data.push_back(channels > 1 ? pcm[1][i] : l);
        }
    }
    // A read error after some frames yields the partial sound. A stream that ends cleanly with no
    // frames still yields an empty sample, which MixVoice stops at once.
    if (failed && sample->data.empty()) return nullptr;
    why.clear();
    return sample;
}

// Whether every chunk of a RIFF file lies inside it. The decoder sizes its buffers by the lengths
// the chunks declare, so a damaged file of a few bytes could otherwise claim gigabytes.
bool ChunksFit(const std::string& bytes) {
    // Going through Uint8 keeps bytes above 127 from sign-extending when they are shifted.
    const auto byte = [&bytes](size_t at) { return static_cast<size_t>(static_cast<Uint8>(bytes[at])); };
    // Skips the 12-byte RIFF header of tag, size and form type.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        // Each chunk's length is the little-endian 32-bit value after its 4-byte tag.
        const size_t length = byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24;
        // Written as a subtraction so that it cannot overflow; the loop already ensures at + 8 <=
        // size.
        if (length > bytes.size() - at - 8) return false;
        // Chunks are padded to even lengths. For example, a 5-byte chunk at 12 puts the next one
        // at 12 + 8 + 5 + 1 = 26. A final pad byte that is missing only ends the loop.
        at += 8 + length + (length & 1);
    }
    return true;
}

// Parses the wave with SDL and converts it to 32-bit float stereo at its own rate. The rate is not
// changed here; MixVoice resamples while mixing.
SamplePtr DecodeWave(const std::string& wave, std::string& why) {
    why = "it is a damaged RIFF WAVE sound";
    if (wave.size() < 12 || !ChunksFit(wave)) return nullptr;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream itself, whether the load succeeds or fails.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1, &spec, &buffer,
                        &length))
        return nullptr;
    // Freed on every way out, a sound too long for the memory left among them.
    const std::unique_ptr<Uint8, void (*)(Uint8*)> held(buffer, SDL_FreeWAV);
    SDL_AudioCVT cvt;
    // A wave with an empty data chunk holds no sound to play: refused like a damaged one.
    if (length == 0 || !buffer ||
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq) < 0)
        return nullptr;
    // Bytes per frame: bits per sample over 8, times channels. For example, 16-bit stereo gives 4,
    // so 1,000,000 data bytes are 250,000 frames.
    const int64_t frameBytes = int64_t{SDL_AUDIO_BITSIZE(spec.format) / 8} * std::max<int>(spec.channels, 1);
    if (length / std::max<int64_t>(frameBytes, 1) > kMaxSoundFrames) {
        why = TooLong();
        return nullptr;
    }
    // SDL_ConvertAudio works in place and needs len_mult times the input bytes of room. Turning
    // 16-bit mono into float stereo, for example, grows the data fourfold.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
    // len_cvt is only meaningful when a conversion actually ran.
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    auto sample = std::make_shared<Sample>();
    sample->rate = spec.freq;
    // Whole stereo float frames only (8 bytes each). For example, 1002 bytes give 125 frames, or
    // 250 floats, and the odd trailing bytes are dropped.
    sample->data.resize(static_cast<size_t>(bytes) / (2 * sizeof(float)) * 2);
    std::memcpy(sample->data.data(), work.data(), sample->data.size() * sizeof(float));
    why.clear();
    return sample;
}

}  // namespace

// Sorts by the first four bytes: "RIFF" goes to the wave decoder and anything else is tried as Ogg
// Vorbis. `why` is optional and is set on success too, to empty. `giveUp` reaches only the Vorbis
// path.
SamplePtr DecodeSound(const std::string& bytes, std::string* why, const std::atomic<bool>* giveUp) {
    std::string reason;
    SamplePtr sample;
    if (bytes.empty()) {
        reason = "the file is empty";
    } else if (bytes.compare(0, 4, "RIFF") == 0) {
        sample = DecodeWave(bytes, reason);
    } else {
        sample = DecodeVorbis(bytes, reason, giveUp);
    }
    if (why) *why = reason;
    return sample;
}

// Reads the file through ReadGameFile. A read failure returns null with that read's reason; the
// decode itself cannot be given up.
SamplePtr DecodeSoundFile(const std::string& file, std::string* why) {
    const FileRead read = ReadGameFile(file);
    if (!read.Read()) {
        if (why) *why = read.why;
        return nullptr;
    }
    return DecodeSound(read.bytes, why);
}

// ---------------------------------------------------------------------------------------------
// Mixer

Mixer::Mixer(int deviceRate) : rate_(deviceRate > 0 ? deviceRate : 48000) {
    // The music ring is allocated once at two floats per frame and zeroed. A device rate of zero
    // or less is taken as 48000.
    ring_.assign(static_cast<size_t>(kMusicRingFrames) * 2, 0.f);
}

// Hands an audible main voice to the tail slot so that it ramps to silence instead of cutting off
// with a click. Any tail already fading is replaced, and the main voice is left empty, including a
// sound not yet started.
void Mixer::FadeOut(Channel& ch) {
    Voice& v = ch.main;
    if (v.active && (v.curL > 0.f || v.curR > 0.f)) {
        ch.tail = v;
        ch.tail.fadingOut = true;
    }
    v.active = false;
    v.pending = false;
    v.sample.reset();
}

// The new sound waits as pending, with its gain at 0 so that it ramps up. Mix plays it only after
// StartPending, while the old one fades as the tail. A null sample or a bad channel is ignored.
void Mixer::Play(int channel, SamplePtr sample, bool loop) {
    if (!ValidChannel(channel) || !sample) return;
    Channel& ch = channels_[channel];
    FadeOut(ch);
    Voice& v = ch.main;
    v.sample = std::move(sample);
    v.pos = 0.0;
    v.loop = loop;
    v.pending = true;
    v.fadingOut = false;
    v.curL = v.curR = 0.f;
}

void Mixer::Stop(int channel) {
    if (ValidChannel(channel)) FadeOut(channels_[channel]);
}

// Only the main voice counts, so a sound that is merely fading out already reads as stopped (0).
int Mixer::State(int channel) const {
    if (!ValidChannel(channel)) return 0;
    const Voice& v = channels_[channel].main;
    return (v.pending || v.active) ? 1 : 0;
}

void Mixer::SetVolume(int channel, float volume) {
    if (ValidChannel(channel)) channels_[channel].volume = Clamp(volume, 0.f, 1.f, 0.f);
}

void Mixer::SetPan(int channel, float pan) {
    if (ValidChannel(channel)) channels_[channel].pan = Clamp(pan, -1.f, 1.f, 0.f);
}

// The clamp also turns NaN into normal speed, 1.
void Mixer::SetRate(int channel, float rate) {
    // A zero or negative speed would hold a one-shot sound on its channel for ever.
    if (ValidChannel(channel)) channels_[channel].rate = Clamp(rate, 1.f / 256.f, 64.f, 1.f);
}

// Every sound asked for since the last call starts here together, so they begin in the same Mix.
void Mixer::StartPending() {
    for (Channel& ch : channels_) {
        if (ch.main.pending) {
            ch.main.pending = false;
            ch.main.active = true;
        }
    }
}

// Mix and Advance only clear `active`; the samples of finished voices are let go here. Pending
// voices keep theirs.
void Mixer::ReleaseFinished() {
    for (Channel& ch : channels_) {
        if (!ch.main.active && !ch.main.pending) ch.main.sample.reset();
        if (!ch.tail.active) ch.tail.sample.reset();
    }
}

// Resamples by linear interpolation at step = sample rate / device rate × channel rate. For
// example, a 22050 Hz sound on a 44100 Hz device at rate 1 steps 0.5, so each source frame spans
// two output frames. Gains ramp toward their targets one step per frame.
void Mixer::MixVoice(Voice& v, const Channel& ch, float* out, int frames) {
    const Sample& s = *v.sample;
    const int64_t n = s.Frames();
    // An empty sample has nothing to play and stops at once.
    if (n <= 0) {
        v.active = false;
        return;
    }
    const float* data = s.data.data();
    const double step = static_cast<double>(s.rate) / rate_ * ch.rate;
    float targetL = 0.f, targetR = 0.f;
    if (!v.fadingOut) {
        // A pan toward one side lowers only the other side. For example, pan 0.5 gives left =
        // volume × 0.5 and right = volume × 1.
        targetL = ch.volume * std::min(1.f, 1.f - ch.pan);
        targetR = ch.volume * std::min(1.f, 1.f + ch.pan);
    }
    const double end = static_cast<double>(n);
    double pos = v.pos;
    float gl = v.curL, gr = v.curR;
    for (int i = 0; i < frames; ++i) {
        if (gl != targetL || gr != targetR) {
            gl = Approach(gl, targetL);
            gr = Approach(gr, targetR);
        } else if (v.fadingOut) {
            v.active = false;
            break;
        }
        const int64_t i0 = static_cast<int64_t>(pos);
        const float f = static_cast<float>(pos - static_cast<double>(i0));
        const float* a = data + 2 * i0;
        float bl, br;
        // The neighbour past the last frame is the first frame when looping, and silence
        // otherwise.
        if (i0 + 1 < n) {
            bl = a[2];
            br = a[3];
        } else if (v.loop) {
            bl = data[0];
            br = data[1];
        } else {
            bl = br = 0.f;
        }
        out[2 * i] += (a[0] + (bl - a[0]) * f) * gl;
        out[2 * i + 1] += (a[1] + (br - a[1]) * f) * gr;
        pos += step;
        // A looping voice keeps the fraction beyond the end: with n = 100, pos 100.75 becomes
        // 0.75.
        if (pos >= end) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            pos = std::fmod(pos, end);
        }
    }
    v.pos = pos;
    v.curL = gl;
    v.curR = gr;
}

float Mixer::MusicAt(int64_t index, int channel) const {
    return ring_[static_cast<size_t>((index & kRingMask) * 2 + channel)];
}

// musicState_ is 1 while playing, -1 while paused and 0 when stopped. A pause ramps the gain to
// zero and then holds the read position. Frames are interpolated from the ring at musicStep_.
void Mixer::MixMusic(float* out, int frames) {
    if (musicState_ == 0) return;
    const float target = musicState_ == 1 ? musicVolume_ : 0.f;
    for (int i = 0; i < frames; ++i) {
        if (musicCur_ != target) {
            musicCur_ = Approach(musicCur_, target);
        } else if (musicState_ == -1) {
            break;  // paused and silent: hold the position
        }
        // Interpolating needs two frames in the ring. The very last frame after end-of-data is
        // instead blended toward silence.
        const int64_t avail = musicWrite_ - musicRead_;
        float bl, br;
        if (avail >= 2) {
            bl = MusicAt(musicRead_ + 1, 0);
            br = MusicAt(musicRead_ + 1, 1);
        } else if (musicEnded_ && avail == 1) {
            bl = br = 0.f;
        } else {
            // An underrun without end-of-data leaves the rest of the block silent but keeps the
            // track playing, to go on once more frames are pushed.
            if (musicEnded_) musicState_ = 0;
            break;  // ran dry: the rest of this block stays silent
        }
        const float al = MusicAt(musicRead_, 0), ar = MusicAt(musicRead_, 1);
        const float f = static_cast<float>(musicFrac_);
        out[2 * i] += (al + (bl - al) * f) * musicCur_;
        out[2 * i + 1] += (ar + (br - ar) * f) * musicCur_;
        musicFrac_ += musicStep_;
        const auto whole = static_cast<int64_t>(musicFrac_);
        musicFrac_ -= static_cast<double>(whole);
        // The read counter never passes the write counter.
        musicRead_ = std::min(musicRead_ + whole, musicWrite_);
    }
    // The track stops once all the data pushed before MusicEndOfData has been played.
    if (musicEnded_ && musicRead_ == musicWrite_) musicState_ = 0;
}

// Plays the frames saved by MusicStop at the old step while ramping the gain down. It ends when
// the gain reaches zero or the saved frames run out.
void Mixer::MixMusicTail(float* out, int frames) {
    MusicTail& t = musicTail_;
    if (!t.active) return;
    for (int i = 0; i < frames; ++i) {
        t.cur = Approach(t.cur, 0.f);
        const auto i0 = static_cast<int>(t.pos);
        if (t.cur <= 0.f || i0 >= t.frames) {
            t.active = false;
            return;
        }
        const float f = static_cast<float>(t.pos - i0);
        const float* a = t.data.data() + 2 * i0;
        const float bl = i0 + 1 < t.frames ? a[2] : 0.f;
        const float br = i0 + 1 < t.frames ? a[3] : 0.f;
        out[2 * i] += (a[0] + (bl - a[0]) * f) * t.cur;
        out[2 * i + 1] += (a[1] + (br - a[1]) * f) * t.cur;
        t.pos += t.step;
    }
}

// `out` holds `frames` interleaved stereo frames. It is cleared, then fading tails, main voices,
// the music tail and the music are summed into it, and the sum is hard-clipped to -1..1.
void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
    for (Channel& ch : channels_) {
        if (ch.tail.active) MixVoice(ch.tail, ch, out, frames);
        if (ch.main.active) MixVoice(ch.main, ch, out, frames);
    }
    MixMusicTail(out, frames);
    MixMusic(out, frames);
    for (size_t i = 0, n = 2 * static_cast<size_t>(frames); i < n; ++i) {
        out[i] = std::min(1.f, std::max(-1.f, out[i]));
    }
}

// Moves time forward by `frames` without making any sound. Tails are dropped, gains jump straight
// to their targets, and positions move as if played. For example, a looping 44100-frame sound at
// equal rates advanced by 66000 frames ends at 21900.
void Mixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    for (Channel& ch : channels_) {
        ch.tail.active = false;
        Voice& v = ch.main;
        if (!v.active) continue;
        const double n = static_cast<double>(v.sample->Frames());
        const double step = static_cast<double>(v.sample->rate) / rate_ * ch.rate;
        v.curL = ch.volume * std::min(1.f, 1.f - ch.pan);
        v.curR = ch.volume * std::min(1.f, 1.f + ch.pan);
        v.pos += step * static_cast<double>(frames);
        if (v.pos >= n) {
            if (v.loop && n > 0) {
                v.pos = std::fmod(v.pos, n);
            } else {
                v.active = false;
            }
        }
    }
    musicTail_.active = false;
    if (musicState_ == 1) {
        musicCur_ = musicVolume_;
        // Music can only advance as far as has been pushed, and it stops if it passes end-of-data.
        const double wanted = musicFrac_ + musicStep_ * static_cast<double>(frames);
        const auto whole = static_cast<int64_t>(wanted);
        musicFrac_ = wanted - static_cast<double>(whole);
        musicRead_ = std::min(musicRead_ + whole, musicWrite_);
        if (musicEnded_ && musicRead_ == musicWrite_) musicState_ = 0;
    } else if (musicState_ == -1) {
        musicCur_ = 0.f;
    }
}

// Fades out any current track through the tail, then starts empty with its gain ramping up from 0.
// The step is source rate / device rate: a 44100 Hz track on a 48000 Hz device steps 0.91875. A
// rate of zero or less means step 1.
void Mixer::MusicStart(int sourceRate) {
    MusicStop();
    musicStep_ = static_cast<double>(sourceRate > 0 ? sourceRate : rate_) / rate_;
    musicRead_ = musicWrite_ = 0;
    musicFrac_ = 0.0;
    musicEnded_ = false;
    musicCur_ = 0.f;
    musicState_ = 1;
}

void Mixer::MusicStop() {
    if (musicState_ != 0 && musicCur_ > 0.f) {
        // Keep the next few milliseconds to fade them out, so cutting or replacing a track
        // does not click.
        MusicTail& t = musicTail_;
        const int64_t avail = musicWrite_ - musicRead_;
        // The tail keeps as many of the unplayed frames as its buffer holds, or fewer if the ring
        // has fewer.
        t.frames = static_cast<int>(std::min<int64_t>(avail, static_cast<int64_t>(t.data.size() / 2)));
        for (int i = 0; i < t.frames; ++i) {
            t.data[2 * i] = MusicAt(musicRead_ + i, 0);
            t.data[2 * i + 1] = MusicAt(musicRead_ + i, 1);
        }
        // The tail goes on from the same fraction, step and gain, so the fade starts with no jump.
        t.pos = musicFrac_;
        t.step = musicStep_;
        t.cur = musicCur_;
        t.active = t.frames > 0;
    }
    musicState_ = 0;
    musicRead_ = musicWrite_ = 0;
    musicFrac_ = 0.0;
    musicEnded_ = false;
    musicCur_ = 0.f;
}

void Mixer::MusicPause() {
    if (musicState_ == 1) musicState_ = -1;
}

void Mixer::MusicResume() {
    if (musicState_ == -1) musicState_ = 1;
}

void Mixer::MusicSetVolume(float volume) { musicVolume_ = Clamp(volume, 0.f, 1.f, 0.f); }

int Mixer::MusicState() const { return musicState_; }

// No room is offered when stopped or after end-of-data, so MusicPush then accepts nothing.
int Mixer::MusicFreeFrames() const {
    if (musicState_ == 0 || musicEnded_) return 0;
    return static_cast<int>(kMusicRingFrames - (musicWrite_ - musicRead_));
}

// Copies as many frames as there is room for and returns that count. The caller pushes the rest
// later.
int Mixer::MusicPush(const float* stereo, int frames) {
    const int n = std::min(frames, MusicFreeFrames());
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(((musicWrite_ + i) & kRingMask) * 2);
        ring_[at] = stereo[2 * i];
        ring_[at + 1] = stereo[2 * i + 1];
    }
    musicWrite_ += n;
    return n > 0 ? n : 0;
}

// Has no effect while stopped; after it, MixMusic plays out what is left and then stops.
void Mixer::MusicEndOfData() {
    if (musicState_ != 0) musicEnded_ = true;
}

// ---------------------------------------------------------------------------------------------
// MusicStream

struct MusicStream::Impl {
    // `source` points into `track`. The Impl stays put on the heap while its owner changes, so
    // that pointer holds for as long as `vf` lives.
    OggVorbis_File vf;
    // The whole compressed track, read once: a track is a megabyte or two, and decoding it from
    // memory keeps the file's read to the storage rule's single one.
    std::string track;
    OggBytes source;
    // Set by a loop's rewind, so a track that yields nothing after seeking to its start ends
    // instead of seeking forever.
    bool justRewound = false;
};

MusicStream::MusicStream() = default;

MusicStream::~MusicStream() { Close(); }

// Builds the new stream completely before touching the current one, so a failed Open leaves the
// previous track as it was.
bool MusicStream::Open(const std::string& file, bool loop) {
    if (file.empty()) return false;
    auto impl = std::make_unique<Impl>();
    // Why it cannot be read is said by MusicFault, for the line of the caller.
    FileRead read = ReadGameFile(file);
    if (!read.Read()) return false;
    impl->track = std::move(read.bytes);
    impl->source = {impl->track.data(), impl->track.size(), 0};
    if (ov_open_callbacks(&impl->source, &impl->vf, nullptr, 0, kOggFromMemory) < 0) return false;
    vorbis_info* info = ov_info(&impl->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        ov_clear(&impl->vf);
        return false;
    }
    // The old stream is closed only once the new one has opened.
    Close();
    rate_ = static_cast<int>(info->rate);
    impl_ = std::move(impl);
    open_ = true;
    loop_ = loop;
    finished_ = false;
    return true;
}

// ov_clear runs only while a stream is open, since impl_ may be empty.
void MusicStream::Close() {
    if (open_) ov_clear(&impl_->vf);
    impl_.reset();
    open_ = false;
}

// Fills `out` with up to maxFrames interleaved stereo frames and returns how many it made,
// doubling mono sources. It returns 0 once closed or finished. A decode error ends the track after
// the frames made so far.
int MusicStream::Decode(float* out, int maxFrames) {
    if (!open_ || finished_) return 0;
    int done = 0;
    while (done < maxFrames) {
        float** pcm = nullptr;
        int section = 0;
        // Asks for no more than the room left in `out`.
        long n = ov_read_float(&impl_->vf, &pcm, maxFrames - done, &section);
        // A gap in the data is skipped.
        if (n == OV_HOLE) continue;
        if (n < 0) {
            finished_ = true;
            break;
        }
        if (n == 0) {
            // The end: a looping track carries on from its first sample in the same buffer, so
            // the loop has no gap. A track that gives nothing after a rewind is empty and ends.
            if (loop_ && !impl_->justRewound && ov_pcm_seek(&impl_->vf, 0) == 0) {
                impl_->justRewound = true;
                continue;
            }
            finished_ = true;
            break;
        }
        impl_->justRewound = false;
        vorbis_info* si = ov_info(&impl_->vf, section);
        const int channels = si ? si->channels : 1;
        for (long i = 0; i < n; ++i) {
            const float l = pcm[0][i];
            out[2 * (done + i)] = l;
            out[2 * (done + i) + 1] = channels > 1 ? pcm[1][i] : l;
        }
        done += static_cast<int>(n);
    }
    return done;
}

}  // namespace platform
