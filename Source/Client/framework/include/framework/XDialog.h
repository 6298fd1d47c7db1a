#pragma once

#include "framework/CMacDialog.h"
#include "framework/XWndView.h"

class CMacWnd;
class XModel;

// The cross-platform dialog: a nib dialog that is its own control
// container and carries an optional model (not owned).
class XDialog : public CMacDialog, public XWndView {
    MAC_DECLARE_DYNAMIC(XDialog)
public:
    XDialog(unsigned templateId, XModel* model, CMacWnd* parent);
    ~XDialog() override = default;

    // Control events become observer notifications first, then route as usual.
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info) override;
    XModel* GetModel() const { return m_model; }

private:
    XModel* m_model;
};

// The alert form; the kind chooses the alert style (1 caution, else stop).
class XAlertDialog : public XDialog {
    MAC_DECLARE_DYNAMIC(XAlertDialog)
public:
    XAlertDialog(unsigned templateId, XModel* model, CMacWnd* parent, unsigned kind)
        : XDialog(templateId, model, parent), m_kind(kind)
    {
    }
    unsigned GetAlertKind() const { return m_kind; }
    // Beeps, then sets the dialog up as any other.
    bool OnInitDialog() override;

private:
    unsigned m_kind;
};
