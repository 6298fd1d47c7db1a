#pragma once

#include "browse/CUDGenDialogExpertBase.h"
#include "browse/TNUserAccount.h"

class SavedFindsManager;
class SavedFindObject;

// The add dialog of the current user's saved finds: its texts, and a new
// or renamed saved find stored under the account, all of it dropped on
// Cancel.
class SavedFindsDialogExpert : public CUDGenDialogExpertBase {
public:
    static constexpr int32_t kNameLengthMax = 100;

    SavedFindsDialogExpert(Vireo::TNWindowModel& window, SavedFindsManager& manager);
    // An edit still open is dropped.
    ~SavedFindsDialogExpert() override;
    SavedFindsDialogExpert(const SavedFindsDialogExpert&) = delete;
    SavedFindsDialogExpert& operator=(const SavedFindsDialogExpert&) = delete;

    // Stores the window's find requests as a new saved find, then lets the
    // user name it.
    Vireo::DBError DoAddDialogAsNewObject(Vireo::TNWindowModel& window, TNUserAccount& account,
        ClientUserDataObject& object) override;
    Vireo::DBError DoAddDialogAsEditObject(Vireo::TNWindowModel& window, TNUserAccount& account,
        ClientUserDataObject& object) override;
    Vireo::unistring GetAddDialogTitle() const override;
    Vireo::unistring GetAddDialogPreamble() const override;
    // The find requests dialog is not there yet: nothing to open.
    bool DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel&, ClientUserDataObject&, const Vireo::unistring&) override
    {
        return false;
    }
    Vireo::unistring GetObjectNameLabel() const override;
    int32_t GetObjectNameLenMax() const override { return kNameLengthMax; }
    bool EnableNameEdit(const ClientUserDataObject&, const Vireo::unistring&) const override { return true; }
    bool EnableAdvancedButton(const ClientUserDataObject&) const override { return false; }
    void UpdateName(Vireo::TNWindowModel& window, ClientUserDataObject& object, Vireo::unistring& name) override;
    void MarkObjectNameCustomized(ClientUserDataObject& object, bool customized) override;
    bool IsObjectNameCustomized(const ClientUserDataObject& object) const override;

    TNUserAccount& GetAccount() { return m_account; }
    bool UserHasMadeChanges() const { return m_changed; }

private:
    Vireo::TNWindowModel& m_window;
    SavedFindsManager& m_manager;
    TNUserAccount m_account;
    bool m_changed = false;
};
