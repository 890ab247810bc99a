/*
 * Builds the start-up answers from the platform's display modes. The constructor keeps only the
 * modes that pass the filter and falls back to the desktop mode, so the list is never empty.
 * initialChoices fills the dialog. run shows it and, on OK, accept copies the controls back,
 * replacing out-of-range selections with defaults. Command-line setters may then override single
 * answers. The default mode is the last listed mode of the desktop's size, or of 1280x768 in
 * developer mode, else the first mode.
 */
#include "core/startup_config.h"

#include <cstdio>

#include "base/log.h"
#include "platform/config_dialog_view.h"

namespace democore {

namespace {

// Serves both as the dialog's opening choice and as accept's fallback for an out-of-range index.
constexpr int kDialogMultisampleIndex = 3;  // 8 samples: the entry before the last
constexpr int kDeveloperWidth = 1280;
constexpr int kDeveloperHeight = 768;

// The size is checked first so compare never starts before the text; "jpg" alone is too short to
// end with ".jpg".
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Case-sensitive: "PHOTO.JPG" does not count.
bool isPicture(const std::string& name) { return endsWith(name, ".png") || endsWith(name, ".jpg"); }

// Searches from the end, so among several refresh rates of one size the one listed last wins; -1
// when the size is absent.
int lastModeOfSize(const std::vector<DisplayMode>& modes, int width, int height) {
    for (int i = static_cast<int>(modes.size()) - 1; i >= 0; --i) {
        const DisplayMode& m = modes[static_cast<std::size_t>(i)];
        if (m.width == width && m.height == height) return i;
    }
    return -1;
}

// A negative index fails the first test before the cast could turn it into a huge size.
bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

StartupConfig::StartupConfig(bool developerMode) : StartupConfig(developerMode, platform::readDisplayModes()) {}

StartupConfig::StartupConfig(bool developerMode, const platform::DisplayInventory& inventory)
    : StartupConfig(developerMode, inventory.desktop.value_or(kFallbackDesktop), inventory.modes) {}

StartupConfig::StartupConfig(bool developerMode, const DisplayMode& desktop, const std::vector<DisplayMode>& enumerated)
    : developerMode_(developerMode), desktop_(desktop) {
    // Enumeration order is kept; lastModeOfSize relies on it when it picks the last match.
    for (const DisplayMode& m : enumerated) {
        if (passesFilter(m)) modes_.push_back(m);
    }
    if (modes_.empty()) {
        // Better a window at the desktop's own size than none at all.
        Log::line("no display mode passes the filter, offering the desktop mode ", desktop.width, "x", desktop.height);
        // The desktop mode is added even when it fails the filter itself, for example 800x600,
        // keeping modes_ non-empty as mode() requires.
        modes_.push_back(desktop);
    }
}

bool StartupConfig::passesFilter(const DisplayMode& mode) {
    // The height must be at least 768: 1024x768 passes, 1280x720 does not.
    return mode.bitsPerPixel >= 32 && mode.width >= 640 && mode.height >= 768;
}

std::string StartupConfig::modeText(const DisplayMode& mode) {
    char text[64];
    // The bpp text is fixed at 32; a frequency of 0, as setSize adds, prints as "0 hz".
    std::snprintf(text, sizeof text, "%dx%d 32 bpp %d hz", mode.width, mode.height, mode.frequency);
    return text;
}

const std::vector<std::string>& StartupConfig::multisampleTexts() {
    static const std::vector<std::string> texts{"no multisampling", "2x multisample", "4x multisample",
                                                "8x multisample", "16x multisample"};
    return texts;
}

int StartupConfig::samplesForIndex(int multisampleIndex) {
    // Index 0 or below means off; index 2 gives 1<<2 = 4, and index 4 gives 16.
    return multisampleIndex <= 0 ? 0 : 1 << multisampleIndex;
}

std::string StartupConfig::choosePicture(const std::vector<platform::ListedFile>& files) {
    for (const auto& file : files) {
        // Files are matched by key but answered by real name, which run joins to kPictureFolder.
        if (file.key == kPreferredPicture) return file.realName;
    }
    for (const auto& file : files) {
        if (isPicture(file.key)) return file.realName;
    }
    return {};
}

int StartupConfig::defaultModeIndex() const {
    const int match = developerMode_ ? lastModeOfSize(modes_, kDeveloperWidth, kDeveloperHeight)
                                     : lastModeOfSize(modes_, desktop_.width, desktop_.height);
    // When no mode has the wanted size, the first mode, index 0, is the default.
    return match < 0 ? 0 : match;
}

ConfigChoices StartupConfig::initialChoices() const {
    ConfigChoices choices;
    for (const DisplayMode& m : modes_) choices.modeTexts.push_back(modeText(m));
    choices.modeIndex = defaultModeIndex();
    choices.multisampleTexts = multisampleTexts();
    choices.multisampleIndex = kDialogMultisampleIndex;
    // Developer mode opens windowed; otherwise fullscreen starts ticked.
    choices.fullscreen = !developerMode_;
    choices.sound = true;
    choices.alwaysOnTop = false;
    return choices;
}

void StartupConfig::accept(const ConfigChoices& shown) {
    // An index outside the list, such as -1 for no selection, falls back to the default mode.
    selectedMode_ = inRange(shown.modeIndex, modes_.size()) ? shown.modeIndex : defaultModeIndex();
    multisampleIndex_ = inRange(shown.multisampleIndex, multisampleTexts().size()) ? shown.multisampleIndex
                                                                                     : kDialogMultisampleIndex;
    fullscreen_ = shown.fullscreen;
    sound_ = shown.sound;
    alwaysOnTop_ = shown.alwaysOnTop;
    accepted_ = true;
}

void StartupConfig::acceptDefaults() { accept(initialChoices()); }

bool StartupConfig::run() {
    ConfigChoices choices = initialChoices();
    // The multisample default is stored as soon as the dialog opens, even if it is cancelled.
    multisampleIndex_ = choices.multisampleIndex;
    const std::string picture = choosePicture(platform::listFiles(kPictureFolder, true));
    // An empty picture name gives an empty path rather than the bare folder.
    const std::string picturePath = picture.empty() ? std::string() : kPictureFolder + picture;
    switch (platform::showConfigDialog(title_, picturePath, choices)) {
        case platform::DialogOutcome::ok:
            accept(choices);
            break;
        case platform::DialogOutcome::notInstalled:
            // A machine without GTK plays with the defaults, as --no-dialog would.
            acceptDefaults();
            break;
        default:
            // Any other outcome, such as cancel, leaves the earlier answers in place but marks
            // them not accepted.
            accepted_ = false;
    }
    return accepted_;
}

bool StartupConfig::setSamples(int samples) {
    // A linear search over the list: 8 matches at i = 3, while 3 or 32 match nothing and the index
    // stays.
    for (int i = 0; i < static_cast<int>(multisampleTexts().size()); ++i) {
        if (samplesForIndex(i) == samples) {
            multisampleIndex_ = i;
            return true;
        }
    }
    return false;
}

bool StartupConfig::setSize(int width, int height) {
    if (width < 1 || height < 1) return false;
    int index = lastModeOfSize(modes_, width, height);
    if (index < 0) {
        // The new mode gets 32 bpp, frequency 0 and the desktop's platform format. It is appended,
        // so earlier indexes stay valid.
        modes_.push_back(DisplayMode{width, height, 32, 0, desktop_.platformFormat});
        index = static_cast<int>(modes_.size()) - 1;
    }
    selectedMode_ = index;
    return true;
}

}  // namespace democore
