#pragma once

#include "AppKit/NSColorPicker.h"
#include "AppKit/NSModalAnswers.h"
#include "CoreGraphics/CGContext.h"
#include "CoreGraphics/CGGeometry.h"

#include <memory>
#include <optional>
#include <string>

class NSAlert;
class NSMenu;
class NSMenuItem;
class NSPasteboard;
class NSSavePanel;
class NSView;
class NSWindow;

// What shows the windows on a desktop. Without one (the default, and in
// tests) windows only draw into their own images and panels take the
// scripted answers. The stand-in tells the presenter what changed; the
// presenter sends input back through NSApplication::injectEvent and reads
// frames, titles, images and menus itself when it repaints.
class NSPresenter {
public:
    virtual ~NSPresenter() = default;

    virtual void windowDidOrderFront(NSWindow&) {}
    virtual void windowDidOrderOut(NSWindow&) {}
    virtual void windowWillBeDestroyed(NSWindow&) {}
    // The window asks to enter (or leave) full screen. True when the
    // desktop does it and the presenter reports the new state to the
    // window (setFullScreenState); false leaves it to the window.
    virtual bool windowToggleFullScreen(NSWindow&, bool /*enter*/) { return false; }
    // The general pasteboard was written.
    virtual void pasteboardDidChange(NSPasteboard&) {}
    // The general pasteboard is about to be read: what another program
    // copied last should be in it by then.
    virtual void pasteboardWillBeRead(const NSPasteboard&) {}
    // The user answers an open or save panel; nullopt leaves it to the
    // scripted answers.
    virtual std::optional<NSModalResponse> runPanel(NSSavePanel&) { return std::nullopt; }
    // The panel that runs asks again which items it offers.
    virtual void panelValidate(NSSavePanel&) {}
    virtual void panelCancel(NSSavePanel&) {}
    // The user answers the alert; nullopt leaves it to the scripted answers.
    virtual std::optional<NSModalResponse> runAlert(NSAlert&) { return std::nullopt; }
    // The user chooses from the menu, shown under the rectangle of the view
    // (in its coordinates) or, without a view, at the pointer. nullopt
    // leaves it to the scripted answers; otherwise the item chosen, null
    // when the menu was dismissed. Its action is the caller's to send.
    virtual std::optional<NSMenuItem*> popUpMenu(NSMenu&, NSView*, CGRect) { return std::nullopt; }
    // The desktop's modal colour chooser, opaque colours only: nullopt when
    // the presenter has none, else the chosen colour or none when cancelled.
    virtual std::optional<std::optional<NSRGBColor16>> runColorChooser(const std::string& /*prompt*/,
        const NSRGBColor16& /*initial*/)
    {
        return std::nullopt;
    }
    // The pixels the display shows in a rectangle of the screens (y up),
    // one a point; null leaves it to the windows' own images.
    virtual CGContextRef captureScreen(CGRect) { return nullptr; }

    // Null when none is installed.
    static NSPresenter* current();
    // Replaces the presenter; null goes back to headless.
    static void install(std::unique_ptr<NSPresenter> presenter);
};
