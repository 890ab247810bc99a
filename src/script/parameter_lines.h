// Writing parameter values back into script text in place: on each parameter's own line only
// the value tokens are replaced, so comments, spacing, tabs, order and every other block keep
// their bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

// One namespace line to change: its 1-based line number, the parameter's type and name as the
// line spells them (in any case), and the new value tokens.
struct ValueEdit {
    int line = 0;
    std::string type;
    std::string name;
    std::string value;
};

struct ValueEditResult {
    std::string text;
    int applied = 0;
    // The edits whose line does not hold that parameter (or not its whole value), as
    // "<type> <name> on line <n>"; their lines are left as they were.
    std::vector<std::string> notFound;
    // The same edits by their place in the list given.
    std::vector<std::size_t> notFoundIndices;
};

// Replaces the value tokens of each edited line: the tokens the reader takes as the value
// (one, two, three or four numbers by type, a component bound to a curve being the two tokens
// "spline NAME"; everything after "=" for a string), found as the
// reader finds them (";" and TAB removed, blanks separate). Other bytes stay as they were.
ValueEditResult replaceParameterValues(const std::string& text, const std::vector<ValueEdit>& edits);

// A string parameter's value as a reload would read it back: lower case, ";" and TAB removed,
// words separated by single blanks.
std::string scriptStringValue(const std::string& text);

}  // namespace democore
