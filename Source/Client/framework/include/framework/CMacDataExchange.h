#pragma once

class XWndView;

// Carries the direction of a data exchange between a container's controls
// and its data; Fail ends the exchange (UpdateData answers false).
class CMacDataExchange {
public:
    CMacDataExchange(bool saveAndValidate, XWndView* view) : m_bSaveAndValidate(saveAndValidate), m_pView(view) {}
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    XWndView* m_pView;
};
