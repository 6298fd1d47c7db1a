#pragma once

#include "docwindow/TNStatusToolbar.h"

// The status toolbar of browse mode, with the quick-find field.
class TNBrowseToolbar : public TNStatusToolbar {
public:
    static constexpr const char* kQuickFindItem = "QuickFindToolbarItemIdentifier";
    TNBrowseToolbar()
        : TNStatusToolbar("mainToolbar", { "RecordNavigation", "NewRecord", "DeleteRecord", "Find", "Sort",
              kQuickFindItem })
    {
    }
    void focusQuickFindControl() { ++m_quickFindFocus; }
    int quickFindFocusCount() const { return m_quickFindFocus; }

private:
    int m_quickFindFocus = 0;
};
