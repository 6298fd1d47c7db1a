/*
 * Edits a layout's columns and fixed page margins. SetItems shows the margins in the window's
 * ruler units, which m_units keeps; ReadItems converts them back, checks them against the
 * printable page and stores them in the layout. The checkbox handlers enable the controls that
 * depend on them, and columns or fixed margins cannot be switched on while the focused entry is
 * invalid. m_handled is static, so it carries the state of the margin warning across reads and
 * instances.
 */
#include "layoutmode/CLaySetupPrintPage.h"

#include "layoutmode/CLaySetupMdl.h"
#include "layoutmode/RulerUnits.h"

#include "dialogs/CTNRealEditCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Trellis/TNLayout.h"

#include <cmath>

MAC_IMPLEMENT_DYNAMIC(CLaySetupPrintPage, XPropertyPage)

MAC_BEGIN_MESSAGE_MAP(CLaySetupPrintPage, XPropertyPage)
MAC_ON_COMMAND(CLaySetupPrintPage::kPrintInColumns, OnPrintIn)
MAC_ON_COMMAND(CLaySetupPrintPage::kFixedMargins, AllowMarginItems)
MAC_ON_COMMAND(CLaySetupPrintPage::kFacingPages, AllowFacingPages)
MAC_END_MESSAGE_MAP()

bool CLaySetupPrintPage::m_handled = false;

namespace {

using Layout = Vireo::TNLayout;

constexpr int16_t kStrings = 329, kLeftName = 140, kRightName = 141, kInsideName = 145, kOutsideName = 146;
constexpr int16_t kUnitStrings = 129, kFirstUnitName = 1256;
constexpr uint32_t kDownFirst = Layout::kDownFirst, kColumns = Layout::kColumns, kFacing = 0x80;
constexpr uint32_t kPageFlags = Layout::kFixedMargins | kFacing | kDownFirst | kColumns;
constexpr long kNumberLength = 255;
constexpr short kMarginDigits = 2;
// The least printable width or height left between the margins.
constexpr int kLeastPrintable = 18;

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

// Rounds to the nearest whole number, halves away from zero, so 35.5 gives 36. The result has to
// fit 16 bits.
int16_t Whole(double points) { return int16_t(std::lround(points)); }

// The left, top, right and bottom margins the printer leaves.
struct Margins {
    int left, top, right, bottom;
};

Margins PrinterMargins(const TNDocWindow& window)
{
    Vireo::CoordRect d;
    window.GetDefaultPaperMargins(d);
    // The rectangle's width and height carry the right and bottom margins here, not a size.
    return { Whole(d.left), Whole(d.top), Whole(d.width), Whole(d.height) };
}

}

CLaySetupPrintPage::CLaySetupPrintPage() : XPropertyPage(kTemplate)
{
    AddCtlDynamic(kColumnCount, MAC_RUNTIME_CLASS(CTNWholeEditCtl));
    for (int id : { kTop, kBottom, kLeft, kRight })
        AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(CTNRealEditCtl));
}

CLaySetupMdl* CLaySetupPrintPage::Model() const { return dynamic_cast<CLaySetupMdl*>(GetModel()); }

bool CLaySetupPrintPage::OnInitDialog()
{
    XPropertyPage::OnInitDialog();
    SetItems();
    return true;
}

bool CLaySetupPrintPage::OnSetActive()
{
    // The margin warning is due again each time the page becomes active.
    m_handled = false;
    return true;
}

// Converts with m_units, so SetItems has to set that first. The maximum is already in ruler units,
// while points is not.
void CLaySetupPrintPage::InstallMargin(int id, double points, bool vertical, double maximum)
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(unsigned(id)));
    CLaySetupMdl* model = Model();
    if (!edit || !model)
        return;
    edit->SetMinMax(0, maximum, kMarginDigits, true);
    edit->SetLimitText(kNumberLength);
    edit->SetValue(PixelsToUnits(model->GetWindow(), points, m_units, vertical), true);
}

void CLaySetupPrintPage::SetItems()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return;
    const Layout& layout = model->GetLayout();
    const TNDocWindow& window = model->GetWindow();
    const uint32_t word = layout.GetEffectiveLayoutFlags();
    SetCtlCheck(kPrintInColumns, (word & kColumns) ? 1 : 0);
    SetCtlCheck(kFixedMargins, (word & Layout::kFixedMargins) ? 1 : 0);
    SetCtlCheck(kFacingPages, (word & kFacing) ? 1 : 0);
    SetCtlRadioGroup(kAcross, (word & kDownFirst) ? 1 : 0);
    if (auto* count = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kColumnCount))) {
        count->SetMinMax(1, kMaxColumns);
        count->SetLimitText(kNumberLength);
        count->SetValue(layout.GetColumnCount());
    }
    SetCtlEnable(kColumnsLabel, 1);

    // Without fixed margins the edits start from the printer's.
    m_units = window.GetRulerUnits();
    const Margins printer = PrinterMargins(window);
    Margins shown = printer;
    if (word & Layout::kFixedMargins) {
        const Vireo::CoordRect& fixed = layout.GetFixedMargins();
        // The stored width is right minus left and the height bottom minus top. Margins of 54 left
        // and 36 right are stored as 54 and -18, and come back as 54 - 18 = 36.
        shown = { Whole(fixed.left), Whole(fixed.top), Whole(fixed.left + fixed.width), Whole(fixed.top + fixed.height) };
    }
    // ReadItems compares against these to tell whether the side margins were changed.
    m_shownLeft = shown.left;
    m_shownRight = shown.right;
    const TNDocWindow::PageGeometry page = window.GetPageGeometry();
    const double height = std::round(PixelsToUnits(window, page.printableHeight, m_units, true));
    const double width = std::round(PixelsToUnits(window, page.printableWidth, m_units, false));
    InstallMargin(kTop, shown.top, true, height);
    InstallMargin(kBottom, shown.bottom, true, height);
    InstallMargin(kLeft, shown.left, false, width);
    InstallMargin(kRight, shown.right, false, width);
    const Vireo::unistring unit = XGetResString(kUnitStrings, int16_t(kFirstUnitName + m_units), kXCleanupDisplay);
    // The four unit labels must have consecutive ids from kFirstUnitLabel.
    for (int i = 0; i < 4; ++i)
        SetCtlText(kFirstUnitLabel + i, unit);
    AllowColumnItems();
    AllowMarginItems();
    AllowFacingPages();
}

void CLaySetupPrintPage::AllowColumnItems()
{
    const signed char on = Checked(*this, kPrintInColumns);
    for (int id : { kColumnCount, kAcross, kDown })
        SetCtlEnable(id, on);
}

bool CLaySetupPrintPage::FocusedEntryFails()
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetFocus());
    return edit && !edit->Validate();
}

void CLaySetupPrintPage::OnPrintIn()
{
    // Taking the check back leaves the focus on the invalid entry. Switching columns off is not
    // held up by such an entry.
    if (Checked(*this, kPrintInColumns) && FocusedEntryFails()) {
        SetCtlCheck(kPrintInColumns, 0);
        return;
    }
    AllowColumnItems();
    if (Checked(*this, kPrintInColumns))
        SetCtlFocus(kColumnCount);
}

// SetItems calls this too. The IsInitialized tests hold back the validation and the move of focus
// until the page is set up.
void CLaySetupPrintPage::AllowMarginItems()
{
    const bool on = Checked(*this, kFixedMargins);
    if (on && IsInitialized() && FocusedEntryFails()) {
        SetCtlCheck(kFixedMargins, 0);
        return;
    }
    // This switches each id from kTopLabel to kFacingPages, so a new control given an id in that
    // range follows the checkbox too.
    for (int id = kTopLabel; id <= kFacingPages; ++id)
        SetCtlEnable(id, on);
    if (on && IsInitialized())
        if (auto* top = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetDlgItem(kTop))) {
            top->SetSel(0, -1);
            SetCtlFocus(kTop);
        }
}

void CLaySetupPrintPage::AllowFacingPages()
{
    const bool facing = Checked(*this, kFacingPages);
    SetCtlText(kLeftLabel, XGetResString(kStrings, facing ? kInsideName : kLeftName, kXCleanupDisplay));
    SetCtlText(kRightLabel, XGetResString(kStrings, facing ? kOutsideName : kRightName, kXCleanupDisplay));
}

// Gives 0 for a missing control or an entry without a readable value; ReadItems then judges that 0
// like any other margin.
double CLaySetupPrintPage::MarginPoints(int id) const
{
    const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(unsigned(id)));
    CLaySetupMdl* model = Model();
    double value = 0;
    if (!edit || !model || !edit->GetValue(value))
        return 0;
    return UnitsToPixels(model->GetWindow(), value, m_units, false);
}

void CLaySetupPrintPage::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate && ReadItems() != 1)
        exchange->Fail();
}

// Returns 1 when the values are stored or there is no model, and 2 when they are refused. Nothing
// is written to the layout before the margins have passed the size check.
int CLaySetupPrintPage::ReadItems()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return 1;
    Layout& layout = model->GetLayout();
    const TNDocWindow& window = model->GetWindow();
    const auto* countEdit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kColumnCount));
    const int16_t count = int16_t(countEdit ? countEdit->GetValue() : layout.GetColumnCount());
    const uint32_t stored = layout.GetLayoutFlags();
    // Also true when the count is the same but the layout had no columns before, so turning
    // columns on sets a fresh width.
    const bool countChanged = !(count == layout.GetColumnCount() && (stored & kColumns));

    uint32_t word = stored ? stored & ~kPageFlags : Layout::kDefaultLayoutFlags;
    if (GetCtlRadioGroup(kAcross) == 1)
        word |= kDownFirst;
    if (Checked(*this, kPrintInColumns))
        word |= kColumns;
    const bool fixed = Checked(*this, kFixedMargins);
    if (fixed)
        word |= Layout::kFixedMargins;
    if (Checked(*this, kFacingPages))
        word |= kFacing;

    const TNDocWindow::PageGeometry page = window.GetPageGeometry();
    const int printableWidth = Whole(page.printableWidth), printableHeight = Whole(page.printableHeight);
    // Here the margin entries are ignored and fixed margins already stored stay. The column width
    // is a whole-number division, so 540 / 7 gives 77, and the count must not be 0.
    if (!fixed) {
        layout.SetColumnCount(count);
        layout.SetLayoutFlags(word, false);
        if (countChanged)
            layout.SetColumnWidth(double(printableWidth / count));
        return 1;
    }
    const int top = Whole(MarginPoints(kTop)), bottom = Whole(MarginPoints(kBottom));
    const int left = Whole(MarginPoints(kLeft)), right = Whole(MarginPoints(kRight));
    // The printable size already leaves out the printer's margins, so only the excess over them is
    // taken off. With 576 printable, printer margins of 18 and entries of 300 on both sides, 576 -
    // (600 - 36) leaves 12, which is under 18 and refused.
    const Margins d = PrinterMargins(window);
    // Refused values are not stored: Cancel or a corrected entry follows.
    if (printableWidth - (right + left - d.right - d.left) < kLeastPrintable
        || printableHeight - (bottom + top - d.bottom - d.top) < kLeastPrintable) {
        TNError::HandleError(TNError(kErrPageTooSmall));
        return 2;
    }
    // Margins below the printer's bring a warning but are stored all the same.
    if (top < d.top || bottom < d.bottom || left < d.left || right < d.right) {
        if (!m_handled)
            TNError::HandleError(TNError(kErrBelowPrinterMargin));
        // The mark flips on each such read: the first warns, the second is silent and a third
        // would warn again.
        m_handled = !m_handled;
    }
    layout.SetColumnCount(count);
    layout.SetLayoutFlags(word, false);
    const double columnWidth = double((printableWidth + d.left + d.right - left - right) / count);
    // A changed count sets the column width without asking. Changed sides alone ask first, and any
    // answer but 1 keeps the old width.
    const bool sidesChanged = m_shownLeft != left || m_shownRight != right;
    if (countChanged)
        layout.SetColumnWidth(columnWidth);
    else if (sidesChanged && TNError::ConfirmAlert(TNError(kAskColumnWidth)) == 1)
        layout.SetColumnWidth(columnWidth);
    layout.SetFixedMargins({ double(left), double(top), double(right - left), double(bottom - top) });
    return 1;
}
