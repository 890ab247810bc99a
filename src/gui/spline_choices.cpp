/*
 * Builds the spline editor's list of choices from two sources, parameter bindings and stored file
 * names, merged by spline name in an ordered map so that each name appears once and the rest come
 * out in name order. The spline being edited is put first, whether or not either source mentions
 * it. currentSplineChoices gathers both sources from the parameter store and the data/splines
 * folder and hands them to splineChoices, which merges and labels them.
 */
#include "gui/spline_choices.h"

#include <algorithm>
#include <map>

#include "params/params.h"
#include "platform/file_listing.h"

namespace demogui {
namespace {

// ".x" for a vector's first number, ".r" for a colour's, ".min" for a range's; "" for a float.
std::string componentSuffix(const std::string& type, std::size_t index) {
    // A type not in the table gets no suffix, and neither does an index past its type's names.
    static const std::map<std::string, std::vector<std::string>> names = {
        {"vector3", {"x", "y", "z"}}, {"color3", {"r", "g", "b"}}, {"color4", {"r", "g", "b", "a"}},
        {"range", {"min", "max"}}};
    const auto found = names.find(type);
    if (found == names.end() || index >= found->second.size()) return "";
    return "." + found->second[index];
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size check comes first, so a name shorter than the ending never produces a negative
    // offset for compare.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<SplineChoice> splineChoices(const std::string& editing,
                                        const std::vector<std::pair<std::string, std::string>>& bound,
                                        const std::vector<std::string>& stored) {
    std::map<std::string, std::string> followers;  // spline → the parameters that follow it
    for (const auto& [spline, parameter] : bound) {
        // Several parameters following one spline are joined into one label part, for example
        // "fx.a.x, fx.a.y".
        std::string& list = followers[spline];
        list += (list.empty() ? "" : ", ") + parameter;
    }
    for (const std::string& file : stored) {
        if (endsWith(file, ".txt") && !endsWith(file, ".unsaved.txt"))
            followers.try_emplace(file.substr(0, file.size() - 4));
    }
    const auto choice = [](const std::string& name, const std::string& parameters) {
        // A spline that no parameter follows is labelled by its name alone.
        return SplineChoice{name, parameters.empty() ? name : name + "  " + parameters};
    };
    std::vector<SplineChoice> choices;
    const auto current = followers.find(editing);
    // The edited spline comes first even when no binding or file names it; its label then carries
    // no parameters.
    choices.push_back(choice(editing, current != followers.end() ? current->second : ""));
    for (const auto& [name, parameters] : followers) {
        if (name != editing) choices.push_back(choice(name, parameters));
    }
    return choices;
}

std::vector<SplineChoice> currentSplineChoices(const std::string& editing) {
    const democore::Params& params = democore::Params::instance();
    std::vector<std::pair<std::string, std::string>> bound;
    for (const democore::ParamKey& key : params.boundKeys()) {
        const auto bindings = params.bindingsOf(key);
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            // The binding's index is the component: a vector3 key whose second binding follows
            // spline s yields the pair (s, "space.name.y"). Empty bindings and bindings of other
            // kinds are skipped.
            if (!bindings[i] || bindings[i]->kind != "spline") continue;
            bound.emplace_back(bindings[i]->name, key.space + "." + key.name + componentSuffix(key.type, i));
        }
    }
    std::vector<std::string> stored;
    // Editor backups are removed from the listing before its keys become the stored names.
    for (const platform::ListedFile& file : platform::withoutEditorBackups(platform::listFiles("data/splines/*.txt", false)))
        stored.push_back(file.key);
    return splineChoices(editing, bound, stored);
}

}  // namespace demogui
