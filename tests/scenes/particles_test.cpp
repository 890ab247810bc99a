// The particle systems' emission, draw order, ageing and the hand's pose.
#include <gtest/gtest.h>

#include <cmath>

#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "math/random.h"
#include "params/params.h"
#include "scenes/particles/billboards.h"
#include "scenes/particles/death.h"
#include "scenes/particles/snow.h"
#include "scenes/particles/sun.h"
#include "scenes/particles/wind.h"
#include "scenes/scene_stores.h"
#include "support/log_capture.h"

namespace democore {
namespace {

constexpr const char* kSpace = "velmora";

// The systems keep their emission accumulators in static state, so SetUp clears them along with
// the stores; tests that loop over cases call SetUp and TearDown by hand to get the same fresh
// start for each case.
class ParticlesTest : public SceneStoresTest {
protected:
    void SetUp() override {
        resetStores();
        Params::instance().setCurrentNamespace("Velmora");
        Snow::resetAccumulator();
        Sun::resetAccumulator();
        Wind::resetAccumulator();
    }

    // The emitter keys of one system with long-lived, unit-sized particles.
    static void emitter(const std::string& prefix, float addTime, int maxCount, Range energy = {10.0f, 10.0f}) {
        Params& p = Params::instance();
        // Every key is the prefix, then particle, then the field, so the prefix snow gives
        // snowparticleaddtime; the sun test further down writes such keys by hand.
        const std::string key = prefix + "particle";
        p.addFloat(kSpace, key + "addtime", addTime);
        p.addInt(kSpace, key + "maxcount", maxCount);
        p.addRange(kSpace, key + "size", {1.0f, 2.0f});
        p.addRange(kSpace, key + "radius", {3.0f, 4.0f});
        p.addVector3(kSpace, key + "center", {1.0f, 2.0f, 3.0f});
        p.addColor3(kSpace, key + "color", {0.5f, 0.25f, 1.0f});
        p.addRange(kSpace, key + "alpha", {0.1f, 0.2f});
        p.addRange(kSpace, key + "energy", energy);
        p.addRange(kSpace, key + "rotspeed", {-7.0f, 7.0f});
        p.addRange(kSpace, key + "drift", {-0.5f, 0.5f});
        p.addRange(kSpace, key + "fallspeed", {20.0f, 30.0f});
        p.addRange(kSpace, key + "speed", {40.0f, 50.0f});
    }
    template <typename System>
    static void run(System& system, int updates) {
        for (int i = 0; i < updates; ++i) system.update();
    }
};

// Each update is worth 0.01 of add time (see the cap test's note), so 0.05 is five updates; the
// first particle waits for the sixth update and each later one for five more: 11, 16, 21.
TEST_F(ParticlesTest, SnowEmitsOnTheSixthUpdateThenEveryFifth) {
    emitter("snow", 0.05f, 100);
    event("snow", 0, 100000);
    at(10);
    Snow snow;
    const std::pair<int, std::size_t> expected[] = {{5, 0}, {6, 1}, {10, 1}, {11, 2}, {16, 3}, {21, 4}};
    int done = 0;
    // done holds the updates already run, so each case runs only the difference up to its total.
    for (const auto& [updates, count] : expected) {
        run(snow, updates - done);
        done = updates;
        EXPECT_EQ(snow.particles().size(), count) << "after " << updates << " updates";
    }
}

// An add time of zero or below fills straight to the cap of 7, and the second update adds nothing
// more.
TEST_F(ParticlesTest, NonPositiveAddTimeFillsToTheCapInOneUpdate) {
    for (float addTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(addTime);
        SetUp();
        emitter("snow", addTime, 7);
        event("snow", 0, 100000);
        at(10);
        Snow snow;
        snow.update();
        EXPECT_EQ(snow.particles().size(), 7u);
        snow.update();
        EXPECT_EQ(snow.particles().size(), 7u);
        TearDown();
    }
}

TEST_F(ParticlesTest, ReachingTheCapStillSpendsOneAddTime) {
    emitter("snow", 0.004f, 1);
    event("snow", 0, 100000);
    at(10);
    Snow snow;
    snow.update();
    // 0.01 - 0.004 made the particle; the next 0.004 was spent on finding the cap reached.
    EXPECT_EQ(snow.particles().size(), 1u);
    // Worked: 0.01 - 0.004 - 0.004 leaves 0.002 in the static accumulator.
    EXPECT_NEAR(Snow::accumulator(), 0.002f, 1e-6f);
}

TEST_F(ParticlesTest, EmissionOnlyWhileTheEventRunsButParticlesLiveOn) {
    emitter("snow", 0.004f, 100);  // two a step while running
    event("snow", 1000, 1000);
    Snow snow;
    at(999);
    snow.update();
    EXPECT_TRUE(snow.particles().empty());
    at(1000);
    snow.update();
    ASSERT_EQ(snow.particles().size(), 2u);
    const Vector3 before = snow.particles()[0]->position;
    at(2000);  // ended: no new ones, the old ones move on
    snow.update();
    ASSERT_EQ(snow.particles().size(), 2u);
    // An update moves each particle by exactly its velocity, whether or not emission runs.
    EXPECT_EQ(snow.particles()[0]->position, before + snow.particles()[0]->velocity);
}

// Add time 0 fills to the cap in one update, so the count is the cap: zero at the event's first
// and last millisecond, 100 at its middle and 70 at a quarter, more than a straight rise gives.
TEST_F(ParticlesTest, WindCapIsZeroAtBothEndsOfItsEvent) {
    emitter("wind", 0.0f, 100);
    event("wind", 1000, 1000);
    const std::pair<int, std::size_t> cases[] = {{1000, 0}, {1999, 0}, {1500, 100}, {1250, 70}};
    for (const auto& [t, count] : cases) {
        SCOPED_TRACE(t);
        Wind wind;
        at(t);
        wind.update();
        EXPECT_EQ(wind.particles().size(), count);
    }
    EXPECT_EQ(Wind::capAt(2147483647, 0.5f), 2147483520);  // no overflow in the truncation
}

TEST_F(ParticlesTest, EnergyDecidesHowLongAParticleLives) {
    struct Case {
        float energy;
        std::size_t afterFirst, afterSecond;
    };
    // Life after the first update is (energy - 0.01) / energy: 0.015 gives 1/3 and the particle is
    // gone after a second update, 0.025 gives 0.6 and it lasts, and energy 0 never shows one.
    const Case cases[] = {{0.015f, 1, 0}, {0.0f, 0, 0}, {0.025f, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        SetUp();
        emitter("snow", 0.0f, 1, {c.energy, c.energy});
        event("snow", 0, 100000);
        at(10);
        Snow snow;
        snow.update();
        ASSERT_EQ(snow.particles().size(), c.afterFirst);
        if (c.afterFirst) {
            const Particle& p = *snow.particles()[0];
            EXPECT_NEAR(p.life, (c.energy - 0.01f) / c.energy, 1e-5f);
        }
        // The cap is still reached, so the second update only ages.
        snow.update();
        EXPECT_EQ(snow.particles().size(), c.afterSecond);
        TearDown();
    }
}

TEST_F(ParticlesTest, AbsurdCapIsLimitedWithOneLogLine) {
    LogCapture log;
    emitter("snow", 0.0f, 1000000000);
    event("snow", 0, 100000);
    at(10);
    Snow snow;
    snow.update();
    snow.update();
    // The cap of a billion is cut to ParticleSys::kParticleLimit, and two updates still log the
    // limit only once.
    EXPECT_EQ(snow.particles().size(), static_cast<std::size_t>(ParticleSys::kParticleLimit));
    int lines = 0;
    for (const std::string& line : log.messages()) lines += line.find("particle cap") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Each new particle makes its draws in a fixed order; replaying them by hand must give the
// same particle, advanced by one step.
TEST_F(ParticlesTest, SnowDrawOrder) {
    emitter("snow", 0.0f, 1);
    event("snow", 0, 100000);
    at(10);
    // Seeding and drawing in this order replays the generator; the exact equalities below fail if
    // Snow draws in any other order, and even the fixed energy range and the angle's uniform take
    // their place in the sequence.
    demomath::seed(99);
    const float size = Range(1, 2).random();
    const float radius = Range(3, 4).random();
    const Vector3 direction = demomath::randomUnitVector();
    const float alpha = Range(0.1f, 0.2f).random();
    const float driftZ = Range(-0.5f, 0.5f).random();
    const float fall = Range(20, 30).random();
    const float driftX = Range(-0.5f, 0.5f).random();
    const float energy = Range(10, 10).random();
    const float angle = 2.0f * 3.141592f * demomath::uniform();
    const float rotation = Range(-7, 7).random();

    demomath::seed(99);
    Snow snow;
    snow.update();
    ASSERT_EQ(snow.particles().size(), 1u);
    const Particle& p = *snow.particles()[0];
    // Snow drifts sideways in x and z and falls by the fall speed in y.
    const Vector3 velocity(driftX, -fall, driftZ);
    EXPECT_EQ(p.size, size);
    EXPECT_EQ(p.velocity, velocity);
    // Born at the centre plus a random direction times the radius, then moved once by its velocity
    // in the same update.
    EXPECT_EQ(p.position, Vector3(1, 2, 3) + direction * radius + velocity);
    EXPECT_EQ(p.alpha, alpha);
    EXPECT_EQ(p.initialEnergy, energy);
    EXPECT_EQ(p.angle, angle);
    EXPECT_EQ(p.rotationSpeed, rotation);
    EXPECT_EQ(p.colour, Color3(0.5f, 0.25f, 1.0f));
}

TEST_F(ParticlesTest, WindDrawOrder) {
    emitter("wind", 0.0f, 1);
    event("wind", 0, 1000);
    at(500);
    demomath::seed(5);
    const float size = Range(1, 2).random();
    const float radius = Range(3, 4).random();
    const Vector3 direction = demomath::randomUnitVector();
    const float alpha = Range(0.1f, 0.2f).random();
    const float driftZ = Range(-0.5f, 0.5f).random();
    const float driftY = Range(-0.5f, 0.5f).random();
    const float speed = Range(40, 50).random();
    const float energy = Range(10, 10).random();
    const float angle = 2.0f * 3.141592f * demomath::uniform();

    demomath::seed(5);
    Wind wind;
    wind.update();
    ASSERT_EQ(wind.particles().size(), 1u);
    const Particle& p = *wind.particles()[0];
    // Wind moves along x at its speed with drift in y and z; its draws put both drifts before the
    // speed.
    const Vector3 velocity(speed, driftY, driftZ);
    EXPECT_EQ(p.size, size);
    EXPECT_EQ(p.velocity, velocity);
    EXPECT_EQ(p.position, Vector3(1, 2, 3) + direction * radius + velocity);
    EXPECT_EQ(p.alpha, alpha);
    EXPECT_EQ(p.initialEnergy, energy);
    EXPECT_EQ(p.angle, angle);
}

TEST_F(ParticlesTest, SunDrawOrderAndOutwardSpeedFromTheOrigin) {
    emitter("sun", 0.0f, 1);
    event("sun", 0, 1000);
    at(500);
    demomath::seed(11);
    const float size = Range(1, 2).random();
    const float radius = Range(3, 4).random();
    const float theta = 2.0f * 3.141592f * demomath::uniform();
    const float speed = Range(40, 50).random();
    const float alpha = Range(0.1f, 0.2f).random();
    const float energy = Range(10, 10).random();

    demomath::seed(11);
    Sun sun;
    sun.update();
    ASSERT_EQ(sun.particles().size(), 1u);
    const Particle& p = *sun.particles()[0];
    // Born on a circle of the drawn radius about the centre in the x-y plane, with the sine on x
    // and the cosine on y.
    const Vector3 born(1.0f + std::sin(theta) * radius, 2.0f + std::cos(theta) * radius, 3.0f);
    EXPECT_EQ(p.size, size);
    EXPECT_EQ(p.alpha, alpha);
    EXPECT_EQ(p.initialEnergy, energy);
    // Along (x, y) of the birth place, scaled by the speed over its full distance from the origin.
    EXPECT_NEAR(p.velocity.x, speed * born.x / length(born), 1e-4f);
    EXPECT_NEAR(p.velocity.y, speed * born.y / length(born), 1e-4f);
    // Worked: a birth place (2, 2, 1) is 3 from the origin, so a speed of 45 gives velocity (30,
    // 30, 0); z never moves.
    EXPECT_EQ(p.velocity.z, 0.0f);
    EXPECT_NEAR(p.position.x, born.x + p.velocity.x, 1e-4f);
}

TEST_F(ParticlesTest, SunBornAtTheOriginDoesNotMove) {
    // No centre and no radius: the spark is born at the origin, which has no outward direction.
    Params& p = Params::instance();
    p.addFloat(kSpace, "sunparticleaddtime", 0.0f);
    p.addInt(kSpace, "sunparticlemaxcount", 1);
    p.addRange(kSpace, "sunparticleenergy", {1.0f, 1.0f});
    p.addRange(kSpace, "sunparticlespeed", {5.0f, 5.0f});
    event("sun", 0, 1000);
    at(500);
    Sun sun;
    sun.update();
    ASSERT_EQ(sun.particles().size(), 1u);
    // The velocity comes out as zero, so the update leaves the spark at the origin.
    EXPECT_EQ(sun.particles()[0]->velocity, Vector3());
    EXPECT_EQ(sun.particles()[0]->position, Vector3());
}

TEST_F(ParticlesTest, SunFadeFollowsItsTwoEvents) {
    event("sunfadein", 1000, 1000);
    event("sunfadeout", 5000, 1000);
    // Fade is 0 before sunfadein, half at each fade's midpoint, 1 between the two and 0 once
    // sunfadeout has ended.
    const std::pair<int, float> cases[] = {{500, 0.0f}, {1500, 0.5f}, {3000, 1.0f}, {5500, 0.5f}, {7000, 0.0f}};
    for (const auto& [t, fade] : cases) {
        at(t);
        EXPECT_FLOAT_EQ(Sun::fade(), fade) << t;
    }
    Params::instance().addVector3(kSpace, "sundisplace", {2.0f, 0.0f, 0.0f});
    event("sun", 0, 1000);
    at(0);
    // With a displacement of 2 in x the sway runs from -1 at the sun event's start to +1 at its
    // end, half the displacement either side.
    EXPECT_FLOAT_EQ(Sun::sway().x, -1.0f);
    at(1000);
    EXPECT_FLOAT_EQ(Sun::sway().x, 1.0f);
}

// Clearing drops the particles but not the static accumulator, so emission carries on with the
// same timing.
TEST_F(ParticlesTest, ClearEmptiesButKeepsTheAccumulator) {
    emitter("snow", 0.05f, 100);
    event("snow", 0, 100000);
    at(10);
    Snow snow;
    run(snow, 8);
    const float accumulator = Snow::accumulator();
    snow.clear();
    EXPECT_TRUE(snow.particles().empty());
    EXPECT_EQ(Snow::accumulator(), accumulator);
}

TEST_F(ParticlesTest, BillboardOpacityRisesAndFallsOverLife) {
    Particle p;
    p.alpha = 0.8f;
    // Opacity is 0 at birth (life 1) and at death (life 0) and reaches the particle's alpha at
    // life 0.5.
    const std::pair<float, float> cases[] = {{1.0f, 0.0f}, {0.5f, 0.8f}, {0.0f, 0.0f}};
    for (const auto& [life, opacity] : cases) {
        p.life = life;
        EXPECT_NEAR(billboardOpacity(p), opacity, 1e-5f) << life;
    }
}

// The corners show a half width of 2 and a half height of 1 around the start: at time 0 they run
// from (-1, 1) to (3, 3) about (1, 2), and opacity is 0.
TEST(HandPose, MovesTurnsAndFadesOverItsEvent) {
    const Vector3 start(1, 2, 3), movement(4, 0, 0);
    const Range angle(0.0f, 180.0f);
    const HandPose begin = HandPose::at(0.0f, 2.0f, 1.0f, start, movement, angle, 0.6f);
    EXPECT_EQ(begin.opacity, 0.0f);
    EXPECT_EQ(begin.corners[0], Vector3(-1, 1, 3));
    EXPECT_EQ(begin.corners[2], Vector3(3, 3, 3));

    // Half way: centre moved by half the movement, turned by 90 degrees, fully opaque.
    const HandPose middle = HandPose::at(0.5f, 2.0f, 1.0f, start, movement, angle, 0.6f);
    EXPECT_NEAR(middle.opacity, 0.6f, 1e-6f);
    // Worked: the centre is at (3, 2), and the first corner's offset (-2, -1) turned by 90 degrees
    // becomes (1, -2), giving (4, 0).
    const Vector3 expected[4] = {{4, 0, 3}, {4, 4, 3}, {2, 4, 3}, {2, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(middle.corners[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(middle.corners[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_EQ(middle.corners[i].z, 3.0f);
    }
}

}  // namespace
}  // namespace democore
