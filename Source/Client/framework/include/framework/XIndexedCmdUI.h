#pragma once

#include "framework/CMacMenuBase.h"
#include "Plinth/unistring.h"

class CMacCmdUI;
class XMenu;

// The command-UI of a whole indexed group: built on the command-UI of the
// group's first item, it acts on each item by index or on all of them, and
// moves the update walk past the group.
class XIndexedCmdUI {
public:
    explicit XIndexedCmdUI(CMacCmdUI* ui);
    virtual ~XIndexedCmdUI() = default;

    virtual void EnableIndexed(int index, signed char enable);
    virtual void SetCheckIndexed(int index, XMarkType mark);
    virtual void SetRadioIndexed(int index, signed char on);
    virtual void SetTextIndexed(int index, const Vireo::unistring& text);
    virtual void Enable(signed char enable);
    virtual void SetCheck(XMarkType mark);
    virtual void SetRadio(signed char on);
    virtual void SetText(const Vireo::unistring&) {}

    uint32_t GetGroupID() const { return m_group; }
    int GetCount() const { return m_count; }
    bool IsMenuBound() const { return m_menuBound; }

private:
    XMenu* GroupMenu() const;

    bool m_menuBound = false;
    uint32_t m_group = 0;
    int m_count = 0;
    CMacCmdUI* m_ui;
};
