#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTextFieldDelegate.h"

class AutoImportModel;

// The automatic-import window: where the data comes from, the names of the
// layout and the script, and whether the first row names the fields. OK
// is enabled while both names are given.
class TNAutoImportControllerMac : public TNDialogControllerMac, public NSTextFieldDelegate {
    NS_DECLARE_CLASS(TNAutoImportControllerMac)
public:
    static constexpr int kPathTag = 101, kLayoutNameTag = 102, kScriptNameTag = 103, kFirstRowTag = 104;

    void setModel(void* model) override;
    void disconnectFromModel() { m_model = nullptr; }
    void windowDidLoad() override;
    void controlTextDidChange(NSTextField& field) override;
    bool enableOKbutton() const;
    // OK: the fields go into the model, which is committed.
    void commitAndClose(NSObject* sender);

private:
    void showModel();
    void updateOKButton();

    AutoImportModel* m_model = nullptr;
};
