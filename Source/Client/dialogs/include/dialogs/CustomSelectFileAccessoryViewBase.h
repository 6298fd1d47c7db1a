#pragma once

#include "AppKit/NSObject.h"
#include "AppKit/NSView.h"

#include <string>

class CustomSelectFileModel;
class NSOpenPanel;

// The controller of an accessory of the custom select-file panel, made by
// class name for one run of the panel.
class CustomSelectFileAccessoryViewBase : public NSObject {
    NS_DECLARE_CLASS(CustomSelectFileAccessoryViewBase)
public:
    // False when the nib could not be loaded.
    virtual bool initWithNibNamedWithModelWithParent(const std::string& nibName, CustomSelectFileModel* model,
        NSOpenPanel* panel);
    NSView* accessoryView() const { return m_view.get(); }
    // The run ended with OK: the choices go into the model.
    virtual void commitChanges() {}
    // Nothing reaches the model or the panel after this.
    virtual void disconnectFromModel() { m_openPanelParent = nullptr; }

protected:
    NSView* control(NSInteger tag) const { return m_view ? m_view->viewWithTag(tag) : nullptr; }

    NSOpenPanel* m_openPanelParent = nullptr;

private:
    NSRef<NSView> m_view;
};
