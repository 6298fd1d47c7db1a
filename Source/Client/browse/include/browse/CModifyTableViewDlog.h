#pragma once

#include "dialogs/CTNDialog.h"

#include <memory>

class TNDocWindow;

// The Modify Table View dialog: one row per column of the table with a
// check box that shows or hides it. Each change goes into the window's
// layout at once, so the table behind follows; OK stores the layout,
// Cancel gives every change up. The layout is open while it runs.
class CModifyTableViewDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 5904, kCommand = 50283;
    enum : int { kList = 100 };
    enum : long { kShownColumn = 2000, kNameColumn = 2002 };

    explicit CModifyTableViewDlog(TNDocWindow& window);
    ~CModifyTableViewDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    class TNTableViewListData;

private:
    TNDocWindow& m_window;
    std::unique_ptr<TNTableViewListData> m_data;
};

// The command: the dialog over the window's table layout.
void TABLE_RebuildTableView(TNDocWindow& window);
