#pragma once

#include "docwindow/TNContentViewController.h"

class NovaColumnHeaderView;

// The table's column header row inside a content view of its own.
class ColumnHeaderViewController : public TNContentViewController {
public:
    explicit ColumnHeaderViewController(TNDocWindow& window);

    // The content view's last child; null when there is none.
    NovaColumnHeaderView* GetHeaderView() const;
    // The title of the column at the index is entered for typing.
    void EnterColumnHeader(int index);
    // Hooks of the table-view commands (creating a field, sort icons); the
    // base does nothing.
    virtual void CreateNewField() {}
    virtual void UpdateHeaderViews() {}

    int16_t GetViewPartType() const override { return kColumnHeaderPart; }
    void DoUpdate() override {}

    static constexpr int16_t kColumnHeaderPart = 10;
};
