#pragma once

// Whether the program shows its windows on a desktop. The setting
// (TN_PRESENTER) decides when it is "gtk" or "headless"; otherwise a
// display (DISPLAY or WAYLAND_DISPLAY, not empty) does.
enum class PresenterKind { Headless, Gtk };

// Null arguments are unset variables; an unknown setting is ignored.
PresenterKind PRESENTER_Choose(const char* setting, const char* x11Display, const char* waylandDisplay);
PresenterKind PRESENTER_ChooseFromEnvironment();
