#pragma once

#include "framework/XMDIFrameWnd.h"

#include <map>

class CMacMenuBar;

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
    CMacMenuBar* GetModeMenuBar(short barID) const;
    static short AcceleratorMenuFor(short barID);

    void OnClose();
    void PostNcDestroy() override;

protected:
    ~CTNMainFrame() override;

private:
    // The bars are destroyed with the frame.
    std::map<short, CMacMenuBar*> m_bars;
};
