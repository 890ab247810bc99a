/*
 * Builds one poem from its script description and fills its lines from the poems folder.
 */
#include "poemdisk/poem.h"

#include "base/log.h"
#include "base/text_file.h"
#include "core/asset_use.h"

namespace poemdisk {

// The view keeps a reference to this poem, so the poem must stay at one address while the view
// lives.
Poem::Poem(const PoemDescription& description)
    : filename_(description.filename), title_(description.title), view_(std::make_unique<PoemView>(*this)) {
    view_->setStyles(description.styles);
}

void Poem::resetView() {
    // Copied before the old view is destroyed, since replacing view_ frees the old view and its
    // map.
    const std::map<std::string, WordStyle> styles = view_->styles();
    view_ = std::make_unique<PoemView>(*this);
    view_->setStyles(styles);
}

void Poem::readText() {
    const std::string path = kFolder + filename_;
    democore::Log::line("reading text ", path);
    std::vector<std::string> read;
    // A missing file has been logged by the reader; the poem then simply has no lines.
    if (democore::readLines(path, read, false)) {
        democore::AssetUse::instance().read(path);
    } else {
        democore::AssetUse::instance().failed(democore::AssetKind::Poem, path, "cannot be read");
    }
    // Lines are appended, so reading the text twice leaves every line in twice.
    lines_.insert(lines_.end(), read.begin(), read.end());
}

}  // namespace poemdisk
