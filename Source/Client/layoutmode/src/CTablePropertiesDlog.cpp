/*
 * Edits how a layout's table view looks and behaves: grid lines, column headers, custom row height
 * and ruler units. The constructor and OnInitDialog read the current settings, the handlers keep
 * the chosen colour, line style and units in members, and ReadItems writes everything back to the
 * layout and window when the dialog saves. Check boxes have no member behind them; their state is
 * read from the controls. The row height is stored in pixels but shown in m_units, so the field
 * and m_units must change together.
 */
#include "layoutmode/CTablePropertiesDlog.h"

#include "layoutmode/CConditionalFormattingDlog.h"
#include "layoutmode/RulerUnits.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNRealEditCtl.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"

#include "Trellis/TNLayout.h"

#include <cmath>
#include <string>

// Only the check boxes that enable other controls are routed to a handler; the rest are just read
// on saving.
MAC_BEGIN_MESSAGE_MAP(CTablePropertiesDlog, CTNDialog)
MAC_ON_COMMAND(CTablePropertiesDlog::kHorizontalGrid, OnCheckboxClick)
MAC_ON_COMMAND(CTablePropertiesDlog::kVerticalGrid, OnCheckboxClick)
MAC_ON_COMMAND(CTablePropertiesDlog::kColumnHeaders, OnCheckboxClick)
MAC_ON_COMMAND(CTablePropertiesDlog::kCustomHeight, OnCheckboxClick)
MAC_ON_CONTROL(1, CTablePropertiesDlog::kGridStyle, OnChangeGridLineStyle)
MAC_ON_CONTROL(1, CTablePropertiesDlog::kUnits, OnChangeUnits)
MAC_END_MESSAGE_MAP()

namespace {

using Style = Vireo::TNStyle;
using Layout = Vireo::TNLayout;

constexpr int16_t kStrings = 329, kFirstStyleName = 1763, kFirstUnitName = 1769;
constexpr short kRowHeightDigits = 3;
// The largest int16_t, the type in which the row height is stored.
constexpr double kLongestRow = 32767;
constexpr int kStyleItems = 4, kUnitItems = 3;

// Each check box and the bit it sets.
struct Option {
    short id;
    uint32_t bit;
};
// One table serves both loading and saving. A bit added here must also be part of kTableFlags, or
// ReadItems could set it but not clear it again.
const Option kOptions[] = { { CTablePropertiesDlog::kHorizontalGrid, 0x10000 },
    { CTablePropertiesDlog::kVerticalGrid, 0x20000 }, { CTablePropertiesDlog::kOption102, 0x40000 },
    { CTablePropertiesDlog::kOption103, 0x80000 }, { CTablePropertiesDlog::kColumnHeaders, Layout::kTableHeader },
    { CTablePropertiesDlog::kResizable, Layout::kTableResizeColumns },
    { CTablePropertiesDlog::kReorderable, Layout::kTableReorderColumns },
    { CTablePropertiesDlog::kCustomHeight, Layout::kCustomRowHeight },
    { CTablePropertiesDlog::kOption114, 0x20000000 }, { CTablePropertiesDlog::kOption115, 0x40000000 } };

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

int StoredStyle(const Vireo::ObjectStyle& style)
{
    // The style is kept as a number in text form. A missing value, another type or text that is
    // not a number all give 0. The top border stands for the whole grid, as ReadItems writes the
    // same style to top and right.
    const Style::Value* value = style.local.Get(Style::kSelf, Style::kNormal, Style::kBorderTopStyle);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? std::atoi(text->c_str()) : 0;
}

CTNPopupCtl* Popup(const XWndView& view, int id) { return MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, view.GetDlgItem(unsigned(id))); }

}

CTablePropertiesDlog::CTablePropertiesDlog(TNDocWindow& window, Layout& layout)
    : CTNDialog(kTemplate), m_window(window), m_layout(layout)
{
    // Black holds unless the style has a colour of its own.
    m_gridColor = Style::kBlackColor;
    const Style::Value* color
        = layout.GetTableViewGridStyle().local.Get(Style::kSelf, Style::kNormal, Style::kBorderTopColor);
    if (const auto* c = color ? std::get_if<Style::Color>(color) : nullptr)
        m_gridColor = *c;
    // Going through the menu index and back turns a style the menu does not offer into one it
    // does: 4 stays 4, but 0 becomes 1.
    m_gridStyle = MenuIndexToStyle(StyleToMenuIndex(StoredStyle(layout.GetTableViewGridStyle())));
}

// Items 1 to 3 give units 0 to 2, and no selection, 0, gives 2.
int16_t CTablePropertiesDlog::MenuIndexToUnits(int index) { return int16_t(index - 1 < 0 ? 2 : index - 1); }

// Units beyond the three offered select the first item: 2 gives item 3, but 3 gives item 1.
int CTablePropertiesDlog::UnitsToMenuIndex(int16_t units) { return units + 1 > kUnitItems ? 1 : units + 1; }

// The menu lists these styles in reverse: 5 is item 2, 4 is item 3 and 3 is item 4. Everything
// else shows as item 1.
int CTablePropertiesDlog::StyleToMenuIndex(int style) { return style >= 3 && style <= 5 ? 7 - style : 1; }

int CTablePropertiesDlog::MenuIndexToStyle(int index)
{
    // The inverse of StyleToMenuIndex for items 1 to 4.
    switch (index) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}

long CTablePropertiesDlog::DoModal()
{
    // The classes have to be in place before the base class builds the window; if one fails, no
    // dialog is shown.
    if (!AddCtlDynamic(kGridStyle, MAC_RUNTIME_CLASS(CTNPopupCtl)) || !AddCtlDynamic(kUnits, MAC_RUNTIME_CLASS(CTNPopupCtl))
        || !AddCtlDynamic(kRowHeight, MAC_RUNTIME_CLASS(CTNRealEditCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CTablePropertiesDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (NSView* well = GetCocoaControl(kGridColor, "NSColorWell"))
        CocoaSetColorWellColor(well, m_gridColor.red, m_gridColor.green, m_gridColor.blue, m_gridColor.alpha);
    if (CTNPopupCtl* styles = Popup(*this, kGridStyle)) {
        styles->ResetContent();
        for (int i = 0; i < kStyleItems; ++i)
            styles->AddString(XGetResString(kStrings, int16_t(kFirstStyleName + i), kXCleanupDisplay));
        styles->SetMenuSelection(short(StyleToMenuIndex(StoredStyle(m_layout.GetTableViewGridStyle()))));
    }
    // The boxes show the effective flags, whereas ReadItems builds on the stored word.
    const uint32_t word = m_layout.GetEffectiveLayoutFlags();
    for (const Option& option : kOptions)
        SetCtlCheck(option.id, (word & option.bit) ? 1 : 0);
    // Must be set before InstallRowHeight, which works out its limit in these units.
    m_units = m_window.GetRulerUnits();
    if (CTNPopupCtl* units = Popup(*this, kUnits)) {
        units->ResetContent();
        for (int i = 0; i < kUnitItems; ++i)
            units->AddString(XGetResString(kStrings, int16_t(kFirstUnitName + i), kXCleanupDisplay));
        units->SetMenuSelection(short(UnitsToMenuIndex(m_units)));
    }
    InstallRowHeight(PixelsToUnits(m_window, m_layout.GetCustomRowHeight(), m_units, true));
    // Comes after the boxes are set, since it enables controls by their state.
    AllowItems();
    return result;
}

void CTablePropertiesDlog::InstallRowHeight(double value)
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kRowHeight));
    if (!edit)
        return;
    // The value passed in must already be in m_units, as the limit is converted to the same unit.
    double maximum = PixelsToUnits(m_window, kLongestRow, m_units, true);
    FixMaximumUnitSize(m_units, maximum);
    edit->SetMinMax(0, maximum, kRowHeightDigits, true);
    edit->SetValue(value, true);
    edit->SetSel(0, -1);
}

void CTablePropertiesDlog::AllowItems()
{
    // Either kind of grid line is enough to make colour and style available. Disabling a control
    // does not change its value, so ReadItems still saves it.
    const signed char grid = Checked(*this, kHorizontalGrid) || Checked(*this, kVerticalGrid);
    SetCtlEnable(kGridColor, grid);
    SetCtlEnable(kGridStyle, grid);
    const signed char headers = Checked(*this, kColumnHeaders);
    SetCtlEnable(kResizable, headers);
    SetCtlEnable(kReorderable, headers);
    const signed char custom = Checked(*this, kCustomHeight);
    SetCtlEnable(kRowHeight, custom);
    SetCtlEnable(kUnits, custom);
}

void CTablePropertiesDlog::OnCheckboxClick()
{
    // Goes first so that the row height field is enabled before it takes the focus.
    AllowItems();
    if (Checked(*this, kCustomHeight))
        SetCtlFocus(kRowHeight);
}

void CTablePropertiesDlog::OnChangeGridLineStyle()
{
    if (const CTNPopupCtl* styles = Popup(*this, kGridStyle))
        m_gridStyle = MenuIndexToStyle(styles->GetMenuSelection());
}

void CTablePropertiesDlog::OnSetGridLineColorWithColor(const float* rgba)
{
    m_gridColor = CConditionalFormattingDlog::ColorForColorStruct({ rgba[0], rgba[1], rgba[2], rgba[3] });
}

// The colour well is caught before the message map because its colour arrives in extra. The test
// has to stay narrow: extra is cast to four floats, red, green, blue and alpha, with no further
// check.
bool CTablePropertiesDlog::OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    // The colour well hands its colour with the click.
    if (id == unsigned(kGridColor) && !info && extra && (unsigned(code) >> 16) == 273) {
        OnSetGridLineColorWithColor(static_cast<const float*>(extra));
        return true;
    }
    return CTNDialog::OnCmdMsg(id, code, extra, info);
}

void CTablePropertiesDlog::OnChangeUnits()
{
    const CTNPopupCtl* units = Popup(*this, kUnits);
    const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kRowHeight));
    if (!units || !edit)
        return;
    const int16_t chosen = MenuIndexToUnits(units->GetMenuSelection());
    // Choosing the same unit again must not send the height through the rounding below.
    if (chosen == m_units)
        return;
    double value = 0;
    edit->GetValue(value);
    // Converted while m_units is still the old unit. Rounding to a whole pixel, so that 12.4
    // becomes 12, matches what ReadItems would store.
    const int16_t points = int16_t(std::lround(UnitsToPixels(m_window, value, m_units, true)));
    m_units = chosen;
    InstallRowHeight(PixelsToUnits(m_window, points, m_units, true));
}

void CTablePropertiesDlog::DoDataExchange(CMacDataExchange* exchange)
{
    // Nothing is done on loading, because OnInitDialog has its own code to fill the controls.
    if (exchange->m_bSaveAndValidate && ReadItems() != 1)
        exchange->Fail();
}

int CTablePropertiesDlog::ReadItems()
{
    // Works on a copy, so style entries not set below are kept when it is put back.
    Vireo::ObjectStyle style = m_layout.GetTableViewGridStyle();
    // Written as text because StoredStyle reads it back as a string.
    const std::string code = std::to_string(m_gridStyle);
    style.local.Set(Style::kSelf, Style::kNormal, Style::kBorderRightStyle, code);
    style.local.Set(Style::kSelf, Style::kNormal, Style::kBorderTopStyle, code);
    style.local.Set(Style::kSelf, Style::kNormal, Style::kBorderRightColor, m_gridColor);
    style.local.Set(Style::kSelf, Style::kNormal, Style::kBorderTopColor, m_gridColor);
    m_layout.SetTableViewGridStyle(style);

    const uint32_t stored = m_layout.GetLayoutFlags();
    // Clears the table bits and keeps the rest of the word. A stored word of zero starts from the
    // default flags instead.
    uint32_t word = stored ? stored & ~kTableFlags : kDefaultTableFlags;
    // The loop only adds bits; for a box now unticked, it is the mask above that removes the old
    // one.
    for (const Option& option : kOptions)
        if (Checked(*this, option.id))
            word |= option.bit;
    m_layout.SetLayoutFlags(word, false);

    // The units belong to the window's rulers, so the choice reaches beyond this dialog.
    m_window.SetRulerUnits(m_units);
    double value = 0;
    if (const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNRealEditCtl, GetDlgItem(kRowHeight)))
        edit->GetValue(value);
    // Saved whether or not the custom height box is ticked; the flag set above records that choice
    // separately.
    m_layout.SetCustomRowHeight(int16_t(std::lround(UnitsToPixels(m_window, value, m_units, true))));
    return 1;
}
