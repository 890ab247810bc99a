// A named list of hits ("trigger" blocks): each hit decays linearly from its power to 0 over
// its length, and overlapping hits add up.
#pragma once

#include <string>
#include <vector>

namespace democore {

struct Trigger {
    int time = 0;    // ms of demo time
    int length = 0;  // ms
    float power = 1.0f;
};

class TriggerList {
public:
    TriggerList() = default;
    explicit TriggerList(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Keeps the list sorted by time; hits of equal time stay in the order they were added.
    void add(const Trigger& trigger);
    // Adds many hits with one sort, as if added one by one in this order.
    void addAll(const std::vector<Trigger>& triggers);
    const std::vector<Trigger>& triggers() const { return triggers_; }

    // Sum of the active hits' envelopes (each 1 at its time falling to 0), ignoring power.
    float envelopeSum() const;
    // Sum of the active hits' envelopes times their power; may exceed 1.
    float power() const;

    float envelopeSumAt(int t) const;
    float powerAt(int t) const;

private:
    std::string name_;
    std::vector<Trigger> triggers_;
};

}  // namespace democore
