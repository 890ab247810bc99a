// Loading a 4-minute stereo Ogg Vorbis song: our layer (which decodes while it plays) beside
// libsndfile decoding the whole file, with the resident memory each one costs, and what a
// seek and a mixing pass cost while the song plays.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "core/sound.h"
#include "platform/audio_mixer.h"
#include "platform/audio_system.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 240;
const char* const kSongPath = "bench_song_4min.ogg";

// Two detuned tones and a little noise: enough for the encoder to do real work.
void writeSong() {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(kSongPath, SFM_WRITE, &info);
    if (file == nullptr) std::abort();
    std::vector<float> second(kRate * 2);
    unsigned noise = 1;
    for (int s = 0; s < kSeconds; ++s) {
        for (int i = 0; i < kRate; ++i) {
            const double t = s + static_cast<double>(i) / kRate;
            noise = noise * 1664525u + 1013904223u;
            const float hiss = (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.05f;
            second[i * 2] =
                static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 331 * t)) + hiss;
            second[i * 2 + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 277 * t)) + hiss;
        }
        sf_writef_float(file, second.data(), kRate);
    }
    sf_close(file);
}

const std::vector<std::uint8_t>& songBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream probe(kSongPath, std::ios::binary);
        if (!probe) writeSong();
        std::ifstream in(kSongPath, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

struct MemorySource {
    const std::vector<std::uint8_t>* bytes;
    sf_count_t position = 0;
};
sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemorySource*>(user)->bytes->size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemorySource*>(user);
    const sf_count_t size = memLength(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : size;
    if (base + offset < 0 || base + offset > size) return -1;
    return m->position = base + offset;
}
sf_count_t memRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<MemorySource*>(user);
    const sf_count_t n = std::min(count, memLength(user) - m->position);
    std::memcpy(out, m->bytes->data() + m->position, static_cast<std::size_t>(n));
    m->position += n;
    return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemorySource*>(user)->position; }

// libsndfile alone: the whole song decoded from memory into float PCM.
std::vector<float> decodeWhole(const std::vector<std::uint8_t>& bytes) {
    MemorySource source{&bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &source);
    std::vector<float> pcm;
    if (file == nullptr) return pcm;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0) {
        pcm.insert(pcm.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    return pcm;
}

void BM_BareDecodeWholeSong(benchmark::State& state) {
    const auto& bytes = songBytes();
    std::size_t samples = 0;
    for (auto _ : state) {
        std::vector<float> pcm = decodeWhole(bytes);
        samples = pcm.size();
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["pcm_MB"] = static_cast<double>(samples * sizeof(float)) / 1e6;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_BareDecodeWholeSong)->Unit(benchmark::kMillisecond)->Iterations(3);

// Our layer's load: the file bytes taken over, checked to the last block, ready to play.
void BM_LayerCreateSound(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<platform::AudioSystem> system;
    if (platform::AudioSystem::create(system) != platform::AudioResult::ok ||
        system->init(4) != platform::AudioResult::ok) {
        state.SkipWithError("no audio system");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<platform::AudioSound> sound;
        benchmark::DoNotOptimize(system->createSound(songBytes(), sound));
    }
}
BENCHMARK(BM_LayerCreateSound)->Unit(benchmark::kMillisecond);

// The demo's path: SoundStream::load reads the file and makes the sound.
void BM_SoundStreamLoadFromFile(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    songBytes();
    democore::Sound* sound = democore::Sound::create();
    if (!sound->setUp()) state.SkipWithError("no audio system");
    for (auto _ : state) {
        democore::SoundStream stream;
        benchmark::DoNotOptimize(stream.load(kSongPath));
    }
    sound->release();
}
BENCHMARK(BM_SoundStreamLoadFromFile)->Unit(benchmark::kMillisecond);

// Resident memory a loaded, playing song adds, for both ways; measured once each.
void BM_ResidentMemory(benchmark::State& state) {
    const bool wholeDecode = state.range(0) == 1;
    const auto& bytes = songBytes();
    for (auto _ : state) {
        const long before = residentKb();
        if (wholeDecode) {
            std::vector<float> pcm = decodeWhole(bytes);
            state.counters["resident_MB"] = static_cast<double>(residentKb() - before) / 1024.0;
            benchmark::DoNotOptimize(pcm.data());
        } else {
            auto data = std::make_shared<platform::SoundData>();
            data->bytes = bytes;
            if (platform::probeSound(*data) != platform::AudioResult::ok) state.SkipWithError("probe failed");
            platform::Mixer mixer(kRate, 2, 4);
            platform::ChannelId id;
            if (mixer.start(data, false, id) != platform::AudioResult::ok) state.SkipWithError("start failed");
            std::vector<float> out(1024 * 2);
            for (int i = 0; i < 50; ++i) mixer.mix(out.data(), 1024);
            state.counters["resident_MB"] = static_cast<double>(residentKb() - before) / 1024.0;
        }
    }
    state.SetLabel(wholeDecode ? "whole decode" : "decode while playing");
}
BENCHMARK(BM_ResidentMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// One device buffer (1024 frames) of steady playback, the same right after a seek, and with the
// sound off (volume 0), which only moves the position.
void BM_MixBuffer(benchmark::State& state) {
    const bool seekFirst = state.range(0) == 1;
    auto data = std::make_shared<platform::SoundData>();
    data->bytes = songBytes();
    if (platform::probeSound(*data) != platform::AudioResult::ok) state.SkipWithError("probe failed");
    platform::Mixer mixer(kRate, 2, 4);
    platform::ChannelId id;
    if (mixer.start(data, false, id) != platform::AudioResult::ok) state.SkipWithError("start failed");
    if (state.range(0) == 2) (void)mixer.setVolume(id, 0.0f);
    std::vector<float> out(1024 * 2);
    unsigned target = 0;
    for (auto _ : state) {
        if (seekFirst) {
            target = (target + 37123) % 230000;
            (void)mixer.setPosition(id, target);
        }
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(state.range(0) == 2 ? "sound off" : seekFirst ? "after a seek" : "steady playback");
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A fixed threshold keeps every large buffer in its own mapping that is returned on free, so
    // the resident-memory figures are not hidden by heap reuse.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    democore::Log::reopen("bench_log.txt");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
