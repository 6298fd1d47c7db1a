#pragma once

#include "dialogs/CTNAlertDialog.h"

// A confirmation with a check box: item 100 shows the message, check box
// 101 the detail. The check box is read however the dialog ends.
class CConfirmAlertDialog : public CTNAlertDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 11076;

    CConfirmAlertDialog(uint32_t templateID, const Vireo::unistring* message, const Vireo::unistring* detail);

    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* dx) override;
    void OnNoClicked();
    bool GetCheckState() const { return m_checked; }

private:
    uint32_t m_template;
    bool m_checked = false;
    const Vireo::unistring* m_message;
    const Vireo::unistring* m_detail;
};
