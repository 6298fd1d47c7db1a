/*
 * Declares a dialog that works directly on a ParagraphStyle owned by its caller, with a nested
 * data source feeding the same style's tabs to the list control. Changes go to the style first and
 * reach the list through RefreshList, so the two share one set of stops.
 */
#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListDataSpec.h"

#include "Plinth/ParagraphStyle.h"

#include <cstdint>

class TNDocWindow;

// The Tabs dialog: the tab stops of a paragraph style with their position
// in ruler units, kind, fill character and align-on character.
class CTabFormatDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5024;
    // An inclusive limit, checked both when enabling New and when OK adds the pending stop.
    static constexpr int kMaximumTabStops = 20;
    enum : short {
        kList = 100, kLeftKind = 101, kApply = 105, kPosition = 106, kAlignOn = 107, kFill = 108, kNew = 109,
        kClear = 110, kModify = 111, kUnitLabel = 112
    };

    CTabFormatDlog(TNDocWindow& window, int16_t tab, bool showApply, Vireo::ParagraphStyle& style);
    ~CTabFormatDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    void OnTabTypeClicked(uint32_t id);
    void OnApplyClicked();
    void OnClearClicked();
    void OnNewTabClicked();
    void OnModifyClicked();
    void OnPositionChanged() { AbleItems(); }
    void OnTabListSelect();

private:
    // Supplies row text on demand from the style's tabs. It holds references only, so the window
    // and style must outlive it.
    class TabListData : public XListDataSpec {
    public:
        TabListData(TNDocWindow& window, Vireo::ParagraphStyle& style) : m_window(window), m_style(style) {}
        Vireo::unistring GetItemText(int row, int column) const override;

    private:
        TNDocWindow& m_window;
        Vireo::ParagraphStyle& m_style;
    };

    int GetTabPos(double position);
    void SelectTab(int index);
    void PutDefaultTabInfo();
    int32_t MapFromTabButton() const;
    bool ReadItems(Vireo::ParagraphStyle::TabInfo& tab);
    void SetItems();
    void AbleItems();
    bool SaveItems();
    void RefreshList();
    int SelectedRow() const;
    double PositionValue(bool& typed) const;

    TNDocWindow& m_window;
    // Index of the stop to show first; negative when none is requested.
    int16_t m_tab;
    bool m_showApply;
    // The caller's object, changed as buttons are pressed and not just on OK.
    Vireo::ParagraphStyle& m_style;
    // What Cancel puts back after an Apply.
    const Vireo::ParagraphStyle m_original;
    TabListData m_data;
    // Raised by Apply and read by OnCancel to decide whether the selection must be restored.
    bool m_applied = false;
};
