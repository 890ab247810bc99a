// The poem disk's music: a list of songs from the script, played one at a time on an audio
// system of its own, independent of the demo's `Sound`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/song_info.h"

namespace platform {
enum class AudioResult : int;
class AudioSystem;
class AudioSound;
class AudioChannel;
}  // namespace platform

namespace poemdisk {

class Jukebox {
public:
    Jukebox();
    ~Jukebox();
    Jukebox(const Jukebox&) = delete;
    Jukebox& operator=(const Jukebox&) = delete;

    // Logs "adding song <title> to index <n>" and appends the song.
    void addSong(const SongInfo& song);
    // Creates and opens the audio system; every failing step logs its error line and stops.
    [[nodiscard]] bool setUp();
    // Plays the song at index (clamped into the list, with a log line) from its beginning.
    void requestSong(int index);
    // Makes the current sound of a file; the previous song's sound is released.
    [[nodiscard]] bool load(const std::string& path);

    // Volume of the songs played from now on and of the one playing; 1 is full.
    void setVolume(float volume);
    // Stops the playing song, if any.
    void stop() { stopCurrent(); }

    const std::vector<SongInfo>& songs() const { return songs_; }
    // Length of the current sound in ms; 0 when none is loaded.
    unsigned getLength() const { return length_; }
    // Play position of the current song in ms; 0 when nothing plays.
    unsigned getPosition() const;
    // Whether a song has been started (and its channel not stopped since).
    bool isStarted() const { return state_ == kStarted; }

private:
    // One line: "Jukebox init error: FMOD error! (<code>) : <text>".
    static void logError(int code);
    // Logs the error line when a step failed; true then.
    static bool failed(platform::AudioResult result);
    void stopCurrent();

    static constexpr int kStarted = 2;

    std::vector<SongInfo> songs_;
    unsigned length_ = 0;
    int state_ = 0;
    float volume_ = 1.0f;
    std::unique_ptr<platform::AudioSystem> system_;
    std::unique_ptr<platform::AudioSound> sound_;
    std::unique_ptr<platform::AudioChannel> channel_;
};

}  // namespace poemdisk
