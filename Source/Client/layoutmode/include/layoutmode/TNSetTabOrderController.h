/*
 * Pairs a panel with the controller that drives tab-order numbering from it. The controller keeps
 * four raw pointers, three to controls in the window and one to the layer, and each starts out
 * null. The outlet setters take a plain NSObject while the getters return the concrete control
 * class. Code that reads an outlet or the layer before its setter has stored something therefore
 * gets null.
 */
#pragma once

#include "AppKit/NSPanel.h"
#include "AppKit/NSWindowController.h"

class NSPopUpButton;
class NSTextField;
class TabOrderLayer;

// The Set Tab Order window: a floating panel that takes the keyboard and
// never becomes main.
class TNSetTabOrderPanel : public NSPanel {
    NS_DECLARE_CLASS(TNSetTabOrderPanel)
public:
    // Set at construction, so no caller has to make the panel float before showing it.
    TNSetTabOrderPanel() { setFloatingPanel(true); }
    bool canBecomeKeyWindow() const override { return true; }
    // Lets the panel go on receiving events while another window runs modally.
    bool worksWhenModal() const override { return true; }
};

// Forwards the window's buttons to the tab-order mode; holds the layer it
// works on, not retained.
class TNSetTabOrderController : public NSWindowController {
    NS_DECLARE_CLASS(TNSetTabOrderController)
public:
    static constexpr const char* kNibName = "SetTabOrderDlog";

    void windowDidLoad() override;
    void awakeFromNib();
    void SetParamTextWithCount(int first, short second);
    void windowDidBecomeKey(NSObject* notification);
    void windowDidResignKey(NSObject* notification);
    void DoOKButtonClick(NSObject* sender);
    void DoCancelButtonClick(NSObject* sender);
    void DoClearAllButtonClick(NSObject* sender);
    void DoAddButtonClick(NSObject* sender);
    void DoRemoveButtonClick(NSObject* sender);
    void disableButtons();
    // Only the pointer is stored, so the layer must outlive its use here or be replaced with null
    // first.
    void setLayerView(TabOrderLayer* layer) { m_layer = layer; }
    TabOrderLayer* getLayerView() const { return m_layer; }

    // Outlets.
    void setAddRemainingPopupMenu(NSObject* popup);
    void setRemovePopupMenu(NSObject* popup);
    void setXOfxItemText(NSObject* text);
    NSPopUpButton* addRemainingPopupMenu() const { return m_addRemaining; }
    NSPopUpButton* removePopupMenu() const { return m_remove; }
    NSTextField* xOfxItemText() const { return m_count; }

private:
    NSPopUpButton* m_addRemaining = nullptr;
    NSPopUpButton* m_remove = nullptr;
    NSTextField* m_count = nullptr;
    TabOrderLayer* m_layer = nullptr;
};
