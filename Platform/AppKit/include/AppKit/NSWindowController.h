#pragma once

#include "AppKit/NSNib.h"
#include "AppKit/NSResponder.h"

#include <string>

class NSWindow;

// Owns a window loaded from a nib on first use. The nib's window is the
// one named after the nib, else its first window.
class NSWindowController : public NSResponder {
    NS_DECLARE_CLASS(NSWindowController)
public:
    NSWindowController() = default;
    ~NSWindowController() override;

    void initWithWindowNibName(std::string nibName) { m_nibName = std::move(nibName); }
    const std::string& windowNibName() const { return m_nibName; }
    // Loads the nib the first time; null when it cannot be loaded.
    NSWindow* window();
    bool isWindowLoaded() const { return m_window.get() != nullptr; }
    const std::string& loadError() const { return m_loadError; }

    virtual void windowDidLoad() {}
    virtual void showWindow(NSObject* sender);
    virtual void close();

private:
    std::string m_nibName;
    NSRef<NSWindow> m_window;
    NSNibContents m_contents;
    std::string m_loadError;
    bool m_triedLoading = false;
};
