#pragma once

#include "framework/CMacStatic.h"

class CTNDialog;

// A drawn control whose dialog draws a sample in it (CTNDialog::DrawSampleCtl).
class CTNDlogSampleCtl : public XSampleControl {
    MAC_DECLARE_DYNCREATE(CTNDlogSampleCtl)
public:
    CTNDlogSampleCtl() = default;

    void Initialize(CTNDialog* dialog) { m_dialog = dialog; }
    void OnDraw() override;
    using XSampleControl::OnDraw;

private:
    CTNDialog* m_dialog = nullptr;
};
