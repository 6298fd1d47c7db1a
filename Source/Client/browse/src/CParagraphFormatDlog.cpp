/*
 * Runs the dialog for a paragraph's margins, first-line indent, alignment and spacing. Begin
 * resets the state and runs the dialog; SetItems fills the controls from the style, and ReadItems
 * checks them, writes them back and records in m_mask which parts were written. Margins use the
 * window's ruler unit, while each of the three spacings has a unit of its own that TranslateUnits
 * converts when its popup changes. Apply sends the style to the text being edited with the dialog
 * still open, and a later cancel puts the original style back.
 */
#include "browse/CParagraphFormatDlog.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNRealEditCtl.h"
#include "dialogs/TNError.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionPropMgr.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"

#include <algorithm>

namespace {

using PS = Vireo::ParagraphStyle;

constexpr short kSpaceUnitsMenu = 52;
constexpr short kDigits = 2;
constexpr double kPointsPerLine = 16;
constexpr int16_t kRulerInches = 0, kRulerCentimetres = 1, kRulerPoints = 2;

double UnitMaximum(PS::SpaceUnits units)
{
    switch (units) {
    case PS::kLines: return 31.25;
    case PS::kPoints: return 500.0;
    case PS::kCentimeters: return 17.6;
    case PS::kInches: return 6.9;
    }
    return 31.25;
}

// The ruler unit a space unit converts with; lines go as points.
int16_t RulerUnitOf(PS::SpaceUnits units)
{
    return units == PS::kCentimeters ? kRulerCentimetres : units == PS::kInches ? kRulerInches : kRulerPoints;
}

// Items of menu 52: 1 lines, 3 points, 4 inches, 5 centimetres.
PS::SpaceUnits UnitsOfItem(short item)
{
    // An item not listed here, such as 2, counts as lines. ItemOfUnits is the inverse and has to
    // change with this switch.
    switch (item) {
    case 3: return PS::kPoints;
    case 4: return PS::kInches;
    case 5: return PS::kCentimeters;
    default: return PS::kLines;
    }
}

short ItemOfUnits(PS::SpaceUnits units)
{
    switch (units) {
    case PS::kPoints: return 3;
    case PS::kCentimeters: return 5;
    case PS::kInches: return 4;
    default: return 1;
    }
}

}

double ParagraphIndentMaximum(int16_t rulerUnits)
{
    // Each limit is close to 32000 points: 444 inches are 31968 points and 1124 centimetres about
    // 31861. A ruler unit that is neither centimetres nor points is treated as inches.
    return rulerUnits == kRulerCentimetres ? 1124.0 : rulerUnits == kRulerPoints ? 32000.0 : 444.0;
}

MAC_BEGIN_MESSAGE_MAP(CParagraphFormatDlog, CTNDialog)
    MAC_ON_COMMAND(CParagraphFormatDlog::kApply, OnApply)
    MAC_ON_COMMAND(CParagraphFormatDlog::kTabs, OnTab)
    MAC_ON_CONTROL(1, CParagraphFormatDlog::kLineSpacingUnit, OnHeightMenu)
    MAC_ON_CONTROL(1, CParagraphFormatDlog::kAboveUnit, OnAboveMenu)
    MAC_ON_CONTROL(1, CParagraphFormatDlog::kBelowUnit, OnBelowMenu)
MAC_END_MESSAGE_MAP()

CParagraphFormatDlog::CParagraphFormatDlog(TNDocWindow& window, bool focusIndents, bool showApply,
    Vireo::ParagraphStyle& style)
    : CTNDialog(kTemplate)
    , m_window(window)
    , m_focusIndents(focusIndents)
    , m_showApply(showApply)
    , m_style(style)
    , m_original(style)
{
}

CParagraphFormatDlog::~CParagraphFormatDlog()
{
    // The three unit popups share this one menu, so it is destroyed once, here.
    if (m_unitMenu)
        m_unitMenu->Destroy();
}

bool CParagraphFormatDlog::Begin(bool& openTabs)
{
    // Reset on each run, so that an Apply or a mask from an earlier Begin does not count for this
    // one.
    m_applied = false;
    openTabs = false;
    m_mask = 0;
    switch (DoModal()) {
    case kTabsResult:
        openTabs = true;
        return true;
    case 1:
        return true;
    default:
        // Cancel, or the dialog could not run.
        if (m_applied)
            m_window.GetSelectionPropMgr().ApplyStyle(m_original);
        return false;
    }
}

void CParagraphFormatDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    if (!exchange)
        return;
    // One exchange serves both directions. A value refused by ReadItems fails it, which is what
    // OnTab tests through UpdateData.
    if (!exchange->m_bSaveAndValidate)
        SetItems();
    else if (!ReadItems())
        exchange->Fail();
}

double CParagraphFormatDlog::Value(short item) const
{
    // Stays 0 when the item is not a real-number edit.
    double value = 0;
    if (const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(item)))
        edit->GetValue(value);
    return value;
}

void CParagraphFormatDlog::SetItems()
{
    const int16_t ruler = m_window.GetRulerUnits();
    const double maximum = ParagraphIndentMaximum(ruler);
    ShowCtl(kApply, m_showApply, false);
    SetCtlEnable(kApply, m_showApply);
    // Created on the first fill and kept, since the controls may be filled again.
    if (!m_unitMenu)
        m_unitMenu = XMenu::Create(kSpaceUnitsMenu);
    // The style's margins are converted to the ruler unit for display, and ValidateValues converts
    // them back with UnitsToPixels.
    auto units = [&](double points) { return PixelsToUnits(m_window, points, ruler, false); };
    const Vireo::DBLocale locale;
    DLOG_InstallRealEdit(kLeft, units(m_style.leftMargin), 0, maximum, kDigits, locale, false);
    DLOG_InstallRealEdit(kRight, units(m_style.rightMargin), 0, maximum, kDigits, locale, false);
    // Only this value may be negative, which gives a hanging first line.
    DLOG_InstallRealEdit(kFirst, units(m_style.firstIndent), -maximum, maximum, kDigits, locale, false);
    // Ties each spacing to its edit, its popup and the member holding the unit on show. That
    // member must match the popup from the start, because TranslateUnits converts out of it.
    const struct {
        double value;
        PS::SpaceUnits units;
        short edit, popup;
        PS::SpaceUnits* current;
    } spaces[] = { { m_style.lineSpacing, m_style.lineSpacingUnits, kLineSpacing, kLineSpacingUnit, &m_lineUnits },
        { m_style.spaceBefore, m_style.spaceBeforeUnits, kAbove, kAboveUnit, &m_aboveUnits },
        { m_style.spaceAfter, m_style.spaceAfterUnits, kBelow, kBelowUnit, &m_belowUnits } };
    double spaceMaximum = UnitMaximum(PS::kLines);
    for (const auto& s : spaces) {
        if (s.units >= PS::kLines && s.units <= PS::kInches)
            spaceMaximum = UnitMaximum(s.units);
        DLOG_InstallRealEdit(s.edit, s.value, 0, spaceMaximum, kDigits, locale, false);
        SetSpacePopup(s.popup, s.units);
        *s.current = s.units;
    }
    const short focus = m_focusIndents ? kLeft : kLineSpacing;
    SelectDialogItemText(focus, 0, -1);
    SetCtlFocus(focus);
    const int j = m_style.justification;
    // PS::kLeft is an alignment, unlike the plain kLeft, which is a dialog item. Alignments kLeft
    // to kFull select button j - 1, and ReadItems adds the 1 again; a value outside that range
    // shows the first button.
    SetCtlRadioGroup(kAlignment, j >= PS::kLeft && j <= PS::kFull ? j - 1 : 0);
    // The label strings follow the ruler constants: 1256 for inches, 1257 for centimetres, 1258
    // for points.
    const Vireo::unistring label = XGetResString(129, int16_t(1256 + ruler));
    for (short item : { kLeftUnit, kRightUnit, kFirstUnit })
        SetCtlText(item, label);
}

void CParagraphFormatDlog::SetSpacePopup(short popup, Units units)
{
    DLOG_InstallPopUp(popup, kSpaceUnitsMenu, ItemOfUnits(units), m_unitMenu, 0, 0, 1, 0);
}

bool CParagraphFormatDlog::ValidateValues()
{
    // The edit still being typed in has to accept its own text before the values are compared with
    // each other.
    if (auto* focused = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetFocus()); focused && !focused->Validate())
        return false;
    const int16_t ruler = m_window.GetRulerUnits();
    auto points = [&](short item) { return UnitsToPixels(m_window, Value(item), ruler, false); };
    const double left = points(kLeft), right = points(kRight), first = points(kFirst);
    // Used when no field's text is being edited; otherwise the width of that field limits the
    // margins.
    double width = 32767;
    const Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
    if (active && active->HasActiveText())
        if (const Vireo::FieldLayoutObject* field = active->GetFieldLayoutObject())
            width = double(int(field->GetBounds().Width()));
    // Reports the error, selects the item at fault and returns false, so that each check can
    // return its result directly.
    auto refuse = [&](int16_t code, short item) {
        TNError::HandleError(TNError(Vireo::Error(code)));
        SelectDialogItemText(item, 0, -1);
        SetCtlFocus(item);
        return false;
    };
    if (left > width)
        return refuse(3600, kLeft);
    // The margins share the width: in a field 200 wide with a left margin of 150, a right margin
    // of 50 passes and 51 is refused.
    if (right > width - left || right > width)
        return refuse(3601, kRight);
    // A hanging line may reach back to the field's edge but no further: with a left margin of 20,
    // -20 passes and -21 is refused.
    if (first < 0 && -first > left)
        return refuse(3602, kFirst);
    // Written only after all the checks, so a refused value leaves the style as it was.
    m_style.leftMargin = left;
    m_style.rightMargin = right;
    m_style.firstIndent = first;
    m_mask |= kParaMaskLeft | kParaMaskFirst | kParaMaskRight;
    return true;
}

bool CParagraphFormatDlog::ReadItems()
{
    if (!ValidateValues())
        return false;
    m_style.lineSpacing = Value(kLineSpacing);
    // The units come from the members that TranslateUnits maintains, so they match the numbers in
    // the edits.
    m_style.lineSpacingUnits = m_lineUnits;
    m_style.spaceBefore = Value(kAbove);
    m_style.spaceBeforeUnits = m_aboveUnits;
    m_style.spaceAfter = Value(kBelow);
    m_style.spaceAfterUnits = m_belowUnits;
    m_mask |= kParaMaskLineSpacing | kParaMaskAbove | kParaMaskBelow;
    const int checked = GetCtlRadioGroup(kAlignment);
    m_style.justification = checked >= 0 && checked <= 3 ? PS::Justification(checked + 1) : PS::kDefault;
    m_mask |= kParaMaskAlignment;
    return true;
}

void CParagraphFormatDlog::TranslateUnits(short popup, short edit, Units& current)
{
    const auto* control = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(popup));
    const Units units = UnitsOfItem(control ? control->GetMenuSelection() : 1);
    // Choosing the same unit again leaves the typed number alone and avoids rounding it.
    if (units == current)
        return;
    const double maximum = UnitMaximum(units);
    double value = Value(edit);
    // Lines have no ruler unit and pass through points at 16 to a line. Changing 2 lines to inches
    // goes over 32 points to about 0.44; changing 24 points to lines gives 1.5.
    if (current == PS::kLines)
        value *= kPointsPerLine;
    value = PixelsToUnits(m_window, UnitsToPixels(m_window, value, RulerUnitOf(current), true), RulerUnitOf(units), true);
    if (units == PS::kLines)
        value *= 1.0 / kPointsPerLine;
    // The clamp is needed because the limits are rounded: 500 points convert to 6.94 inches, above
    // the 6.9 allowed, and become 6.9.
    DLOG_InstallRealEdit(edit, std::clamp(value, 0.0, maximum), 0, maximum, kDigits, Vireo::DBLocale {}, false);
    // Updated only now, since the conversion above needs the old unit.
    current = units;
    SelectDialogItemText(edit, 0, -1);
}

void CParagraphFormatDlog::OnHeightMenu() { TranslateUnits(kLineSpacingUnit, kLineSpacing, m_lineUnits); }
void CParagraphFormatDlog::OnAboveMenu() { TranslateUnits(kAboveUnit, kAbove, m_aboveUnits); }
void CParagraphFormatDlog::OnBelowMenu() { TranslateUnits(kBelowUnit, kBelow, m_belowUnits); }

bool WindowEditsText(TNDocWindow& window)
{
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    return active && active->HasActiveText();
}

bool ApplyToEditedText(TNDocWindow& window, const Vireo::ParagraphStyle& style)
{
    window.GetSelectionPropMgr().ApplyStyle(style);
    RULER_InvalTextRuler(window, true);
    // Asked for again after the style went in, because the active object may have changed by then.
    // False tells OnApply that nothing is active any more.
    const Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject();
    return active && active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveNothing;
}

void CParagraphFormatDlog::OnApply()
{
    if (!WindowEditsText(m_window))
        return;
    // A refused value keeps the dialog open with nothing applied.
    if (!ReadItems())
        return;
    // Set before the style is applied, so that a cancel from here on restores m_original.
    m_applied = true;
    // Result 2 takes the cancel path in Begin, which applies the original style again.
    if (!ApplyToEditedText(m_window, m_style))
        EndDialog(2);
}

void CParagraphFormatDlog::OnTab()
{
    // The values are read and checked before the dialog closes, so Begin can return true and ask
    // for the tabs with the style already filled in.
    if (UpdateData(1))
        EndDialog(kTabsResult);
}
