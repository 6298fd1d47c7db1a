#pragma once

#include "dialogs/CTNDlogBridge.h"
#include "framework/CMacMessageMap.h"
#include "framework/XDialog.h"

#include <cstdint>

// An alert named by its template: a standard system alert when the
// template has a native button set, else the template's nib dialog.
// Results: 1 first (default) button, 2 Cancel, 3 the third button.
class CTNAlertDialog : public CTNDlogBridge<XAlertDialog> {
    MAC_DECLARE_MESSAGE_MAP()
public:
    CTNAlertDialog(uint32_t templateID, uint32_t alertKind, signed char focusRequested = 0, short focusItem = 0);
    ~CTNAlertDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    // True when the template has a native button set and the alert ran.
    bool DoOSXAlert(long& result);
    void OnNoClicked() { EndDialog(3); }

    void SetExplanation(const Vireo::unistring& text) { m_explanation = text; }
    const Vireo::unistring& GetExplanation() const { return m_explanation; }

    static int32_t m_nAlertCount;

private:
    Vireo::unistring m_explanation;
    bool m_focusRequested;
    short m_focusItem;
};
