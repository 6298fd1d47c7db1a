#pragma once

#include "framework/XListPicker.h"

class ODBCOrderbySelListData;
class XListData;

// The ORDER BY page's two lists: the select list's columns not chosen yet
// (105) and the chosen ones with their orders (110); a moved row takes the
// order of the radios 111/112.
class OrderByListPicker : public XStdListPicker {
public:
    enum Control { kAvailable = 105, kMoveClear = 106, kMoveAll = 108, kClearAll = 109, kChosen = 110,
        kAscending = 111, kWrite = 100 };
    static constexpr int kMaxRows = 32767;

    OrderByListPicker(XListData& available, ODBCOrderbySelListData& chosen);

    void Setup();
    void NotifyListClicked(int id, signed char doubleClick) override;
    void EnableButtons() override;
    void OnMove() override;
    void OnMoveAll() override;
    void OnClear() override;
    void OnClearAll() override;
    // The first row of 105 is selected when neither list has a selection.
    void SelectDefault();

private:
    bool Full(const XListData& list) const;
    int16_t ChosenOrder() const;

    XListData& m_available;
    ODBCOrderbySelListData& m_chosen;
};
