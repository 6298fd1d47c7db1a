#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "Plinth/unistring.h"

#include "AppKit/NSTextFieldDelegate.h"

class CEditDataSourceModel;
class NSView;
class EditDataSource_BaseView;

// The edit-data-source window: the name, the kind of source, and the pane
// of that kind. The reference stays open for editing from load to OK (kept)
// or Cancel (dropped); the pane writes into it only on OK.
class TNEditDataSourceDialogMac : public TNDialogControllerMac, public NSTextFieldDelegate {
    NS_DECLARE_CLASS(TNEditDataSourceDialogMac)
public:
    enum : int { kNameTag = 101, kTypeTNTag = 102, kTypeODBCTag = 103, kPaneBoxTag = 104 };
    enum Stage : uint16_t {
        kConstructed = 0xAA,
        kModelSet = 0xBB,
        kLoading = 0xCC,
        kLoaded = 0xDD,
        kPrepared = 0xDEAD
    };
    static constexpr int16_t kErrTooLong = 3951;

    TNEditDataSourceDialogMac();
    ~TNEditDataSourceDialogMac() override;

    void setModel(void* model) override;
    void windowDidLoad() override;
    void PrepareForDestruction();
    // True when the reference could not be opened: the dialog ends as cancelled.
    bool failedToOpen() const { return m_failedToOpen; }
    uint16_t stage() const { return m_classLifetimeStage; }
    int typeInRadios() const { return m_typeInRadios; }
    EditDataSource_BaseView* subview() const { return m_subview.get(); }

    void OnOK(NSObject* sender);
    void OnCancel(NSObject* sender);
    void OnTypeTN(NSObject* sender);
    void OnTypeODBC(NSObject* sender);

    void AbleOK();
    // Proposes a name while the name field is blank.
    void SetNameIfNeeded(const Vireo::unistring& proposed);

    void controlTextDidChange(NSTextField& field) override;
    bool controlTextShouldEndEditing(NSTextField& field) override;

private:
    NSView* control(int tag) const;
    Vireo::unistring NameText() const;
    void SwitchType(int type);
    void ResetRadios();
    void CreateSubView();
    void DisposeSubView();
    // Cuts the name to the limit; true when it was longer.
    bool LimitName();

    CEditDataSourceModel* m_dataModel = nullptr;
    int m_typeInRadios = 2;
    NSRef<EditDataSource_BaseView> m_subview;
    uint16_t m_classLifetimeStage = kConstructed;
    int m_maxInNameEdit = 0;
    bool m_failedToOpen = false;
};
