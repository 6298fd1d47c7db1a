#pragma once

#include "framework/CMacCmdTarget.h"

class NSView;
class XWndView;

// The base of the control objects a control container makes for control
// ids. The container hands each one PostNcDestroy when its window goes;
// the base deletes itself there.
class CMacControlBase : public CMacCmdTarget {
    MAC_DECLARE_DYNCREATE(CMacControlBase)
public:
    CMacControlBase() = default;

    virtual bool SetupControl(XWndView* view, unsigned id);
    virtual void PostNcDestroy();

    unsigned GetDlgCtrlID() const { return m_id; }
    XWndView* GetView() const { return m_view; }
    void SetDeferredID(unsigned id) { m_id = id; }
    void Invalidate(signed char erase);
    void SetFocus();
    void EnableWindow(signed char enable);
    bool IsWindowEnabled() const;

private:
    XWndView* m_view = nullptr;
    unsigned m_id = 0;
};

// Ties a control object to its container.
class XWndViewAttachment {
public:
    explicit XWndViewAttachment(XWndView* view = nullptr) : m_attached(view) {}
    void AttachWndView(XWndView* view) { m_attached = view; }
    XWndView* GetAttachedWndView() const { return m_attached; }

private:
    XWndView* m_attached;
};
