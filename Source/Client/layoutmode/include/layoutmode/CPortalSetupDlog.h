#pragma once

#include "dialogs/CTNDialog.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableAliasCatalog.h"

#include <cstdint>
#include <vector>

class TNDocWindow;
class TNTableAliasPopup;
namespace Vireo {
class PortalLayoutObject;
}

// Edits the portal marked with volatile flag 4: the occurrence it shows,
// its rows, sort, filter, scroll bar and row styles. OK applies them as one
// undo step.
class CPortalSetupDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8100;
    static constexpr uint32_t kSetupMark = 4;
    enum Control : short {
        kTablePopup = 101, kShowScrollBar = 102, kAltBackground = 103, kTableLabel = 104, kRowsLabel = 105,
        kRowCount = 106, kAllowDelete = 107, kCurrentRowStyle = 108, kInitialLabel = 111, kInitialRow = 112,
        kSortCheck = 113, kSpecifySort = 114, kResetScroll = 115, kFilterCheck = 116, kSpecifyFilter = 117,
        kScrollBarPopup = 118, kScrollBarLabel = 119
    };

    // alias receives the occurrence chosen on OK.
    CPortalSetupDlog(TNDocWindow& window, uint64_t& alias, Vireo::PortalLayoutObject* portal);
    ~CPortalSetupDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }

    // A new portal's settings join the undo step of the command that made it.
    void SetNewPortal(bool on) { m_newPortal = on; }
    // The frames of count fields side by side in a portal row (its origin
    // at 0), relative to the row: the row less the spacing shared out,
    // each 25 to 253 wide less the spacing, a spacing apart.
    static std::vector<Vireo::CoordRect> FirstRowFieldFrames(const Vireo::CoordRect& row, int count, double spacing);
    // The portal carrying the set-up mark; false when none does.
    bool GetPortalPtr(Vireo::PortalLayoutObject*& portal) const;

private:
    void InstallItems();
    void AllowItems();
    void GetItems();
    void OnTableAliasPopupSelect();
    void OnShowVerticalCheckbox();
    void OnSortCheckbox();
    void OnSpecifySort();
    void OnFilterCheckbox();
    void OnSpecifyFilter();
    void SpecifySort(bool fromCheckbox);
    void SpecifyFilter(bool fromCheckbox);
    TNTableAliasPopup* Popup() const;
    uint64_t ChosenAlias() const;
    uint64_t LayoutAlias() const;

    TNDocWindow& m_window;
    uint64_t& m_alias;
    Vireo::DBTableAliasCatalog m_aliases;
    bool m_sortChanged = false;
    bool m_filterChanged = false;
    bool m_newPortal = false;
    Vireo::DBSortSpec m_sort;
    Vireo::unistring m_filter;
};

// Runs Portal Setup over the portal, or the first selected one. A new
// portal (offerFields) then offers fields for its first row. True when
// the dialog was confirmed and the portal still exists.
bool DoPortalSetup(TNDocWindow& window, Vireo::PortalLayoutObject* portal, bool offerFields);
