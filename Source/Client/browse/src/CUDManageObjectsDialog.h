/*
 * Declares a list dialog that leaves its content and actions to an expert and keeps only the sort
 * menu and the starting sort order as its own state. The window and expert are held by reference
 * and must outlive the dialog, whose destructor still reaches the list.
 */
#pragma once

#include "dialogs/CTNDialog.h"

#include <cstdint>

class CMacListCtrl;
struct MacNMHDR;
class CUDGenDialogExpertBase;
class XMenu;
namespace Vireo {
class TNWindowModel;
}

// The list of a user's saved or recent finds with the expert's columns and
// buttons and, where the expert sorts, the view-by pop-up.
class CUDManageObjectsDialog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 23116;
    static constexpr short kSortMenu = 1051;
    // kFirstButton starts a run of four consecutive ids, 140 to 143; button b has id kFirstButton
    // + b.
    enum : short { kPreamble = 100, kViewByLabel = 110, kViewByPopup = 120, kList = 130, kFirstButton = 140 };

    CUDManageObjectsDialog(Vireo::TNWindowModel& window, CUDGenDialogExpertBase& expert);
    ~CUDManageObjectsDialog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    void OnViewByPopupChange();
    void OnItemListStateChange();
    void OnButtonAPushed() { DoBottomButton(0); }
    void OnButtonBPushed() { DoBottomButton(1); }
    void OnButtonCPushed() { DoBottomButton(2); }
    void OnButtonDPushed() { DoBottomButton(3); }
    void OnListKeydown(MacNMHDR* header, int64_t* result);
    void OnListDoubleClick(MacNMHDR* header, int64_t* result);

private:
    // Looks the control up on each call and gives null if it is absent, so callers check before
    // use.
    CMacListCtrl* List() const;
    void AbleItems();
    void DoBottomButton(int button);
    void ShowSortOrder();

    Vireo::TNWindowModel& m_window;
    CUDGenDialogExpertBase& m_expert;
    // Created in OnInitDialog only when the expert allows sorting, and destroyed by the
    // destructor.
    XMenu* m_sortMenu = nullptr;
    // Taken at construction, before the pop-up can change the order, so OnCancel can tell whether
    // it differs.
    uint32_t m_initialSortOrder;
};
