/*
 * Keeps a URL for a button and routes its click through CocoaDoLinkControl to the virtual
 * DoLinkAction. That method is empty here, so a click has an effect only where a derived class
 * overrides it.
 */
#pragma once

#include "framework/CMacControlBase.h"

#include "AppKit/NSObject.h"
#include "Plinth/unistring.h"


// A button shown as a link; a click runs DoLinkAction.
class CMacLinkControl : public CMacControlBase {
    MAC_DECLARE_DYNAMIC(CMacLinkControl)
public:
    CMacLinkControl();
    ~CMacLinkControl() override;

    bool SetupControl(XWndView* view, unsigned id) override;
    virtual void GetURL(Vireo::unistring& url) const { url = m_url; }
    // Takes a non-const reference, so callers must pass a named string, not a temporary.
    virtual void SetURL(Vireo::unistring& url) { m_url = url; }
    virtual void SetText(Vireo::unistring& text);
    virtual void DoLinkAction() {}

private:
    Vireo::unistring m_url;
    NSRef<NSObject> m_handler;
    // A plain pointer: unlike m_handler, it keeps no reference.
    NSView* m_control = nullptr;
};

class XLinkControl : public CMacLinkControl {
    MAC_DECLARE_DYNAMIC(XLinkControl)
public:
    void GetURL(Vireo::unistring& url) const override { CMacLinkControl::GetURL(url); }
    void SetURL(Vireo::unistring& url) override { CMacLinkControl::SetURL(url); }
    void SetText(Vireo::unistring& text) override { CMacLinkControl::SetText(text); }
};

// Runs the link control's action (the click handler's call).
void CocoaDoLinkControl(CMacLinkControl* control);
