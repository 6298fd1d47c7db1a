/*
 * A virtual layer over a command-UI, so that subclasses can change single operations.
 */
#pragma once

#include "Plinth/unistring.h"

class CMacCmdUI;

// Forwards each operation to the wrapped command-UI.
class XCmdUIEx {
public:
    explicit XCmdUIEx(CMacCmdUI* ui) : m_ui(ui) {}
    virtual ~XCmdUIEx() = default;
    virtual void SetText(const Vireo::unistring& text);
    virtual void Enable(signed char enable);
    virtual void SetCheck(int mark);
    virtual void SetRadio(signed char on);

private:
    // Not owned; it must outlive this object.
    CMacCmdUI* m_ui;
};
