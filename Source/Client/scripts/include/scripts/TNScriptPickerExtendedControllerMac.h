#pragma once

#include "scripts/TNScriptPickerControllerMac.h"

#include "AppKit/NSTextFieldDelegate.h"

class NSPopUpButton;
class NSTextField;
class ScriptPickerExtendedModel;

// The script picker with the data-source pop-up and the parameter
// calculation: after typing, its field is checked when editing ends, when
// a click in the list would move the selection, and on OK; an invalid
// formula keeps the focus with its faulty part selected. Specify… edits it
// in the calculation dialog.
class TNScriptPickerExtendedControllerMac : public TNScriptPickerControllerMac, public NSTextFieldDelegate {
    NS_DECLARE_CLASS(TNScriptPickerExtendedControllerMac)
public:
    static constexpr NSInteger kDataSourceTag = 110, kCalcFieldTag = 111, kEditButtonTag = 112;

    void setModel(void* model) override;
    void windowDidLoad() override;
    void disconnectFromModel() override;

    bool hideManageScriptButtons() const;
    bool isCurrentFileSelected() const;
    bool calcIsValid() const { return m_calcIsValid; }

    void onDataSourcePopup(NSObject* sender);
    void onCalcEditButton(NSObject* sender);
    // Checks the field's formula; a valid one takes its normal form, an
    // invalid one is shown. Answers whether it is valid.
    bool validateCalcText();
    void confirmChoice() override;

    void controlTextDidChange(NSTextField&) override { m_calcNeedsValidation = true; }
    bool controlTextShouldEndEditing(NSTextField&) override;
    bool selectionShouldChangeInTableView(NSTableView&) override;

protected:
    bool doubleClickEdits() const override;
    void rebuildDataSourceMenu() override;

private:
    NSPopUpButton* dataSourcePopup() const;
    NSTextField* calcTextField() const;
    void setupDataSourcePopupMenuItems();

    ScriptPickerExtendedModel* m_extendedModel = nullptr;
    bool m_calcIsValid = true;
    bool m_calcNeedsValidation = false;
    bool m_validating = false;
};
