/* The start-up dialog on GTK 3: shows the choices the program prepared and hands back what the
   controls held when OK was pressed. GTK is started only here, and the dialog is fully gone from
   the X server before this returns, so the SDL window that opens next starts clean. */
#include <gtk/gtk.h>
#include <math.h>

#include "platform/dialog_plugin/dialog_plugin.h"

/* The picture keeps the proportions of the classic dialog's bitmap. */
enum { kPictureWidth = 186, kPictureHeight = 179 };
static const guint32 kPlainAreaColor = 0x000000ff; /* RGBA */

typedef struct Controls {
    GtkWidget* modes;
    GtkWidget* multisample;
    GtkWidget* fullscreen;
    GtkWidget* sound;
    GtkWidget* alwaysOnTop;
} Controls;

static const DialogPluginRequest* request;

static gboolean startGtk(void) {
    /* GTK would otherwise switch the C locale to the user's, and numbers read from the script
       after a reload would then need a decimal comma in some languages. */
    static gboolean localeKept = FALSE;
    if (!localeKept) {
        gtk_disable_setlocale();
        localeKept = TRUE;
    }
    return gtk_init_check(NULL, NULL);
}

static int atLeast(int value, int floor) { return value > floor ? value : floor; }

/* Scaled to cover the whole area and centred, so any picture fills it without distortion. */
static GdkPixbuf* coverArea(GdkPixbuf* source) {
    const int width = gdk_pixbuf_get_width(source);
    const int height = gdk_pixbuf_get_height(source);
    const double scale = fmax((double)kPictureWidth / width, (double)kPictureHeight / height);
    const int scaledWidth = atLeast((int)ceil(width * scale), kPictureWidth);
    const int scaledHeight = atLeast((int)ceil(height * scale), kPictureHeight);
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, scaledWidth, scaledHeight, GDK_INTERP_BILINEAR);
    if (!scaled) return NULL;
    GdkPixbuf* area = gdk_pixbuf_new_subpixbuf(scaled, (scaledWidth - kPictureWidth) / 2,
                                               (scaledHeight - kPictureHeight) / 2, kPictureWidth, kPictureHeight);
    GdkPixbuf* copy = gdk_pixbuf_copy(area);
    g_object_unref(area);
    g_object_unref(scaled);
    return copy;
}

static GdkPixbuf* loadPicture(const char* path) {
    if (path == NULL || path[0] == '\0') return NULL;
    GError* error = NULL;
    GdkPixbuf* source = gdk_pixbuf_new_from_file(path, &error);
    if (!source) {
        gchar* line = g_strdup_printf("could not load the dialog picture %s: %s", path,
                                      error ? error->message : "unknown error");
        request->log(line);
        g_free(line);
        if (error) g_error_free(error);
        return NULL;
    }
    GdkPixbuf* picture = coverArea(source);
    g_object_unref(source);
    return picture;
}

static GdkPixbuf* plainArea(void) {
    GdkPixbuf* area = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kPictureWidth, kPictureHeight);
    gdk_pixbuf_fill(area, kPlainAreaColor);
    return area;
}

static GtkWidget* comboBox(const char* const* texts, int count, int selected) {
    GtkWidget* combo = gtk_combo_box_text_new();
    for (int i = 0; i < count; ++i) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), texts[i]);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selected);
    return combo;
}

static GtkWidget* checkBox(const char* label, int checked) {
    GtkWidget* box = gtk_check_button_new_with_label(label);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), checked != 0);
    return box;
}

static GtkWidget* group(GtkWidget* first, GtkWidget* second, GtkWidget* third) {
    GtkWidget* frame = gtk_frame_new(NULL);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_set_border_width(GTK_CONTAINER(column), 6);
    GtkWidget* children[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        if (children[i]) gtk_box_pack_start(GTK_BOX(column), children[i], FALSE, FALSE, 0);
    }
    gtk_container_add(GTK_CONTAINER(frame), column);
    return frame;
}

static void onFullscreenToggled(GtkToggleButton* fullscreen, gpointer alwaysOnTop) {
    gtk_widget_set_sensitive(GTK_WIDGET(alwaysOnTop),
                             request->alwaysOnTopEnabled(gtk_toggle_button_get_active(fullscreen)) != 0);
}

/* Enter means OK wherever the focus is, check boxes and lists included, as in a classic dialog;
   only a focused push button takes Enter for itself, so Enter on "-" cancels. */
static gboolean onKeyPress(GtkWidget* dialog, GdkEventKey* event, gpointer unused) {
    (void)unused;
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter) {
        return FALSE;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    return TRUE;
}

static GtkWidget* buildDialog(GdkPixbuf* picture, Controls* controls) {
    GtkWidget* dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, request->title);
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_icon(window, picture);

    controls->modes = comboBox(request->modeTexts, request->modeCount, request->modeIndex);
    controls->multisample = comboBox(request->multisampleTexts, request->multisampleCount, request->multisampleIndex);
    controls->fullscreen = checkBox("Fullscreen", request->fullscreen);
    controls->sound = checkBox("Sound", request->sound);
    controls->alwaysOnTop = checkBox("Always on Top", request->alwaysOnTop);
    onFullscreenToggled(GTK_TOGGLE_BUTTON(controls->fullscreen), controls->alwaysOnTop);
    g_signal_connect(controls->fullscreen, "toggled", G_CALLBACK(onFullscreenToggled), controls->alwaysOnTop);

    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(dialog), 6);
    gtk_box_set_spacing(GTK_BOX(content), 6);
    gtk_box_pack_start(GTK_BOX(content), gtk_image_new_from_pixbuf(picture), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), group(controls->modes, controls->multisample, NULL), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), group(controls->fullscreen, controls->sound, controls->alwaysOnTop), FALSE,
                       FALSE, 0);

    gtk_dialog_add_button(GTK_DIALOG(dialog), "+", GTK_RESPONSE_OK);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "-", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), NULL);

    gtk_widget_show_all(content);
    gtk_widget_grab_focus(controls->modes);
    return dialog;
}

static void readControls(const Controls* controls, DialogPluginRequest* out) {
    out->modeIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(controls->modes));
    out->multisampleIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(controls->multisample));
    out->fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls->fullscreen));
    out->sound = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls->sound));
    out->alwaysOnTop = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls->alwaysOnTop));
}

/* Lets GTK finish the destruction and waits until the X server has taken the window away. */
static void drainEvents(void) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

/* Ctrl+C or SIGTERM while the dialog waits for an answer: it closes as its cancel button does. */
static gboolean cancelOnStopSignal(gpointer dialog) {
    if (!request->stopSignalCaught()) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
}

__attribute__((visibility("default"))) int vantrelle_show_config_dialog(DialogPluginRequest* dialogRequest) {
    request = dialogRequest;
    if (!startGtk()) return DIALOG_PLUGIN_NO_DISPLAY;
    GdkPixbuf* picture = loadPicture(request->picturePath);
    if (!picture) picture = plainArea();

    Controls controls = {0};
    GtkWidget* dialog = buildDialog(picture, &controls);
    const guint signalWatch = g_timeout_add(100, cancelOnStopSignal, dialog);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    /* Gone already when it closed the dialog. */
    GSource* watch = g_main_context_find_source_by_id(NULL, signalWatch);
    if (watch) g_source_destroy(watch);
    const gboolean ok = response == GTK_RESPONSE_OK;
    if (ok) readControls(&controls, dialogRequest);

    gtk_widget_destroy(dialog);
    g_object_unref(picture);
    drainEvents();
    return ok ? DIALOG_PLUGIN_OK : DIALOG_PLUGIN_CANCELLED;
}
