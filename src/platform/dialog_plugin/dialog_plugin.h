/* The start-up dialog's GTK view lives in a plug-in that the program opens at run time, so that a
   machine without GTK 3 still plays (with the dialog's defaults). Its one entry point speaks plain
   C: the program and the plug-in share no C++ runtime and no symbol but this one. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DialogPluginRequest {
    const char* title;
    const char* picturePath; /* "" for none */
    const char* const* modeTexts;
    int modeCount;
    const char* const* multisampleTexts;
    int multisampleCount;
    /* In: what the controls show first. Out (on DIALOG_PLUGIN_OK only): what they held. */
    int modeIndex;
    int multisampleIndex;
    int fullscreen;
    int sound;
    int alwaysOnTop;
    /* The program's own rules and services, handed in rather than looked up. */
    int (*alwaysOnTopEnabled)(int fullscreenChecked);
    int (*stopSignalCaught)(void);
    void (*log)(const char* line);
} DialogPluginRequest;

enum { DIALOG_PLUGIN_OK = 0, DIALOG_PLUGIN_CANCELLED = 1, DIALOG_PLUGIN_NO_DISPLAY = 2 };

#define DIALOG_PLUGIN_ENTRY "vantrelle_show_config_dialog"
typedef int (*DialogPluginEntry)(DialogPluginRequest* request);

#ifdef __cplusplus
}
#endif
