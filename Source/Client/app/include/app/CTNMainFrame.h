#pragma once

#include "framework/XMDIFrameWnd.h"

#include <map>

class CMacMenuBar;
class XMenu;

// The invisible main frame: the first target of menu commands and
// updates, the owner of the menu bars of the modes, and the close handler
// that decides whether a quit goes on.
class CTNMainFrame : public XMDIFrameWnd {
    MAC_DECLARE_DYNAMIC(CTNMainFrame)
    MAC_DECLARE_MESSAGE_MAP()

public:
    CTNMainFrame() = default;

    // The menu bar of a mode (1 browse, 1001 layout, 1002 find, 1009
    // minimum, 1010 scripting workspace), made on first use with its
    // accelerator menu, and made current; false when it cannot be made.
    bool SwitchMenuBar(short barID);
    CMacMenuBar* FindMenuBar(short barID) const;
    static short AcceleratorMenuFor(short barID);

    // The menu bar of a document window's user mode: modes 1 (find), 2
    // (layout) and 6 (minimum) have their own bars, made on first use with
    // the help menu and their accelerator menu; mode 5 has none; every
    // other mode uses the bar that was current at the first call.
    CMacMenuBar* GetModeMenuBar(int16_t mode);
    // Installs the mode's bar, except in kiosk mode.
    void SetMenuMode(int16_t mode);
    // Puts a scripts menu into the current bar and the other standard bars
    // (not the minimum bar) in place of their menu 8; nothing in kiosk
    // mode, under a custom menu bar, without a current bar or when the
    // current bar is the minimum bar.
    void InstallScripts(XMenu* scriptsMenu);
    // Replaces the bar's menu 8 (when it has one) by the menu, before the
    // developer menu in developer mode, else before the window menu.
    static void InstallScriptsInMenuBar(XMenu* menu, CMacMenuBar* bar);
    // Whether a custom menu bar is installed; the custom menus install it.
    using CustomMenuBarQuery = bool (*)();
    static void SetCustomMenuBarQuery(CustomMenuBarQuery query);

    void OnClose();
    void PostNcDestroy() override;

protected:
    ~CTNMainFrame() override;

private:
    bool IsMinimumBar(const CMacMenuBar* bar) const;

    // The bars are destroyed with the frame.
    std::map<short, CMacMenuBar*> m_bars;
    // The bar of every mode without its own: the one current at the first
    // mode request (owned where it came from).
    CMacMenuBar* m_defaultBar = nullptr;
    bool m_defaultTaken = false;
};
