/*
 * Feeds the music signals to the bound program. Seven float uniforms come straight from
 * MusicSignals, and the three spectra live in 1D float textures owned by one function-local
 * SpectrumTextures. setMusicInputs points each sampler at its unit and, only when one is used,
 * binds the textures, which upload new spectra at most once per signal frame.
 */
#include "gfx/music_inputs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/music_signals.h"

namespace democore {

namespace {

// Seven floats, then three spectra, in the order of kMusicInputNames.
constexpr std::size_t kFloats = 7;
constexpr std::size_t kSpectra = 3;

// The three 1D textures, uploaded once a frame at most.
class SpectrumTextures {
public:
    void bind() {
        const MusicSignals& signals = MusicSignals::instance();
        // names_[0] is 0 before the first call, and glIsTexture gives false for 0, so the first
        // bind makes the textures.
        const bool made = glIsTexture(names_[0]) == GL_TRUE;
        if (!made) make();
        // Fresh textures hold no data yet, so they are filled whatever uploaded_ says.
        if (!made || uploaded_ != signals.frameCount()) upload(signals.values());
        uploaded_ = signals.frameCount();
        // Saved and restored, so the caller's later texture calls still reach its own unit.
        GLint active = GL_TEXTURE0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        for (std::size_t i = 0; i < kSpectra; ++i) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kFirstSpectrumUnit + static_cast<int>(i)));
            glBindTexture(GL_TEXTURE_1D, names_[i]);
        }
        glActiveTexture(static_cast<GLenum>(active));
    }

private:
    void make() {
        glGenTextures(static_cast<GLsizei>(kSpectra), names_.data());
        for (GLuint name : names_) {
            glBindTexture(GL_TEXTURE_1D, name);
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            // Storage for kBins single-channel float texels, with no data; upload fills it.
            glTexImage1D(GL_TEXTURE_1D, 0, GL_R32F, MusicSignals::kBins, 0, GL_RED, GL_FLOAT, nullptr);
        }
    }

    void upload(const MusicSignalValues& values) {
        const std::array<const std::vector<float>*, kSpectra> spectra{&values.spectrum, &values.smoothed,
                                                                       &values.integrated};
        for (std::size_t i = 0; i < kSpectra; ++i) {
            glBindTexture(GL_TEXTURE_1D, names_[i]);
            glTexSubImage1D(GL_TEXTURE_1D, 0, 0, MusicSignals::kBins, GL_RED, GL_FLOAT, spectra[i]->data());
        }
    }

    std::array<GLuint, kSpectra> names_{};
    std::optional<std::uint64_t> uploaded_;
};

SpectrumTextures& spectrumTextures() {
    static SpectrumTextures textures;
    return textures;
}

}  // namespace

void setMusicInputs(const std::vector<GLint>& locations) {
    const MusicSignalValues& values = MusicSignals::instance().values();
    const std::array<float, kFloats> floats{values.loudness, values.onset, values.beat, values.bar,
                                            values.bass,     values.mid,   values.treble};
    for (std::size_t i = 0; i < kFloats && i < locations.size(); ++i) {
        if (locations[i] != -1) glUniform1f(locations[i], floats[i]);
    }
    bool sampled = false;
    // A locations list shorter than all ten names is allowed: with eight entries, only texFFT at
    // index 7 is set, to unit 13.
    for (std::size_t i = 0; i < kSpectra && kFloats + i < locations.size(); ++i) {
        if (locations[kFloats + i] == -1) continue;
        glUniform1i(locations[kFloats + i], kFirstSpectrumUnit + static_cast<int>(i));
        sampled = true;
    }
    if (sampled) spectrumTextures().bind();
}

}  // namespace democore
