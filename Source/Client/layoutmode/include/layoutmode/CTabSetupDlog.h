#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/TNStringListData.h"
#include "layoutmode/LAY_TabControl.h"

#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <map>
#include <memory>

class CMacListCtrl;
struct MacNMHDR;
class TNDocWindow;
class XMenu;
namespace Vireo {
class TabLayoutObject;
}

// Sets up a tab control on copies: the tabs (created, renamed, deleted and
// dragged into order, each named by a formula) are recorded as panel edits
// for the caller to run after OK; the default front tab, justification,
// tab width and shared style go back through the caller's variables.
class CTabSetupDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 5028;
    enum Control : short {
        kTabList = 100, kJustification = 101, kDefaultTab = 103, kWidthKind = 104, kUnitPopup = 105, kTabName = 106,
        kWidthValue = 107, kCreate = 108, kRename = 109, kDelete = 110, kSpecify = 117, kShareStyle = 118
    };
    // The largest width value in inches, centimetres and points: 32767 points.
    static constexpr double kMaxWidth[3] = { 455.097, 1155.946, 32767 };

    // The tab list; a drag reorders its rows and records the move.
    class TNTabControlListData : public TNStringListData {
    public:
        explicit TNTabControlListData(CTabSetupDlog& dialog) : m_dialog(dialog) {}
        int GetItemImage(int row, int column) const override;
        bool IsItemMoveable(int row) const override;
        bool MoveItem(int from, int to) override;

    private:
        CTabSetupDlog& m_dialog;
    };

    CTabSetupDlog(TNDocWindow& window, Vireo::TabLayoutObject* tab, TabPanelEditOps& ops, int32_t& defaultIndex,
        uint16_t& widthKind, uint16_t& unit, int16_t& width, Vireo::ParagraphStyle::Justification& justification,
        bool isNew, bool sharedStyle);
    ~CTabSetupDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return true; }
    bool GetSharedStyle() const { return m_sharedStyle; }

    void GetTabLabels();
    void UpdateDefaultFrontLabels();
    // Selects the 1-based item of the default front tab when there is one.
    void SetDefaultVisiblePanelIndex(short index);

private:
    friend class TNTabControlListData;
    void OnTabListSelChange();
    void OnTabListKeyDown(MacNMHDR* header, int64_t* result);
    void OnCreateTab();
    void OnChangeTab();
    void OnDeleteTab();
    void OnSpecifyBtn();
    void OnTabNameEdited();
    void OnUnitChange();
    void OnTabWidthChange();
    void MovedRow(int from, int to);
    void InstallWidth(double value, uint16_t unit);
    bool NameIsValid();
    short DefaultTabSelection() const;
    CMacListCtrl* TabList() const;

    TNDocWindow& m_window;
    TabPanelEditOps& m_ops;
    std::unique_ptr<TNTabControlListData> m_list;
    XMenu* m_unitMenu = nullptr;
    Vireo::TabLayoutObject* m_tab;
    int32_t m_currentRow = -1;
    Vireo::unistring m_name;
    int32_t& m_defaultIndex;
    Vireo::ParagraphStyle::Justification& m_justification;
    uint16_t& m_widthKind;
    int16_t& m_width;
    uint16_t& m_unit;
    bool m_readOnly = false;
    // Each row's panel index when the dialog opened; -1 for a tab made here.
    std::map<int32_t, int32_t> m_rowMap;
    bool m_isNew;
    bool m_sharedStyle;
    // The unit the width field shows now.
    uint16_t m_shownUnit = 2;
};
