#pragma once

#include "framework/CMacDataExchange.h"
#include "framework/XSubject.h"

#include "AppKit/NSObject.h"
#include "Plinth/Geometry.h"
#include "Plinth/unistring.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CMacControlBase;
class CMacDialog;
class CMacPropertyPage;
class CMacCmdTarget;
struct CMacRuntimeClass;
struct MAC_CMDHANDLERINFO;
class NSView;
class NSWindow;
class XWndView;

// The control container of a dialog or a property page: controls by id
// (their tags in the nib), the control objects made for some of them, data
// exchange, and a notification to the observers for every control event.
class XWndView : public XSubject {
public:
    explicit XWndView(CMacDialog* dialog);
    explicit XWndView(CMacPropertyPage* page);
    ~XWndView() override;

    void AddObserver(XObserver* observer) override;
    void RemoveObserver(XObserver* observer) override;
    void RemoveAllObservers() override;
    void NotifyAllObservers(XObserver* except, XAspect* aspect) override;
    virtual void SetDefCtl(int id);
    virtual void DoDataExchange(CMacDataExchange*) {}
    virtual bool IsWPF() const { return false; }

    // The native control with the tag whose class or a superclass has the
    // name; cached while the controls exist.
    NSView* GetCocoaControl(unsigned id, const char* className) const;
    CMacControlBase* GetDlgItem(unsigned id) const;
    CMacControlBase* CreateCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass);
    bool AddCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass);
    // As CreateCtlDynamic, but a control object already made for the id
    // gives way to a new one of the class.
    CMacControlBase* ReplaceCtlDynamic(unsigned id, CMacRuntimeClass* runtimeClass);

    void InitControls(NSView* rootView);
    void DestroyControls();
    bool UpdateData(signed char save);
    void ValidateControls(CMacDataExchange& exchange);
    void DVError(CMacDataExchange* exchange, signed char ok);

    void GetCtlText(int id, Vireo::unistring& text) const;
    Vireo::unistring GetCtlText(int id) const
    {
        Vireo::unistring text;
        GetCtlText(id, text);
        return text;
    }
    long GetCtlTextLen(int id) const;
    void SetCtlText(int id, const Vireo::unistring& text);
    void InsertCtlText(int id, const Vireo::unistring& text);
    int GetCtlCheck(int id) const;
    void SetCtlCheck(int id, int state);
    void ToggleCtlCheck(int id, int first, int last);
    void SetCtlEnable(int id, signed char enable, bool unused = false);
    bool IsCtlEnabled(int id) const;
    void ShowCtl(int id, signed char show, signed char alsoEnable);
    int GetCtlFocus() const;
    CMacControlBase* GetFocus() const;
    void SetCtlFocus(int id);
    void SetParamText(const Vireo::unistring& p0, const Vireo::unistring& p1 = {}, const Vireo::unistring& p2 = {},
        const Vireo::unistring& p3 = {});
    void SetCtlParamText(int id, const Vireo::unistring& p0, const Vireo::unistring& p1 = {},
        const Vireo::unistring& p2 = {}, const Vireo::unistring& p3 = {});
    void SetCtlRadioGroup(int firstId, int offset);
    int GetCtlRadioGroup(int firstId) const;
    void GetCtlBounds(int id, Vireo::XRect& bounds) const;
    void ClickButton(int id);
    void RedrawCtl(int id);

    NSWindow* GetNativeDialogWindowPtr() const;
    CMacDialog* GetDialog() const { return m_dialog; }
    void SetDialog(CMacDialog* dialog) { m_dialog = dialog; }
    CMacPropertyPage* GetPropertyPage() const { return m_page; }
    CMacCmdTarget* GetCmdTarget() const;
    NSView* GetRootView() const { return m_rootView; }
    virtual int OnInitWnd() { return 0; }
    bool OnWndCmdMsg(unsigned id, int code, void* extra, MAC_CMDHANDLERINFO* info);
    int OnUserNotify() { return 0; }

private:
    CMacControlBase* CreateDynamicDlgItem(unsigned id, CMacRuntimeClass* runtimeClass, bool defer, bool replace = false);
    bool RadioRange(int firstId, int& first, int& last) const;

    CMacDialog* m_dialog = nullptr;
    CMacPropertyPage* m_page = nullptr;
    NSView* m_rootView = nullptr;
    // Control objects release themselves through PostNcDestroy.
    std::map<int, std::pair<CMacControlBase*, bool>> m_controls;
    mutable std::map<std::pair<std::string, unsigned>, NSRef<NSView>> m_nativeControls;
    // The observers in order, kept here to filter them by type.
    std::vector<XObserver*> m_observerOrder;
};
