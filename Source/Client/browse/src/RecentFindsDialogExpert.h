#pragma once

#include "browse/CUDGenDialogExpertBase.h"
#include "CUDRecentFindsListData.h"

class RecentFindsManager;

// The add and manage dialogs of a file's recent finds: names cannot be
// edited, the list cannot be sorted, and the one action empties the list.
// Nothing is stored here: the manager takes the list on OK.
class RecentFindsDialogExpert : public CUDGenDialogExpertBase {
public:
    static constexpr int32_t kNameLengthMax = 100;

    RecentFindsDialogExpert(Vireo::TNWindowModel& window, RecentFindsManager& manager);
    RecentFindsDialogExpert(const RecentFindsDialogExpert&) = delete;
    RecentFindsDialogExpert& operator=(const RecentFindsDialogExpert&) = delete;

    Vireo::DBError DoAddDialogAsNewObject(Vireo::TNWindowModel&, TNUserAccount&, ClientUserDataObject&) override
    {
        return {};
    }
    Vireo::DBError DoAddDialogAsEditObject(Vireo::TNWindowModel&, TNUserAccount&, ClientUserDataObject&) override
    {
        return {};
    }
    Vireo::unistring GetAddDialogTitle() const override;
    Vireo::unistring GetAddDialogPreamble() const override;
    // Shows the find's requests in the find requests dialog; whatever is
    // changed there is dropped. True when it ended with OK.
    bool DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel& window, ClientUserDataObject& object,
        const Vireo::unistring& name) override;
    Vireo::unistring GetObjectNameLabel() const override;
    int32_t GetObjectNameLenMax() const override { return kNameLengthMax; }
    bool EnableNameEdit(const ClientUserDataObject&, const Vireo::unistring&) const override { return false; }
    bool EnableAdvancedButton(const ClientUserDataObject&) const override { return true; }
    void UpdateName(Vireo::TNWindowModel&, ClientUserDataObject&, Vireo::unistring&) override {}
    void MarkObjectNameCustomized(ClientUserDataObject&, bool) override {}
    bool IsObjectNameCustomized(const ClientUserDataObject&) const override { return false; }

    Vireo::unistring GetManageDialogTitle() const override;
    Vireo::unistring GetManageDialogPreamble() const override;
    int GetNumberOfItemListHeaders() const override { return 4; }
    Vireo::unistring GetItemListHeaderTitle(int column) const override;
    int GetItemListHeaderSize(int column) const override;
    int GetItemListHeaderSortID(int column) const override { return column; }
    bool ShouldShowManageButton(int button) const override { return button == kButtonA || button == kButtonB; }
    Vireo::unistring GetManageButtonTitle(int button) const override;
    // A drops the selected finds, B empties the list.
    bool ManageButtonAction(Vireo::TNWindowModel& window, int button, CMacListCtrl& list) override;
    bool EnableManageButton(int button, const CMacListCtrl& list) const override;
    void OnManageSaveProperties(bool) override {}
    bool AllowsSorting() const override { return false; }
    bool GetEditButtonPosition(int&) const override { return false; }
    bool GetDeleteButtonPosition(int&) const override { return false; }
    bool UserHasMadeChanges() const override { return false; }
    CUDListData& GetListData() override { return m_list; }

    RecentFindsManager& GetManager() { return m_manager; }
    Vireo::TNWindowModel& GetWindow() { return m_window; }

private:
    Vireo::TNWindowModel& m_window;
    RecentFindsManager& m_manager;
    CUDRecentFindsListData m_list;
};
