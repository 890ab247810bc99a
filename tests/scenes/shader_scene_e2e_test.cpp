// Shader scenes end to end: a live-coding style shader in data/shaders/ named by a timeline
// entry, drawn by the real program in stepped runs and an export, on a song made for the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "support/test_songs.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;

// Two seconds of a 200 Hz tone, then two of a 5 kHz tone, at half scale.
void writeTwoToneSong(const std::string& path) {
    std::vector<float> samples(4 * kRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (t < 2.0 ? 200.0 : 5000.0) * t));
    }
    testsongs::writeSamples(path, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, samples);
}

// The spectrum as white bars rising from the bottom, written as such shaders are.
const char* const kBars = R"(#version 410 core
uniform float fGlobalTime;
uniform vec2 v2Resolution;
uniform sampler1D texFFT;
layout(location = 0) out vec4 out_color;
void main() {
    vec2 uv = gl_FragCoord.xy / v2Resolution;
    float level = texture(texFFT, uv.x).r * 4.0;
    out_color = vec4(vec3(uv.y < level ? 1.0 : 0.0), 1.0);
}
)";

void writeProduction(const std::string& shaderName, const std::string& source, const std::string& more = "") {
    fs::create_directories("data/audio");
    writeTwoToneSong("data/audio/song.wav");
    writeFile("data/shaders/" + shaderName + ".glsl", source);
    writeScript(script("song = song.wav;\nendtime = 4000;\n", "shader:" + shaderName + " 0 4000\n") + more);
}

std::vector<std::string> args(std::vector<std::string> more) {
    std::vector<std::string> all{"-C", fs::current_path().string(), "--size", "256x64", "--samples", "0"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// A stepped run capturing the first frames at or after the times (ms), into `folder`.
int steppedRun(const std::string& folder, const std::string& times, int frames = 40,
               const std::map<std::string, std::string>& env = {}) {
    return run(realProgram(), args({"--windowed", "--no-sound", "--step", "100", "--frames", std::to_string(frames),
                                    "--capture", folder, "--capture-times", times}),
               env);
}

// The mean x of the frame's bright pixels, as a fraction of its width; -1 when none is bright.
double brightCentre(const DecodedPng& frame) {
    double sum = 0.0, count = 0.0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.at(x, y)[0] < 128) continue;
            sum += x;
            count += 1.0;
        }
    }
    return count > 0.0 ? sum / count / frame.width : -1.0;
}

double meanGrey(const DecodedPng& frame) {
    double sum = 0.0;
    for (unsigned char value : frame.rgb) sum += value;
    return frame.rgb.empty() ? 0.0 : sum / static_cast<double>(frame.rgb.size());
}

}  // namespace

// The low tone lights bars at the left, the high one further right, where their frequencies lie
// (200 Hz and 5 kHz of the 11 kHz the bins span); a second run and an export give those frames.
TEST(ShaderSceneE2E, SpectrumBarsFollowTheSongAndRepeatInRunsAndExports) {
    const ScratchFolder folder;
    writeProduction("bars", kBars);
    ASSERT_EQ(steppedRun("first", "1000,3000"), 0) << readFile("log.txt");
    ASSERT_EQ(steppedRun("second", "1000,3000"), 0);
    const DecodedPng low = readPng("first/frame_000010.png");
    const DecodedPng high = readPng("first/frame_000030.png");
    ASSERT_TRUE(low.ok() && high.ok());
    EXPECT_NEAR(brightCentre(low), 200.0 / (kRate / 2.0), 0.01);
    EXPECT_NEAR(brightCentre(high), 5000.0 / (kRate / 2.0), 0.01);
    for (const char* frame : {"frame_000010.png", "frame_000030.png"}) {
        EXPECT_EQ(readFile(std::string("first/") + frame), readFile(std::string("second/") + frame)) << frame;
    }

    // At 10 frames a second, frame 30 of the export is at 3 s, as frame 30 of the stepped run.
    ASSERT_EQ(run(realProgram(), args({"--export", "out.mkv", "--fps", "10", "--frames", "31"})), 0) << readFile("log.txt");
    ASSERT_EQ(std::system("ffmpeg -v error -i out.mkv -vf 'select=eq(n\\,30)' -frames:v 1 exported.png"), 0);
    const DecodedPng exported = readPng("exported.png");
    ASSERT_TRUE(exported.ok());
    EXPECT_GT(psnr(high, exported), 30.0);
}

// texPreviousFrame is the scene's own last frame: adding a tenth each frame brightens the picture
// frame by frame until it is white.
TEST(ShaderSceneE2E, ThePreviousFrameFeedsBack) {
    const ScratchFolder folder;
    writeProduction("grow", R"(#version 410 core
uniform vec2 v2Resolution;
uniform sampler2D texPreviousFrame;
layout(location = 0) out vec4 out_color;
void main() {
    vec2 uv = gl_FragCoord.xy / v2Resolution;
    out_color = texture(texPreviousFrame, uv) + vec4(0.1, 0.1, 0.1, 1.0);
}
)");
    ASSERT_EQ(steppedRun("frames", "0,100,200,500,1500", 16), 0) << readFile("log.txt");
    const std::vector<std::pair<const char*, double>> expected = {
        {"frame_000000.png", 0.1}, {"frame_000001.png", 0.2}, {"frame_000002.png", 0.3},
        {"frame_000005.png", 0.6}, {"frame_000015.png", 1.0}};
    for (const auto& [file, grey] : expected) {
        const DecodedPng frame = readPng(std::string("frames/") + file);
        ASSERT_TRUE(frame.ok()) << file;
        EXPECT_NEAR(meanGrey(frame) / 255.0, grey, 0.02) << file;
    }
}

// A shader that does not compile is named in the log with the compiler's line and place; one that
// asks for a picture that is not there reads black and says so once; a driver too old for the
// shaders' version is named as such; the runs go on.
TEST(ShaderSceneE2E, FaultsAreNamedAndTheRunGoesOn) {
    struct Case {
        const char* name;
        const char* source;
        const char* said;
        std::map<std::string, std::string> env;
    };
    const std::vector<Case> cases = {
        {"broken", "#version 410 core\nlayout(location = 0) out vec4 out_color;\nvoid main() {\n    out_color = vec4(1.0)\n}\n",
         "shader broken.glsl does not work: 0:5(", {}},
        {"nopicture", "#version 410 core\nuniform sampler2D texGone;\nlayout(location = 0) out vec4 out_color;\n"
                      "void main() { out_color = texture(texGone, vec2(0.5)); }\n",
         "shader scene nopicture: texGone reads black: there is no picture texGone in data/graphics/", {}},
        {"old", kBars,
         "this driver's GL shading language is 3.30: shader scenes written for #version 410 core or newer will not "
         "compile here (GL 4.1 or newer is needed)",
         {{"MESA_GL_VERSION_OVERRIDE", "3.3COMPAT"}, {"MESA_GLSL_VERSION_OVERRIDE", "330"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        writeProduction(c.name, c.source);
        ASSERT_EQ(steppedRun("frames", "500", 10, c.env), 0);
        EXPECT_TRUE(fs::exists("frames/frame_000005.png"));
        const std::string log = readFile("log.txt");
        const std::size_t at = log.find(c.said);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(c.said, at + 1), std::string::npos) << "said once";
    }
}

// The scene's namespace reaches uniforms of the same names, and a parameter there may follow a
// signal; every shader reads the signals as uniforms too. The half-scale tones are 0.35 loud.
TEST(ShaderSceneE2E, ParametersAndSignalsReachTheShader) {
    const ScratchFolder folder;
    writeProduction("grey", R"(#version 410 core
uniform vec2 v2Resolution;
uniform float level;
uniform float musicLoudness;
uniform vec3 tint;
layout(location = 0) out vec4 out_color;
void main() {
    float x = gl_FragCoord.x / v2Resolution.x;
    out_color = vec4(x < 0.5 ? vec3(level) : vec3(musicLoudness) * tint, 1.0);
}
)", "namespace grey\n{\n    float level = signal loudness\n    vector3 tint = 1 0.5 0\n}\n");
    ASSERT_EQ(steppedRun("frames", "1000", 12), 0) << readFile("log.txt");
    const DecodedPng frame = readPng("frames/frame_000010.png");
    ASSERT_TRUE(frame.ok());
    const double loud = 0.5 / std::sqrt(2.0) * 255.0;
    const auto left = frame.at(frame.width / 4, frame.height / 2);
    const auto right = frame.at(3 * frame.width / 4, frame.height / 2);
    EXPECT_NEAR(left[0], loud, 3.0);
    EXPECT_NEAR(left[2], loud, 3.0);
    EXPECT_NEAR(right[0], loud, 3.0);
    EXPECT_NEAR(right[1], loud / 2, 3.0);
    EXPECT_EQ(right[2], 0);
}

// The check names a shader scene without its file and one that does not compile, as errors, and
// counts a scene's file as used.
TEST(ShaderSceneE2E, TheCheckReportsMissingAndBrokenShaderScenes) {
    const ScratchFolder folder;
    writeProduction("broken", "#version 410 core\nlayout(location = 0) out vec4 out_color;\nvoid main() { out_color = 1.0 }\n");
    writeScript(script("song = song.wav;\nendtime = 4000;\n", "shader:broken 0 2000\nshader:gone 2000 4000\n"));
    const int status = std::system((realProgram() + " -C " + fs::current_path().string() + " --check > report.txt").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string report = readFile("report.txt");
    EXPECT_NE(report.find("timeline entry shader:gone at 2000..4000 ms names no scene"), std::string::npos) << report;
    EXPECT_NE(report.find("shader broken.glsl: 0:3("), std::string::npos) << report;
    // The scene's file is the production's: a release keeps it.
    EXPECT_EQ(report.find("data/shaders/broken.glsl"), std::string::npos) << report;
}
