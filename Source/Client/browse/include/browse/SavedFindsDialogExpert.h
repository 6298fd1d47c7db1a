#pragma once

#include "browse/CUDGenDialogExpertBase.h"
#include "browse/CUDSavedFindsListData.h"
#include "browse/TNUserAccount.h"

class SavedFindsManager;
class SavedFindObject;

// The add and manage dialogs of the current user's saved finds: their
// texts, columns and buttons; new, renamed, duplicated and deleted saved
// finds and the chosen order are stored under the account, which the
// manage dialog's OK commits and its Cancel drops.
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
    // The saved find's requests in the find requests dialog; OK stores them
    // under the account (true).
    bool DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel& window, ClientUserDataObject& object,
        const Vireo::unistring& name) override;
    Vireo::unistring GetObjectNameLabel() const override;
    int32_t GetObjectNameLenMax() const override { return kNameLengthMax; }
    bool EnableNameEdit(const ClientUserDataObject&, const Vireo::unistring&) const override { return true; }
    bool EnableAdvancedButton(const ClientUserDataObject&) const override { return true; }
    void UpdateName(Vireo::TNWindowModel& window, ClientUserDataObject& object, Vireo::unistring& name) override;
    void MarkObjectNameCustomized(ClientUserDataObject& object, bool customized) override;
    bool IsObjectNameCustomized(const ClientUserDataObject& object) const override;

    Vireo::unistring GetManageDialogTitle() const override;
    Vireo::unistring GetManageDialogPreamble() const override;
    int GetNumberOfItemListHeaders() const override { return 2; }
    Vireo::unistring GetItemListHeaderTitle(int column) const override;
    int GetItemListHeaderSize(int column) const override;
    int GetItemListHeaderSortID(int column) const override { return column == 1 ? -1 : 0; }
    bool ShouldShowManageButton(int button) const override { return button >= kButtonA && button <= kButtonD; }
    Vireo::unistring GetManageButtonTitle(int button) const override;
    // A: a new saved find of the window's find; B: edit the selected one;
    // C: duplicate the selected ones; D: delete them.
    bool ManageButtonAction(Vireo::TNWindowModel& window, int button, CMacListCtrl& list) override;
    bool EnableManageButton(int button, const CMacListCtrl& list) const override;
    void OnManageSaveProperties(bool save) override;
    bool AllowsSorting() const override { return true; }
    bool GetEditButtonPosition(int& button) const override
    {
        button = kButtonB;
        return true;
    }
    bool GetDeleteButtonPosition(int& button) const override
    {
        button = kButtonD;
        return true;
    }
    bool UserHasMadeChanges() const override { return m_changed; }
    CUDListData& GetListData() override { return m_list; }
    CUDSavedFindsListData& GetSavedFindsList() { return m_list; }

    TNUserAccount& GetAccount() { return m_account; }
    bool AccountIsOpen() const;

private:
    Vireo::TNWindowModel& m_window;
    SavedFindsManager& m_manager;
    TNUserAccount m_account;
    CUDSavedFindsListData m_list;
    bool m_changed = false;
};
