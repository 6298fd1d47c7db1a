#pragma once

#include "framework/CMacPropertySheet.h"

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class CLaySetupMdl;

// The Printing page of Layout Setup: print columns, fixed page margins
// and facing pages.
class CLaySetupPrintPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CLaySetupPrintPage)
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 5015;
    enum Control : short {
        kAcross = 102, kDown = 103, kPrintInColumns = 104, kColumnCount = 105, kColumnsLabel = 106,
        kFixedMargins = 107, kTopLabel = 108, kLeftLabel = 110, kRightLabel = 111, kTop = 112, kBottom = 113,
        kLeft = 114, kRight = 115, kFirstUnitLabel = 116, kFacingPages = 120
    };
    // Errors: too little page left between the margins, a margin the
    // printer cannot print; and whether to recompute the column width.
    static constexpr int16_t kErrPageTooSmall = 3408, kErrBelowPrinterMargin = 3409, kAskColumnWidth = 3419;
    static constexpr int kMaxColumns = 99;

    CLaySetupPrintPage();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Leaving the page stores nothing; OK does.
    bool OnKillActive() override { return true; }
    void DoDataExchange(CMacDataExchange* exchange) override;
    int ReadItems();

    // Shared by every Printing page: the low-margin error was just shown.
    static bool m_handled;

private:
    void SetItems();
    void InstallMargin(int id, double points, bool vertical, double maximum);
    void OnPrintIn();
    void AllowMarginItems();
    void AllowFacingPages();
    void AllowColumnItems();
    bool FocusedEntryFails();
    double MarginPoints(int id) const;
    CLaySetupMdl* Model() const;

    int16_t m_units = 0;
    // The side margins shown first, in points.
    int m_shownLeft = 0;
    int m_shownRight = 0;
};
