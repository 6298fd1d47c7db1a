#pragma once

#include "dialogs/TNFieldListData.h"

class XWndView;

// The fields a summary can summarize: data and calculation fields whose
// data type suits the summary type chosen in the dialog's radio group.
class TNSummaryOfFieldListData : public TNFieldListData {
public:
    static constexpr int kTypeGroup = 100;

    TNSummaryOfFieldListData(Vireo::DBFieldCatalog* catalog, const XWndView* controls);
    bool IsItemEnabled(int row) const override;

private:
    const XWndView* m_controls;
};
