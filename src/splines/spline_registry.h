// The process-wide table of splines by name, and their files "data/splines/<name>.txt".
// The registry refers to splines owned elsewhere (the spline editor); it never frees them.
#pragma once

#include <map>
#include <string>

#include "splines/spline.h"

namespace demomath {

class SplineRegistry {
public:
    static SplineRegistry& instance();

    // Stores the spline under its current name, replacing (not freeing) any earlier entry.
    void add(Spline& spline);
    // Logs "cannot find spline <name>" and returns nullptr when absent.
    [[nodiscard]] Spline* find(const std::string& name) const;
    // The spline's value at the current demo time; logs and gives 0 when the name is unknown.
    float valueNow(const std::string& name) const;
    // Writes the spline's file. A failed write logs nothing, leaves any earlier file intact and
    // returns false.
    [[nodiscard]] bool save(const Spline& spline) const;
    // Appends the file's points to the spline and takes its name, type and parameters.
    void load(const std::string& name, Spline& spline) const;

    static std::string pathFor(const std::string& name);
    // True for a name that stays a visible file inside data/splines/: not empty or blank, and
    // without folder separators.
    static bool isPlainName(const std::string& name);
    // Forgets every entry (tests).
    void clear() { splines_.clear(); }
    // Forgets every entry that refers to this spline, before its owner frees it.
    void remove(const Spline& spline);

private:
    std::map<std::string, Spline*> splines_;
};

}  // namespace demomath
