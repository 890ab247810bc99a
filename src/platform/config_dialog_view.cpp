#include "platform/config_dialog_view.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "platform/stop_signals.h"

using democore::Log;

namespace platform {

namespace {

// The picture keeps the proportions of the classic dialog's bitmap.
constexpr int kPictureWidth = 186;
constexpr int kPictureHeight = 179;
constexpr guint32 kPlainAreaColor = 0x000000ff;  // RGBA

struct Controls {
    GtkWidget* modes = nullptr;
    GtkWidget* multisample = nullptr;
    GtkWidget* fullscreen = nullptr;
    GtkWidget* sound = nullptr;
    GtkWidget* alwaysOnTop = nullptr;
};

bool startGtk() {
    // GTK would otherwise switch the C locale to the user's, and numbers read from the script
    // after a reload would then need a decimal comma in some languages.
    static bool localeKept = false;
    if (!localeKept) {
        gtk_disable_setlocale();
        localeKept = true;
    }
    return gtk_init_check(nullptr, nullptr);
}

// Scaled to cover the whole area and centred, so any picture fills it without distortion.
GdkPixbuf* coverArea(GdkPixbuf* source) {
    const int width = gdk_pixbuf_get_width(source);
    const int height = gdk_pixbuf_get_height(source);
    const double scale = std::max(double(kPictureWidth) / width, double(kPictureHeight) / height);
    const int scaledWidth = std::max(kPictureWidth, int(std::ceil(width * scale)));
    const int scaledHeight = std::max(kPictureHeight, int(std::ceil(height * scale)));
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, scaledWidth, scaledHeight, GDK_INTERP_BILINEAR);
    if (!scaled) return nullptr;
    GdkPixbuf* area = gdk_pixbuf_new_subpixbuf(scaled, (scaledWidth - kPictureWidth) / 2,
                                               (scaledHeight - kPictureHeight) / 2, kPictureWidth, kPictureHeight);
    GdkPixbuf* copy = gdk_pixbuf_copy(area);
    g_object_unref(area);
    g_object_unref(scaled);
    return copy;
}

GdkPixbuf* loadPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    GError* error = nullptr;
    GdkPixbuf* source = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (!source) {
        Log::line("could not load the dialog picture ", path, ": ", error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return nullptr;
    }
    GdkPixbuf* picture = coverArea(source);
    g_object_unref(source);
    return picture;
}

GdkPixbuf* plainArea() {
    GdkPixbuf* area = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kPictureWidth, kPictureHeight);
    gdk_pixbuf_fill(area, kPlainAreaColor);
    return area;
}

GtkWidget* comboBox(const std::vector<std::string>& texts, int selected) {
    GtkWidget* combo = gtk_combo_box_text_new();
    for (const std::string& text : texts) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), text.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selected);
    return combo;
}

GtkWidget* checkBox(const char* label, bool checked) {
    GtkWidget* box = gtk_check_button_new_with_label(label);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), checked);
    return box;
}

GtkWidget* group(GtkWidget* first, GtkWidget* second, GtkWidget* third = nullptr) {
    GtkWidget* frame = gtk_frame_new(nullptr);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_set_border_width(GTK_CONTAINER(column), 6);
    for (GtkWidget* child : {first, second, third}) {
        if (child) gtk_box_pack_start(GTK_BOX(column), child, FALSE, FALSE, 0);
    }
    gtk_container_add(GTK_CONTAINER(frame), column);
    return frame;
}

void onFullscreenToggled(GtkToggleButton* fullscreen, gpointer alwaysOnTop) {
    gtk_widget_set_sensitive(GTK_WIDGET(alwaysOnTop),
                             alwaysOnTopEnabled(gtk_toggle_button_get_active(fullscreen)));
}

// Enter means OK wherever the focus is, check boxes and lists included, as in a classic dialog;
// only a focused push button takes Enter for itself, so Enter on "-" cancels.
gboolean onKeyPress(GtkWidget* dialog, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter) {
        return FALSE;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return TRUE;
}

GtkWidget* buildDialog(const std::string& title, GdkPixbuf* picture, const ConfigChoices& choices, Controls& controls) {
    GtkWidget* dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, title.c_str());
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_icon(window, picture);

    controls.modes = comboBox(choices.modeTexts, choices.modeIndex);
    controls.multisample = comboBox(choices.multisampleTexts, choices.multisampleIndex);
    controls.fullscreen = checkBox("Fullscreen", choices.fullscreen);
    controls.sound = checkBox("Sound", choices.sound);
    controls.alwaysOnTop = checkBox("Always on Top", choices.alwaysOnTop);
    onFullscreenToggled(GTK_TOGGLE_BUTTON(controls.fullscreen), controls.alwaysOnTop);
    g_signal_connect(controls.fullscreen, "toggled", G_CALLBACK(onFullscreenToggled), controls.alwaysOnTop);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(dialog), 6);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    gtk_box_pack_start(GTK_BOX(content), gtk_image_new_from_pixbuf(picture), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), group(controls.modes, controls.multisample), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), group(controls.fullscreen, controls.sound, controls.alwaysOnTop), FALSE,
                       FALSE, 0);

    gtk_dialog_add_button(GTK_DIALOG(dialog), "+", GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "-", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), nullptr);

    gtk_widget_show_all(content);
    gtk_widget_grab_focus(controls.modes);
    return dialog;
}

void readControls(const Controls& controls, ConfigChoices& choices) {
    choices.modeIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(controls.modes));
    choices.multisampleIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(controls.multisample));
    choices.fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.fullscreen));
    choices.sound = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.sound));
    choices.alwaysOnTop = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.alwaysOnTop));
}

// Lets GTK finish the destruction and waits until the X server has taken the window away.
void drainEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Ctrl+C or SIGTERM while the dialog waits for an answer: it closes as its cancel button does.
gboolean cancelOnStopSignal(gpointer dialog) {
    if (caughtStopSignal() == 0) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
}

}  // namespace

DialogOutcome showConfigDialog(const std::string& title, const std::string& picturePath, ConfigChoices& choices) {
    if (!startGtk()) {
        Log::line("could not show the configuration dialog (no display); --no-dialog runs with its defaults");
        return DialogOutcome::unavailable;
    }
    GdkPixbuf* picture = loadPicture(picturePath);
    if (!picture) picture = plainArea();

    Controls controls;
    GtkWidget* dialog = buildDialog(title, picture, choices, controls);
    const guint signalWatch = g_timeout_add(100, cancelOnStopSignal, dialog);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    // Gone already when it closed the dialog.
    if (GSource* watch = g_main_context_find_source_by_id(nullptr, signalWatch)) g_source_destroy(watch);
    const bool ok = response == GTK_RESPONSE_OK;
    if (ok) readControls(controls, choices);

    gtk_widget_destroy(dialog);
    g_object_unref(picture);
    drainEvents();
    return ok ? DialogOutcome::ok : DialogOutcome::cancelled;
}

}  // namespace platform
