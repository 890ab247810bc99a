// The common base of the scene's particle effects: an ordered list of particles, the emission
// rule that turns update steps into births, and the advance that ages and moves them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "math/color.h"
#include "math/range.h"
#include "math/vector3.h"
#include "scenes/particles/particle.h"

namespace democore {

class ParticleSys {
public:
    virtual ~ParticleSys() = default;
    // Removes every particle at once.
    virtual void clear();
    // Emits new particles and advances all of them by one 10 ms step.
    virtual void update() = 0;
    virtual void draw() = 0;

    const std::vector<std::unique_ptr<Particle>>& particles() const { return particles_; }

    // A script asking for more than this per system would exhaust memory; the cap is cut here.
    static constexpr int kParticleLimit = 100000;
    // The accumulator grows by this much per update while the system's event runs.
    static constexpr float kEmissionStep = 0.01f;
    static constexpr float kEnergyLoss = 0.01f;

protected:
    // One emission step: while the accumulator exceeds addTime, one addTime is spent and one
    // particle made, until the cap is reached (the addTime spent on reaching it is lost).
    template <typename MakeParticle>
    void emit(float& accumulator, float addTime, int cap, MakeParticle make) {
        accumulator += kEmissionStep;
        cap = limitCap(cap);
        while (accumulator > addTime) {
            accumulator -= addTime;
            if (static_cast<int>(particles_.size()) >= cap) break;
            particles_.push_back(std::make_unique<Particle>(make()));
        }
    }
    // Ages every particle by one step, drops the ones out of energy (the others keep their
    // order) and moves the rest.
    void advance();
    int limitCap(int cap);

    std::vector<std::unique_ptr<Particle>> particles_;

private:
    bool capLimitLogged_ = false;
};

// The values every emitter reads from its own "<prefix>particle..." keys of the current
// parameter namespace.
struct EmitterSettings {
    float addTime = 0.0f;
    int maxCount = 0;
    Range size, radius, alpha, energy, rotationSpeed;
    Vector3 centre;
    Color3 colour;

    static EmitterSettings read(const std::string& prefix);
};

// The draws that end every new particle, in this order: energy, angle, rotation speed.
void finishParticle(Particle& particle, const EmitterSettings& settings);

inline constexpr float kPi = 3.141592f;

}  // namespace democore
