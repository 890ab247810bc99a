// The sync editor's track names for a script's parameters: one per number, the namespace shown
// capitalised, the component after a dot, strings, ints, bools and blend modes left out; a name
// from an editor's file finds its number whatever its case.
#include "params/sync_track_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace democore;

// Only floats, Vector3s, Color3s, Color4s and ranges become tracks, one per component: x, y, z; r,
// g, b; r, g, b, a; min, max. Inside a namespace the tracks follow that type order, and namespaces
// follow the map's byte order, so "2d" precedes "aa" and "velmora".
TEST(SyncTrackNames, EveryNumberOfEveryNamespaceIsATrack) {
    std::map<std::string, ParamNamespace> namespaces;
    ParamNamespace& velmora = namespaces["velmora"];
    velmora.floats["textglowalpha"] = 1.0f;
    velmora.vectors["campos"] = Vector3(1, 2, 3);
    velmora.colors3["fog"] = Color3(0.1f, 0.2f, 0.3f);
    velmora.colors4["glow"] = Color4(0.1f, 0.2f, 0.3f, 0.4f);
    velmora.ranges["fade"] = Range(0, 1);
    velmora.ints["count"] = 3;
    velmora.bools["on"] = true;
    velmora.strings["title"] = "x";
    velmora.blendModes["blend"] = 1;
    namespaces["aa"].floats["speed"] = 2.0f;
    // A namespace with nothing but its name yields no track.
    namespaces["empty"];
    // Capitalising leaves a leading digit as it is, which gives "2d:x".
    namespaces["2d"].floats["x"] = 1.0f;

    std::vector<std::string> names;
    for (const SyncTrackTarget& target : syncTrackTargets(namespaces)) names.push_back(target.name);
    const std::vector<std::string> expected = {
        "2d:x",
        "Aa:speed",
        "Velmora:textglowalpha",
        "Velmora:campos.x", "Velmora:campos.y", "Velmora:campos.z",
        "Velmora:fog.r", "Velmora:fog.g", "Velmora:fog.b",
        "Velmora:glow.r", "Velmora:glow.g", "Velmora:glow.b", "Velmora:glow.a",
        "Velmora:fade.min", "Velmora:fade.max",
    };
    EXPECT_EQ(names, expected);
}

TEST(SyncTrackNames, EachTrackNamesItsParameterAndComponent) {
    std::map<std::string, ParamNamespace> namespaces;
    namespaces["velmora"].colors4["glow"] = Color4(0.1f, 0.2f, 0.3f, 0.4f);
    namespaces["velmora"].floats["textglowalpha"] = 1.0f;
    const std::vector<SyncTrackTarget> targets = syncTrackTargets(namespaces);
    ASSERT_EQ(targets.size(), 5u);
    // A target carries the shown name, the lower-case namespace, type word and parameter, and a
    // component index that starts at 0 for each parameter. The float's single track comes first,
    // so glow's r, g, b and a take places 1 to 4, and alpha has index 3.
    EXPECT_EQ(targets[0], (SyncTrackTarget{"Velmora:textglowalpha", {"velmora", "float", "textglowalpha"}, 0}));
    EXPECT_EQ(targets[4], (SyncTrackTarget{"Velmora:glow.a", {"velmora", "color4", "glow"}, 3}));
}

TEST(SyncTrackNames, ANameFindsItsTrackWhateverItsCase) {
    std::map<std::string, ParamNamespace> namespaces;
    namespaces["velmora"].colors3["fog"] = Color3(0.1f, 0.2f, 0.3f);
    namespaces["velmora"].floats["textglowalpha"] = 1.0f;
    const std::vector<SyncTrackTarget> targets = syncTrackTargets(namespaces);
    // Matching ignores case but needs the whole name. A colour without its component, a trailing
    // dot, a cut-short parameter and an empty name all find nothing.
    const struct {
        const char* name;
        const char* found;  // null: none
    } cases[] = {
        {"Velmora:textglowalpha", "Velmora:textglowalpha"},
        {"velmora:TEXTGLOWALPHA", "Velmora:textglowalpha"},
        {"VELMORA:Fog.G", "Velmora:fog.g"},
        {"Velmora:fog", nullptr},
        {"Velmora:fog.g.", nullptr},
        {"Velmora:textglowalph", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const SyncTrackTarget* target = findSyncTrack(targets, c.name);
        if (c.found == nullptr) {
            EXPECT_EQ(target, nullptr) << c.name;
        } else {
            ASSERT_NE(target, nullptr) << c.name;
            EXPECT_EQ(target->name, c.found);
        }
    }
}
