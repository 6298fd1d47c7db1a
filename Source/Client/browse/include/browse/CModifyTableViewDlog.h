#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/CMacPeriodical.h"
#include "Plinth/CommandIds.h"

#include <memory>

class CMacImageList;
class CMacListCtrl;
class TNDocWindow;
struct MacNMHDR;

// The Modify Table View dialog: one row per column of the table with a
// check box that shows or hides it. Rows are dragged to reorder the
// columns, fields are added as new columns, and the columns added in the
// table view can be removed. Each change goes into the window's layout at
// once, so the table behind follows; OK stores the layout, Cancel gives
// every change up. The layout is open while it runs.
class CModifyTableViewDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5904;
    enum : int { kList = 100, kAdd = 115, kRemove = 118 };
    enum : long { kShownColumn = 2000, kHandleColumn = 2001, kNameColumn = 2002 };
    // With the automatic add the field picker opens this long (1/60 s)
    // after the dialog is shown.
    static constexpr unsigned kAddTimer = 200;
    static constexpr unsigned long kAddTicks = 10;

    CModifyTableViewDlog(TNDocWindow& window, bool automaticAdd);
    ~CModifyTableViewDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(unsigned long id) override;
    bool IsWPF() const override { return false; }

    class TNTableViewListData;

private:
    void OnAdd();
    void OnRemove();
    void OnListClicked();
    void OnListKeyDown(MacNMHDR* header, int64_t* result);
    void OnListChkChange();
    void AbleItems();
    CMacListCtrl* List() const;

    TNDocWindow& m_window;
    std::unique_ptr<TNTableViewListData> m_data;
    std::unique_ptr<CMacImageList> m_images;
    bool m_automaticAdd;
    CMacPeriodical m_timer;
};

// The command: the dialog over the window's table layout; with the
// automatic add the field picker opens at once.
void TABLE_RebuildTableView(TNDocWindow& window, bool automaticAdd = false);
