/*
 * Holds the production's words as one fixed table of text, start and duration in milliseconds, and
 * turns them into text layer entries. addVelmoraText walks the table in order and gives each line
 * a position from three random draws, so the layout depends on the generator's state when it is
 * called and on the table's order. velmoraLines hands out the same table to callers that need the
 * timings without the layer.
 */
#include "scenes/velmora_text.h"

#include "math/random.h"

namespace democore {
namespace {

// Each poem line stays 2 s between its fades; the starts follow the music's phrasing.
constexpr int kPoemLineMs = 2000;
// Credit lines stay 5 s, more than twice the poem's 2 s.
constexpr int kCreditLineMs = 5000;

// Each entry uses three random draws when it is added, so inserting, removing or moving one shifts
// the place of every line after it. The title lines overlap: the first runs from 4000 to 10000 ms,
// past the second's start at 8000.
constexpr std::array<TimedLine, kTextLineCount> kLines = {{
    // Title card.
    {"drellick", 4000, 6000},
    {"vantrelle.", 8000, 14000},
    {"korvana 2016", 12000, 5000},
    // The poem.
    {"snow is falling", 18000, kPoemLineMs},
    {"on vantrelle", 20000, kPoemLineMs},
    {"slow", 23500, kPoemLineMs},
    {"and without sound", 24500, kPoemLineMs},
    {"like the years", 26200, kPoemLineMs},
    {"we never counted", 27000, kPoemLineMs},
    {"i remember", 32000, kPoemLineMs},
    {"your coat", 33000, kPoemLineMs},
    {"the blue door", 34500, kPoemLineMs},
    {"the kettle singing", 36200, kPoemLineMs},
    {"a window", 40000, kPoemLineMs},
    {"full of morning", 41000, kPoemLineMs},
    {"your hand", 42500, kPoemLineMs},
    {"on the glass", 43500, kPoemLineMs},
    {"writing names", 47500, kPoemLineMs},
    {"in the frost", 49000, kPoemLineMs},
    {"then wiping", 51500, kPoemLineMs},
    {"them away", 52200, kPoemLineMs},
    {"the sun", 55500, kPoemLineMs},
    {"came low", 56500, kPoemLineMs},
    {"over the ice", 60000, kPoemLineMs},
    {"red as embers", 61000, kPoemLineMs},
    {"it never", 63000, kPoemLineMs},
    {"climbed higher", 64500, kPoemLineMs},
    {"than the chimneys", 68000, kPoemLineMs},
    {"that winter", 69000, kPoemLineMs},
    {"we walked", 72500, kPoemLineMs},
    {"to the lighthouse", 73500, kPoemLineMs},
    {"counting footprints", 76000, kPoemLineMs},
    {"yours", 78000, kPoemLineMs},
    {"and mine", 79500, kPoemLineMs},
    {"and the gulls", 81500, kPoemLineMs},
    {"crying", 82000, kPoemLineMs},
    {"then the wind", 86500, kPoemLineMs},
    {"rose slowly", 92000, kPoemLineMs},
    {"from the sea", 94000, kPoemLineMs},
    {"carrying salt", 96000, kPoemLineMs},
    {"and old voices", 98000, kPoemLineMs},
    {"through the birches", 99000, kPoemLineMs},
    {"you said", 105500, kPoemLineMs},
    {"listen", 107500, kPoemLineMs},
    {"it knows us", 108500, kPoemLineMs},
    {"it keeps", 111500, kPoemLineMs},
    {"our names", 112500, kPoemLineMs},
    {"somewhere", 114200, kPoemLineMs},
    {"in its pockets", 115000, kPoemLineMs},
    {"but spring", 120000, kPoemLineMs},
    {"did not come", 121000, kPoemLineMs},
    {"for you", 122100, kPoemLineMs},
    {"the doctors", 124500, kPoemLineMs},
    {"spoke softly", 125200, kPoemLineMs},
    {"the room", 128000, kPoemLineMs},
    {"grew small", 129000, kPoemLineMs},
    {"and white", 130500, kPoemLineMs},
    {"as the fields", 131500, kPoemLineMs},
    {"your hand", 136000, kPoemLineMs},
    {"in mine", 137000, kPoemLineMs},
    {"lighter", 139000, kPoemLineMs},
    {"than snow", 140000, kPoemLineMs},
    {"then", 143500, kPoemLineMs},
    {"lighter still", 144000, kPoemLineMs},
    {"and open", 147000, kPoemLineMs},
    {"like a door", 148000, kPoemLineMs},
    {"letting", 150500, kPoemLineMs},
    {"the cold in", 152000, kPoemLineMs},
    {"letting", 155800, kPoemLineMs},
    {"the light out", 156500, kPoemLineMs},
    {"i keep", 160000, kPoemLineMs},
    {"the pictures", 160800, kPoemLineMs},
    {"they drift", 164000, kPoemLineMs},
    {"like ice floes", 166000, kPoemLineMs},
    {"further away", 167000, kPoemLineMs},
    {"each year", 169000, kPoemLineMs},
    {"whiter", 170000, kPoemLineMs},
    {"at the edges", 171000, kPoemLineMs},
    {"but the wind", 174500, kPoemLineMs},
    {"still knows", 175500, kPoemLineMs},
    {"your name", 180000, kPoemLineMs},
    {"and says it", 181000, kPoemLineMs},
    {"every winter", 184000, kPoemLineMs},
    {"to the snow", 185000, kPoemLineMs},
    {"falling", 188000, kPoemLineMs},
    {"falling", 190000, kPoemLineMs},
    {"goodbye", 194000, kPoemLineMs},
    {"vantrelle", 196000, kPoemLineMs},
    // Credits.
    {"words and code: drellick", 200000, kCreditLineMs},
    {"pictures: drellick", 202000, kCreditLineMs},
    {"music: drellick", 204000, kCreditLineMs},
    {"thank you for watching", 206000, kCreditLineMs},
}};

}  // namespace

// Returns the static table itself, so the reference stays valid for the whole run.
const std::array<TimedLine, kTextLineCount>& velmoraLines() { return kLines; }

// The first draw sets z, the second y and the third x; each is halved, and z is pushed out by 5.
// Draws at the ends of their ranges give z of 4.95 (a = -0.1) or 3.5 (a = -3.0), y from -1 to 1
// and x from -1.5 to 0.5.
Vector3 randomTextPosition() {
    // The order of the draws is part of the layout: a fixed seed must give the same places.
    const float a = demomath::randomBetween(-0.1f, -3.0f);
    const float b = demomath::randomBetween(-2.0f, 2.0f);
    const float d = demomath::randomBetween(-3.0f, 1.0f);
    return {d * 0.5f, b * 0.5f, a * 0.5f + 5.0f};
}

void addVelmoraText(TextLayer& layer) {
    // White scaled by 0.1, so every channel is 0.1; all lines share this colour.
    const Color3 colour = Color3(1.0f, 1.0f, 1.0f) * 0.1f;
    for (const TimedLine& line : kLines) {
        const Vector3 position = randomTextPosition();
        // The view is copied into a string for the layer; start and duration pass through
        // unchanged, in milliseconds.
        layer.add(std::string(line.text), position, kTextSize, colour, line.start, line.duration);
    }
}

}  // namespace democore
