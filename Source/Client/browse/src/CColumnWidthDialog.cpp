/*
 * Asks for one width for the selected table columns and resizes them to it. TABLE_ColumnWidth
 * collects the starting width and column count, runs the dialog, and resizes after a confirmed
 * answer. The width is held in points; loading converts it to the current unit and saving converts
 * it back. m_units is the unit the number on screen is written in, so it must change together with
 * the edit field.
 */
#include "CColumnWidthDialog.h"

#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "layoutmode/RulerUnits.h"

#include "Stratum/DBData.h"
#include "Trellis/TNLayout.h"

#include <cmath>
#include <string>

namespace {

constexpr short kUnitsMenu = 42;
constexpr int16_t kPoints = 2;
constexpr double kLongestColumn = 32767;
constexpr short kDigits = 3;

// Pop-up item n is unit n - 1; a unit past points shows the first item.
short ItemOf(int16_t units) { return units >= 0 && units <= kPoints ? short(units + 1) : 1; }

}

MAC_BEGIN_MESSAGE_MAP(CColumnWidthDialog, CTNDialog)
    MAC_ON_CONTROL(1, CColumnWidthDialog::kUnitPopup, OnChangeUnits)
MAC_END_MESSAGE_MAP()

CColumnWidthDialog::CColumnWidthDialog(TNDocWindow& window, int16_t width, int16_t count)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_units(window.GetRulerUnits())
    , m_width(width)
    , m_count(count)
{
}

CColumnWidthDialog::~CColumnWidthDialog()
{
    if (m_unitMenu)
        m_unitMenu->Destroy();
}

int16_t CColumnWidthDialog::ChosenUnits() const
{
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kUnitPopup));
    const short item = popup ? popup->GetMenuSelection() : 0;
    return item < 1 ? kPoints : int16_t(item - 1);
}

void CColumnWidthDialog::InstallWidth(double points)
{
    // The upper limit is the largest int16_t, since m_width is stored as one, expressed in the
    // unit on show.
    double maximum = PixelsToUnits(m_window, kLongestColumn, m_units, true);
    FixMaximumUnitSize(m_units, maximum);
    DLOG_InstallRealEdit(kWidthEdit, PixelsToUnits(m_window, points, m_units, true), 0, maximum, kDigits,
        Vireo::DBLocale {}, false);
    SelectDialogItemText(kWidthEdit, 0, -1);
}

void CColumnWidthDialog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kWidthEdit));
    if (exchange->m_bSaveAndValidate) {
        const int16_t units = ChosenUnits();
        // The window takes the new unit at this point, so a cancelled dialog leaves its ruler
        // units as they were.
        m_window.SetRulerUnits(units);
        double value = 0;
        if (edit)
            edit->GetValue(value);
        m_width = int16_t(std::lround(UnitsToPixels(m_window, value, units, true)));
        return;
    }
    m_units = m_window.GetRulerUnits();
    InstallWidth(m_width);
    // Loading may run more than once; the menu is made the first time and kept until the
    // destructor.
    if (!m_unitMenu)
        m_unitMenu = XMenu::Create(kUnitsMenu);
    DLOG_InstallPopUp(kUnitPopup, kUnitsMenu, ItemOf(m_units), m_unitMenu, 0, 0, 1, 0);
    SetCtlText(kCountText, Vireo::unistring::FromUTF8(std::to_string(m_count)));
}

void CColumnWidthDialog::OnChangeUnits()
{
    const int16_t units = ChosenUnits();
    if (units == m_units)
        return;
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kWidthEdit));
    double value = 0;
    if (edit)
        edit->GetValue(value);
    // The number still belongs to the old unit here, so m_units changes afterwards. Rounding to
    // whole points can alter it: at 72 points to the inch, 0.51 inch is 36.72 and becomes 37
    // points.
    const double points = double(std::lround(UnitsToPixels(m_window, value, m_units, true)));
    m_units = units;
    InstallWidth(points);
}

void TABLE_ColumnWidth(TNDocWindow& window)
{
    if (!window.GetLayout())
        return;
    const Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    int16_t initial = 0;
    int16_t count = 0;
    bool mixed = false;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (!window.IsTableColumnSelected(object.GetKey()))
            continue;
        ++count;
        const int16_t width = object.GetBounds().Width();
        // Zero widths are passed over: 0, 80, 80 starts at 80 and is not mixed, while 80, 100 is
        // mixed.
        if (!initial)
            initial = width;
        else if (width && width != initial)
            mixed = true;
    }
    if (!count)
        return;
    CColumnWidthDialog dialog(window, initial, count);
    if (dialog.DoModal() != 1)
        return;
    // With mixed widths even an unchanged number must be applied, because it still alters some of
    // the columns.
    if (!mixed && dialog.GetColumnWidth() == initial)
        return;
    window.ResizeTableColumns(dialog.GetColumnWidth(), Vireo::LayoutObject::kNoObjectKey);
}
