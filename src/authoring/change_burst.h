// Turns a burst of file changes into one action: an editor's save is several events (a
// temporary file written, renamed, the old one deleted), and saving a script and a shader
// together is several saves. The action is due once nothing has changed for the quiet time.
#pragma once

#include <cstdint>

namespace democore {

class ChangeBurst {
public:
    explicit ChangeBurst(std::uint32_t quietMs) : quietMs_(quietMs) {}

    void noteChange(std::uint32_t nowMs) {
        pending_ = true;
        lastChange_ = nowMs;
    }
    // True once per burst: at the first call at least the quiet time after its last change.
    bool settled(std::uint32_t nowMs) {
        // Unsigned difference: right across the clock's wrap.
        if (!pending_ || nowMs - lastChange_ < quietMs_) return false;
        pending_ = false;
        return true;
    }
    bool pending() const { return pending_; }

private:
    std::uint32_t quietMs_;
    bool pending_ = false;
    std::uint32_t lastChange_ = 0;
};

}  // namespace democore
