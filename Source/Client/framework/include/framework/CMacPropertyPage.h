/*
 * Keeps a page's template id, its window view and its pane, and supplies default handlers that a
 * concrete page overrides. The id comes from the constructor or from Construct, while the view and
 * the pane start null and arrive through setters. Both are plain pointers that this class declares
 * no destructor to release.
 */
#pragma once

#include "framework/CMacCmdTarget.h"
#include "framework/CMacTooltipDelegate.h"

#include "Plinth/unistring.h"

class CMacDialog;
class CMacKeyDownEvent;
class NSView;
class XWndView;

// One page of a property sheet: the pane of the tab whose identifier is
// the page's template id in decimal, with its own control container.
class CMacPropertyPage : public CMacCmdTarget, public CMacTooltipDelegate {
    MAC_DECLARE_DYNAMIC(CMacPropertyPage)
public:
    explicit CMacPropertyPage(unsigned templateId = 0) : m_templateId(templateId) {}

    virtual unsigned GetTemplateID() const { return m_templateId; }
    virtual Vireo::unistring GetHelpContextID() const { return {}; }
    virtual bool OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual long OnWizardNext() { return 0; }
    virtual long OnWizardBack() { return 0; }
    virtual bool OnWizardFinish() { return true; }
    virtual void OnDestroy();
    virtual bool PreTranslateKeyDownEvent(CMacKeyDownEvent*) { return false; }
    virtual void SetDefID(unsigned) {}

    // Replaces only the stored id and leaves a pane already set untouched, so call it before the
    // pane is made from the id.
    void Construct(unsigned templateId) { m_templateId = templateId; }
    void SetWndView(XWndView* view) { m_wndView = view; }
    XWndView* GetWndView() const { return m_wndView; }
    CMacDialog* GetParent() const;
    void SetPaneView(NSView* pane) { m_pane = pane; }
    NSView* GetPaneView() const { return m_pane; }
    bool IsInitialized() const { return m_initialized; }
    void SetWindowText(const Vireo::unistring&) {}
    void GetWindowText(Vireo::unistring& text) const { text.clear(); }

private:
    unsigned m_templateId;
    XWndView* m_wndView = nullptr;
    NSView* m_pane = nullptr;
    // Private and without a setter, so subclasses can only read it, through IsInitialized.
    bool m_initialized = false;
};
