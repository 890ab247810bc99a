/*
 * This is the behaviour shared by the particle systems: ageing and moving the list, capping the
 * emission with a single log line, reading an emitter's settings and filling in the random fields
 * that every new particle shares.
 */
#include "scenes/particles/particle_sys.h"

#include <algorithm>

#include "base/log.h"
#include "math/random.h"
#include "params/params.h"

namespace democore {

void ParticleSys::clear() { particles_.clear(); }

void ParticleSys::advance() {
    for (auto& particle : particles_) {
        particle->energy -= kEnergyLoss;
        // A particle born with energy 0 dies at its first step, before life divides by
        // initialEnergy. At 0.01 a step, energy 0.5 lasts about 50 steps.
        if (particle->energy < 0.0f) {
            // Dead particles are nulled in place and erased together after the loop, which keeps
            // the survivors in order.
            particle.reset();
            continue;
        }
        particle->life = particle->energy / particle->initialEnergy;
        particle->position = particle->position + particle->velocity;
    }
    std::erase(particles_, nullptr);
}

int ParticleSys::limitCap(int cap) {
    if (cap <= kParticleLimit) return cap;
    // The log line is written once per system, however many updates ask for too much.
    if (!capLimitLogged_) {
        Log::line("particle cap ", cap, " is too high, using ", kParticleLimit);
        capLimitLogged_ = true;
    }
    return kParticleLimit;
}

EmitterSettings EmitterSettings::read(const std::string& prefix) {
    Params& params = Params::instance();
    // With the prefix "snow" this reads "snowparticleaddtime", "snowparticlemaxcount" and so on.
    const std::string key = prefix + "particle";
    EmitterSettings settings;
    settings.addTime = params.getFloat(key + "addtime");
    settings.maxCount = params.getInt(key + "maxcount");
    settings.size = params.getRange(key + "size");
    settings.radius = params.getRange(key + "radius");
    settings.centre = params.getVector3(key + "center");
    settings.colour = params.getColor3(key + "color");
    settings.alpha = params.getRange(key + "alpha");
    settings.energy = params.getRange(key + "energy");
    settings.rotationSpeed = params.getRange(key + "rotspeed");
    return settings;
}

void finishParticle(Particle& particle, const EmitterSettings& settings) {
    particle.energy = settings.energy.random();
    particle.initialEnergy = particle.energy;
    particle.angle = 2.0f * kPi * demomath::uniform();
    particle.rotationSpeed = settings.rotationSpeed.random();
    particle.colour = settings.colour;
}

}  // namespace democore
