#pragma once

#include "framework/CMacCmdTarget.h"
#include "framework/CMacTooltipDelegate.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSObject.h"
#include "Plinth/unistring.h"

#include <functional>
#include <map>
#include <memory>

class CMacKeyDownEvent;
class CocoaDialog;
class NSView;
class NSWindow;
class XWndView;

// The dialog of a nib window: maps its template id to a nib, runs it
// modally or shows it modelessly, and ends with an end code (1 OK, 2
// Cancel, 3 no window could be made, or any code a subclass sets).
class CMacDialog : public CMacCmdTarget, public CMacTooltipDelegate {
    MAC_DECLARE_DYNAMIC(CMacDialog)
    MAC_DECLARE_MESSAGE_MAP()
public:
    CMacDialog(unsigned templateId, CMacCmdTarget* parent);
    ~CMacDialog() override;
    CMacDialog(const CMacDialog&) = delete;
    CMacDialog& operator=(const CMacDialog&) = delete;

    virtual unsigned GetTemplateID() const { return m_templateId; }
    virtual Vireo::unistring GetHelpContextID() const { return {}; }
    virtual void SetDefID(unsigned id, signed char force);
    virtual long DoModal();
    virtual int CreateDialog();
    virtual void OnNcDestroy() {}
    virtual bool ShouldWindowClose() { return true; }
    virtual void OnClose() {}
    virtual void OnTimer(unsigned long) {}
    std::optional<Vireo::unistring> ToolTipForRow(int listId, int row) override;
    virtual bool PreTranslateKeyDownEvent(CMacKeyDownEvent*) { return false; }
    virtual void OnShowWindow(signed char, unsigned) {}
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool DestroyWindow();
    virtual void OnDestroy();

    void EndDialog(int code);
    void SetCancelID(unsigned id);
    void SetWindowText(const Vireo::unistring& text);
    void GetWindowText(Vireo::unistring& text) const;
    void SetSecurityIcon(short kind);
    // Runs the command as a user would: not when an update handler
    // disables it (true then).
    bool SendCommandMsg(unsigned id, int code);

    CocoaDialog* GetCocoaDialog() const { return m_cocoaDialog.get(); }
    NSView* GetContentView() const { return m_contentView; }
    NSWindow* GetNativeWindow() const;
    void SetWndView(XWndView* view) { m_wndView = view; }
    XWndView* GetWndView() const { return m_wndView; }

    static CMacDialog* LookupDialogByWindowRef(const NSWindow* window);
    // Run before every modal run: the script runtime refreshes its
    // debugger windows there.
    static void SetBeforeModalRun(std::function<void()> hook);

private:
    bool CreateCocoaSide();

    unsigned m_templateId;
    CocoaDialogRef m_cocoaDialog;
    NSView* m_contentView = nullptr;
    XWndView* m_wndView = nullptr;

    static std::map<const NSWindow*, CMacDialog*> dialogMap;
};
