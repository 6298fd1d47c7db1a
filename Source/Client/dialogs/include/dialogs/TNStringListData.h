#pragma once

#include "framework/XListDataSpec.h"

#include "Plinth/unistring.h"

#include <vector>

// A list model of one column of texts that it keeps itself.
class TNStringListData : public XListDataSpec {
public:
    explicit TNStringListData(CMacListCtrl* control = nullptr) : XListDataSpec(control) {}

    // Inserts text at row (appended past the end); the row it went to.
    int InsertItem(int row, const Vireo::unistring& text, signed char select = 0);
    bool DeleteItem(int row, int count) override;
    bool DeleteAllItems() override;
    Vireo::unistring GetItemText(int row, int column) const override;
    bool SetItemText(int row, int column, const Vireo::unistring& text) override;
    // Moves the row's text to the other row; the rows between shift by one.
    bool MoveItem(int from, int to) override;
    // A disabled row shows grey and cannot be chosen.
    void EnableItem(int row, bool enable);
    bool IsItemEnabled(int row) const override;

private:
    std::vector<Vireo::unistring> m_texts;
    std::vector<bool> m_disabled;
};
