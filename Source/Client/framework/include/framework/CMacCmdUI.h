#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

class CMacCmdTarget;
class CMacMenu;
class XMenu;

// The command-UI object through which update handlers enable, check and
// rename the element of a command. The menu operations act once menus
// exist; without a menu only the flags are kept.
class CMacCmdUI {
public:
    CMacCmdUI() = default;
    virtual void Enable(signed char on);
    virtual void SetCheck(int mark);
    virtual void SetRadio(signed char on);
    virtual void SetText(const Vireo::unistring& text);
    virtual ~CMacCmdUI() = default;

    // Runs the update protocol of the command against target; with
    // greyIfUnhandled, an element no update handler enabled or disabled is
    // enabled exactly when a command handler exists.
    bool DoUpdate(CMacCmdTarget* target, signed char greyIfUnhandled);

    uint8_t m_bEnableChanged = 0;
    uint8_t m_bContinueRouting = 0;
    uint32_t m_nIndexMax = 0;
    uint32_t m_nID = 0;
    uint32_t m_nIndex = 0;
    CMacMenu* m_pMenu = nullptr;
    XMenu* m_pSubMenu = nullptr;
    void* m_pOther = nullptr;
};

// Records only whether a command would be enabled.
class CMacTestCmdUI : public CMacCmdUI {
public:
    void Enable(signed char on) override;
    void SetCheck(int) override {}
    void SetRadio(signed char) override {}
    void SetText(const Vireo::unistring&) override {}

    bool m_bEnabled = true;
};
