// One poem of the poem disk: its title, the lines of its text file and the view that shows them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/poem_description.h"
#include "poemdisk/poem_view.h"

namespace poemdisk {

class Poem {
public:
    // Takes the title, the file name and the word styles of a "poem" block; no text yet.
    explicit Poem(const PoemDescription& description);
    Poem(const Poem&) = delete;
    Poem& operator=(const Poem&) = delete;

    // Appends the lines of the poems folder's file, as written (case kept). A file that cannot
    // be read is logged by the line reader and leaves the poem without lines.
    void readText();

    const std::string& title() const { return title_; }
    const std::string& filename() const { return filename_; }
    const std::vector<std::string>& lines() const { return lines_; }
    PoemView& view() { return *view_; }
    // A fresh view with the same word styles: unscrolled, not flying.
    void resetView();
    const PoemView& view() const { return *view_; }

    static constexpr const char* kFolder = "data/poems/";

private:
    std::string filename_;
    std::string title_;
    std::vector<std::string> lines_;
    std::unique_ptr<PoemView> view_;
};

}  // namespace poemdisk
