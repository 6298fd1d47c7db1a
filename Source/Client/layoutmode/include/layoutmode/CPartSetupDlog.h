#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListDataSpec.h"

#include <memory>

class CMacListCtrl;
struct MacNMHDR;
class TNDocWindow;

// Lists the parts of the window's layout top to bottom; the body and the
// sub-summaries are dragged to reorder them; Create and Change run the
// part definition dialog, Delete removes the selected part. The whole run
// is one undo step of the layout.
class CPartSetupDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5036;
    enum Control : short { kPartList = 100, kCreate = 101, kChange = 102, kDelete = 103 };

    // The list model: one row a part, its name and the reorder grip.
    class TNPartListData : public XListDataSpec {
    public:
        explicit TNPartListData(TNDocWindow& window);
        Vireo::unistring GetItemText(int row, int column) const override;
        int GetItemImage(int row, int column) const override;
        bool IsItemMoveable(int row) const override;
        bool MoveItem(int from, int to) override;
        // The rows again from the parts.
        void Refresh();

    private:
        TNDocWindow& m_window;
    };

    explicit CPartSetupDlog(TNDocWindow& window);
    ~CPartSetupDlog() override;

    // Opens the layout, takes the snapshot and runs the dialog.
    void Begin();
    long DoModal() override;
    bool OnInitDialog() override;
    TNPartListData& GetListData() { return *m_parts; }

private:
    void OnListSel();
    void OnListDblClick(MacNMHDR* header, int64_t* result);
    void OnNewPart();
    void OnEditPart();
    void OnDeletePart();
    CMacListCtrl* PartList() const;

    TNDocWindow& m_window;
    std::unique_ptr<TNPartListData> m_parts;
};

// Runs Part Setup for the window.
void PART_Dialog(TNDocWindow& window);
