// libFuzzer target: any bytes as a sync editor's stream, fed to the message reader in pieces.
// The first byte gives the number of tracks asked for, the second the piece size; the rest is the
// stream, preceded by the editor's greeting when the first byte is even. Whatever comes, the
// reader hands out only valid commands, and nothing once it has refused the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rocket_protocol.h"

namespace rocket = democore::rocket;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t tracks = data[0] >> 1;
    const std::size_t piece = std::max<std::size_t>(1, data[1]);
    std::vector<std::uint8_t> stream;
    if ((data[0] & 1) == 0) stream.assign(rocket::kEditorGreeting.begin(), rocket::kEditorGreeting.end());
    stream.insert(stream.end(), data + 2, data + size);

    rocket::MessageReader reader;
    reader.setTrackCount(tracks);
    bool refused = false;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
        for (;;) {
            const rocket::ReadResult result = reader.next();
            if (refused && result.command) __builtin_trap();
            if (!result.problem.empty()) refused = true;
            if (!result.command) break;
            if (const auto* key = std::get_if<rocket::SetKey>(&*result.command)) {
                if (key->track >= tracks || static_cast<int>(key->interpolation) > 3) __builtin_trap();
            }
            if (const auto* gone = std::get_if<rocket::DeleteKey>(&*result.command)) {
                if (gone->track >= tracks) __builtin_trap();
            }
        }
    }
    return 0;
}
