// The answers of the start-up dialog: display mode, multisampling, fullscreen, sound and
// always-on-top. All the rules live here so that they can be checked without a display; the
// platform view only shows the controls and hands back what they held when OK was pressed.
#pragma once

#include <string>
#include <vector>

#include "platform/config_choices.h"
#include "platform/display_modes.h"
#include "platform/file_listing.h"

namespace democore {

// The dialog's controls and the display modes are the platform's vocabulary.
using platform::ConfigChoices;
using platform::DisplayMode;

class StartupConfig {
public:
    static constexpr const char* kTitle = "Vantrelle";
    static constexpr const char* kPictureFolder = "data/graphics/";
    static constexpr const char* kPreferredPicture = "image1.jpg";
    // Used when the platform cannot tell the desktop mode at all (no video device).
    static constexpr DisplayMode kFallbackDesktop{1024, 768, 32, 0, 0};

    // Reads the desktop mode and the primary display's modes from the platform. The script's
    // developer mode decides the dialog's defaults.
    explicit StartupConfig(bool developerMode);
    // The same with the platform's answers given.
    StartupConfig(bool developerMode, const DisplayMode& desktop, const std::vector<DisplayMode>& enumerated);

    // Shows the dialog and returns whether it was closed with OK; only then are the answers stored.
    [[nodiscard]] bool run();
    // Takes the dialog's opening state as the answers without showing it (--no-dialog).
    void acceptDefaults();

    // The state the dialog opens with.
    [[nodiscard]] ConfigChoices initialChoices() const;
    // Stores what the controls held at OK. A selection outside a list falls back to the default.
    void accept(const ConfigChoices& shown);

    // The dialog's caption: the production's title.
    void setTitle(std::string title) { title_ = std::move(title); }

    // Single answers overridden from the command line.
    void setFullscreen(bool on) { fullscreen_ = on; }
    void setSound(bool on) { sound_ = on; }
    void setAlwaysOnTop(bool on) { alwaysOnTop_ = on; }
    // False (nothing changed) unless samples is one of 0, 2, 4, 8, 16.
    [[nodiscard]] bool setSamples(int samples);
    // Selects the last offered mode of this size, or offers a new one of that size at the desktop's
    // format and an unknown refresh rate. False (nothing changed) for a size below 1x1.
    [[nodiscard]] bool setSize(int width, int height);

    // The rules, shared with the view.
    static bool passesFilter(const DisplayMode& mode);
    static std::string modeText(const DisplayMode& mode);
    static const std::vector<std::string>& multisampleTexts();
    static bool alwaysOnTopEnabled(bool fullscreenChecked) { return platform::alwaysOnTopEnabled(fullscreenChecked); }
    // 2 to the power of the index, none at index 0.
    static int samplesForIndex(int multisampleIndex);
    // The dialog's picture among the files of kPictureFolder (real name): the production's first
    // picture when it is there, else the first .png or .jpg; empty when there is none.
    static std::string choosePicture(const std::vector<platform::ListedFile>& files);

    const std::vector<DisplayMode>& modes() const { return modes_; }
    int selectedMode() const { return selectedMode_; }
    const DisplayMode& mode() const { return modes_[static_cast<std::size_t>(selectedMode_)]; }
    int width() const { return mode().width; }
    int height() const { return mode().height; }
    int frequency() const { return mode().frequency; }
    int multisampleIndex() const { return multisampleIndex_; }
    int samples() const { return samplesForIndex(multisampleIndex_); }
    bool fullscreen() const { return fullscreen_; }
    bool sound() const { return sound_; }
    bool alwaysOnTop() const { return alwaysOnTop_; }
    bool accepted() const { return accepted_; }
    bool developerMode() const { return developerMode_; }
    int desktopWidth() const { return desktop_.width; }
    int desktopHeight() const { return desktop_.height; }

private:
    StartupConfig(bool developerMode, const platform::DisplayInventory& inventory);
    int defaultModeIndex() const;

    bool developerMode_;
    DisplayMode desktop_;
    std::vector<DisplayMode> modes_;  // never empty
    int selectedMode_ = 0;
    int multisampleIndex_ = 4;
    bool fullscreen_ = false;
    bool sound_ = false;
    bool alwaysOnTop_ = false;
    bool accepted_ = false;
    std::string title_ = kTitle;
};

}  // namespace democore
