#pragma once

#include "docwindow/CVColumnHeaderLayoutObjectView.h"
#include "Stratum/DBFieldSpec.h"

class NovaColumnHeaderCellView;

// The desktop header's title: it can be entered to type the column's
// field name, when the table view allows it for the column.
class NovaColumnHeaderLayoutObjectView : public CVColumnHeaderLayoutObjectView {
public:
    NovaColumnHeaderCellView* GetNovaCell() const;
    // The field the column shows; false for a column without one.
    bool GetFieldSpec(Vireo::DBFieldSpec& spec) const;

    bool CanTextBecomeInteractive() const override { return true; }
    bool CanEnterActiveText() const override;
    void EnterActiveText(const IEvent* event) override;
    Vireo::RefCountedObjPtr<LayoutObjectView> Clone() const override;
    std::string DebugStr() const override { return "NovaColumnHeaderLayoutObjectView"; }

protected:
    IView* CreateTextView(CVColumnHeaderCellView& cell) override;
};
