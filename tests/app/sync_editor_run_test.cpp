// The address --rocket takes: a host, a port, both or neither; a port that is not one is refused.
#include "app/sync_editor_run.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using democore::EditorAddress;

TEST(EditorAddress, HostAndPortEachHaveADefault) {
    const struct {
        std::string text;
        std::optional<EditorAddress> address;
    } cases[] = {
        {"", EditorAddress{"127.0.0.1", 1338}},
        {"editor.local", EditorAddress{"editor.local", 1338}},
        {"10.0.0.2:1400", EditorAddress{"10.0.0.2", 1400}},
        {":1400", EditorAddress{"127.0.0.1", 1400}},
        {"host:65535", EditorAddress{"host", 65535}},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:", std::nullopt},
        {"host:12x", std::nullopt},
        {"host:-1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(democore::parseEditorAddress(c.text), c.address) << c.text;
    }
}
