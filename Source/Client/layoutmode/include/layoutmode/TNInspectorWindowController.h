#pragma once

#include "framework/TNXHyperLinkButton.h"

#include "AppKit/NSNib.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSPanel.h"

#include <string>
#include <vector>

class NSControl;
class NSTabView;

// The inspector's window floats beside the document windows: it takes the
// keyboard but never becomes main, so the menus' commands stay with the
// document window it edits.
class TNInspectorPanel : public NSPanel {
    NS_DECLARE_CLASS(TNInspectorPanel)
public:
    TNInspectorPanel() { setFloatingPanel(true); }
};
class TNDataFormattingNumberInspectorViewController;
class TNDataFormattingTimeInspectorViewController;
class TNInspectorKeySource;
class TNPropertyModelMac;

// One inspector window: the "Inspector" nib with its tabs, each control
// bound by its tag to a key path of a property model over the proxies of
// the selection and of the front window.
class TNInspectorWindowController : public NSObject, public TNXHyperLinkButtonDelegate {
    NS_DECLARE_CLASS(TNInspectorWindowController)
public:
    // A control's tag and what it shows.
    struct Binding {
        int tag;
        const char* keyPath;
        // A registered transformer, or null.
        const char* transformer;
        // Bound to "<Key>.isEnabled" as well.
        bool enabled;
    };
    static const std::vector<Binding>& Bindings();

    TNInspectorWindowController();
    ~TNInspectorWindowController() override;

    // False when the nib could not be loaded; the reason is kept.
    bool load();
    const std::string& loadError() const { return m_error; }

    NSWindow* window() const { return m_window; }
    NSTabView* tabView() const { return m_tabs; }
    NSControl* controlWithTag(int tag) const;
    TNPropertyModelMac* model() const { return m_model.get(); }
    TNInspectorKeySource* keySource() const { return m_source.get(); }
    TNDataFormattingNumberInspectorViewController* numberPanel() const { return m_numberPanel.get(); }
    TNDataFormattingTimeInspectorViewController* timePanel() const { return m_timePanel.get(); }

    void show();
    void hide();
    // Ends the edit of a field, storing its text.
    void commitEditing();
    // Controls are disabled out of layout mode and in tab-order editing.
    void setLocked(bool locked);
    void selectTab(int index);
    // The index of the tab shown, 0 before the nib is loaded.
    int selectedTab() const;
    // The data tab's link: the number formats follow the system's.
    void DoButtonClick(TNXHyperLinkButton& button) override;
    // The text's family and style pop-ups and the named-style list; each
    // choice is one step on the whole selection.
    void fontFamilyChosen(NSObject* sender);
    void fontStyleChosen(NSObject* sender);
    void namedStyleChosen(NSObject* sender);

private:
    void bindControls();
    void bindPopUps();
    void showPopUps();

    NSNibContents m_contents;
    NSWindow* m_window = nullptr;
    NSTabView* m_tabs = nullptr;
    NSRef<TNPropertyModelMac> m_model;
    NSRef<TNInspectorKeySource> m_source;
    NSRef<TNDataFormattingNumberInspectorViewController> m_numberPanel;
    NSRef<TNDataFormattingTimeInspectorViewController> m_timePanel;
    std::string m_error;
    std::vector<int> m_popUpTokens;
};
