#pragma once

#include "docwindow/HeaderViewController.h"

#include <memory>

class ColumnHeaderViewController;

// The table view's header area: the column header row above the records.
class TableHeaderViewController : public HeaderViewController {
public:
    explicit TableHeaderViewController(TNDocWindowProxy& window);
    ~TableHeaderViewController() override;

    ColumnHeaderViewController* GetColumnHeaderViewController();
    bool HasColumnHeaders() const;
    // Rebuilds the cells when asked to and places the header row.
    void UpdateColumnHeaders();
    void SetRebuildHeaderCells() { m_rebuildCells = true; }

    bool ShouldDisplay() const override;
    void SynchronizeToView(IView* documentView) override;
    // The table's header part stays with the rows: the area shows only the
    // header row, its cells made anew.
    void RebuildPartsView() override;

protected:
    double AreaHeight(const TNDocWindow& window, double partHeight) const override;

private:
    void SetupColumnHeaderView();
    void UpdateColumnHeaderViewBounds();

    std::unique_ptr<ColumnHeaderViewController> m_columns;
    bool m_rebuildCells = true;
};
