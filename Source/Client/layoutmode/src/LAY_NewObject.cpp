#include "layoutmode/LAY_NewObject.h"

#include "dialogs/TNError.h"
#include "layoutmode/CPortalSetupDlog.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_SpecifyField.h"
#include "layoutmode/LAY_TabControl.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"

#include "CoreText/CTFont.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

constexpr int kLayoutLimit = 32000;
constexpr double kNewFieldWidth = 253;
constexpr uint8_t kCurrentFieldToolMode = 6;
// Field flags a new field does not take over from the prototype.
constexpr uint32_t kPrototypeFieldFlagMask = 0xFFF763FF;

const S::Value* ThemeValue(const Vireo::TNTheme& theme, uint8_t kind, S::Property property)
{
    if (const S::Value* value = theme.GetKindStyle(kind).Get(S::kSelf, S::kNormal, property))
        return value;
    return theme.GetKindStyle(0).Get(S::kSelf, S::kNormal, property);
}

// Ascent, descent and leading of the family at the size, as a whole number.
int16_t LineHeight(const std::string& family, double size)
{
    const auto font = CoreText::CTFont::Create(family, size > 0 ? size : 12);
    const double height = font ? font->Ascent() + font->Descent() + font->Leading() : 0;
    return int16_t(std::lround(height));
}

std::string ThemeFamily(TNDocWindow& window, uint8_t kind)
{
    const auto& layout = window.GetLayout();
    const S::Value* family = layout ? ThemeValue(layout->GetTheme(), kind, S::kFontFamily) : nullptr;
    return family && std::holds_alternative<std::string>(*family) ? std::get<std::string>(*family) : "DejaVu Sans";
}

double ThemeFontSize(TNDocWindow& window, uint8_t kind)
{
    const auto& layout = window.GetLayout();
    const S::Value* size = layout ? ThemeValue(layout->GetTheme(), kind, S::kFontSize) : nullptr;
    return size && std::holds_alternative<S::Length>(*size) ? std::get<S::Length>(*size).value : 12;
}

Vireo::XRect ToXRect(const Vireo::CoordRect& r)
{
    return { int16_t(std::lround(r.top)), int16_t(std::lround(r.left)), int16_t(std::lround(r.Bottom())),
        int16_t(std::lround(r.Right())) };
}

Vireo::CoordPoint LastMouseDown(TNDocWindow& window)
{
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    return selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
}

// Opens the layout for editing and clears the selection.
bool BeginNewObject(TNDocWindow& window)
{
    if (!window.GetLayout() || window.OpenLayout(true))
        return false;
    LAY_Deselect(window, true, true);
    return true;
}

void SelectOnly(TNDocWindow& window, LO::Key key)
{
    if (SelectionViewManager* selection = window.GetSelectionViewManager()) {
        selection->SetSelection({ key });
        selection->ReparentSelection();
    }
    LayoutCommands::FinishCommand(window);
}

}

void LAY_InitObjectAttrs(const Vireo::TNLayout& layout, Vireo::DBFile& file, Vireo::TLayoutObjectAttrs& attrs)
{
    const Vireo::ObjectStyle none;
    const Vireo::TNTheme& theme = layout.GetTheme();
    const auto family = Vireo::StyleObjectType::GetEffective<std::string>(none, theme, LO::kField, S::kSelf, S::kNormal,
        S::kFontFamily);
    const auto size = Vireo::StyleObjectType::GetEffective<S::Length>(none, theme, LO::kField, S::kSelf, S::kNormal,
        S::kFontSize);
    Vireo::DBFontMapper fonts(file);
    const uint16_t fontID = family && !family->empty() ? uint16_t(fonts.GetFontID(Vireo::unistring::FromUTF8(*family))) : 0;
    attrs.Init(fontID, size ? std::min(std::fabs(size->value), 65535.0f) : 0);
    LAY_SetLineHeightOfText(file, attrs);
}

void LAY_SetLineHeightOfText(Vireo::DBFile& file, Vireo::TLayoutObjectAttrs& attrs)
{
    const Vireo::CharacterStyle text = attrs.GetTextStyle(S::kNormal);
    std::string name = Vireo::DBFontMapper(file).GetFontName(text.font).ToUTF8();
    if (name.empty())
        name = "DejaVu Sans";
    attrs.SetLineHeight(LineHeight(name, text.size));
}

int16_t LAY_DefaultLineHeight(TNDocWindow& window)
{
    const double size = window.GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size;
    return LineHeight(ThemeFamily(window, LO::kText), size);
}

void LAY_DefaultTextMetrics(TNDocWindow& window, double& ascent, double& lineHeight)
{
    const double size = window.GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size;
    const auto font = CoreText::CTFont::Create(ThemeFamily(window, LO::kText), size > 0 ? size : 12);
    ascent = font ? font->Ascent() : 0;
    lineHeight = font ? font->Ascent() + font->Descent() + font->Leading() : 0;
}

Vireo::CoordRect LAY_DefaultObjectSize(TNDocWindow& window, uint8_t kind)
{
    const int16_t line = LAY_DefaultLineHeight(window);
    switch (kind) {
    case LO::kText:
        return { 0, 0, 100, double(line > 0 ? line + 2 : 16) };
    case LO::kLine:
        return { 0, 0, 100, 0 };
    case LO::kRectangle:
    case LO::kRoundedRectangle:
    case LO::kOval:
        return { 0, 0, 100, 50 };
    case LO::kPortal:
        return { 0, 0, 140, 120 };
    case LO::kButton:
    case LO::kPopoverButton:
        return { 0, 0, 100, double(line > 0 ? line : 10) };
    case LO::kSegmentedBar:
        return { 0, 0, 300, 44 };
    default:
        return {};
    }
}

uint8_t LAY_DisplayTypeForToolMode(TNDocWindow& window, uint8_t toolMode)
{
    if (toolMode == kCurrentFieldToolMode)
        toolMode = uint8_t(window.GetControlMgr().GetCurrentFieldToolMode());
    switch (toolMode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
        return toolMode;
    case 5:
        return Vireo::FieldLayoutObject::kCalendar;
    default:
        return Vireo::FieldLayoutObject::kEditBox;
    }
}

void SnapRect(Vireo::CoordRect& rect)
{
    rect.left = std::round(rect.left);
    rect.top = std::round(rect.top);
    rect.width = std::round(rect.width);
    rect.height = std::round(rect.height);
}

void LAY_InitObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, LO& object, TSelectionAttrs& attrs,
    const Vireo::DBFieldSpec*)
{
    object.SetBounds(ToXRect(rect));
    attrs = window.GetSelectionPropMgr().GetSelectionAttrs();
    const Vireo::FieldLayoutObject& prototype = attrs.GetFieldObject();
    switch (kind) {
    case LO::kField: {
        auto& field = static_cast<Vireo::FieldLayoutObject&>(object);
        field.SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
        field.SetFieldFlags(prototype.GetFieldFlags() & kPrototypeFieldFlagMask);
        if (prototype.GetRepetitionCount() > 0)
            field.SetRepetitionCount(prototype.GetRepetitionCount());
        break;
    }
    case LO::kText:
        // A text takes the prototype field's anchors, sliding and printing.
        object.SetFlags(prototype.GetFlags() & ~uint32_t(LO::kSelected | LO::kLocked));
        break;
    case LO::kPortal: {
        auto& portal = static_cast<Vireo::PortalLayoutObject&>(object);
        portal.SetRelatedTable(attrs.GetPortalObject().GetRelatedTable());
        // Its rows are laid out by LAY_NormalizeNewPortal.
        portal.SetRawRowCount(0);
        break;
    }
    default:
        break;
    }
}

LO::Key LAY_AddNewObjectToHierachy(TNDocWindow& window, std::unique_ptr<LO> object, const Vireo::CoordRect& rect)
{
    const auto& layout = window.GetLayout();
    if (!layout || !object)
        return LO::kNoObjectKey;
    object->SetBounds(ToXRect(rect));
    LO::Key key = LO::kNoObjectKey;
    if (layout->GetObjectStore().AddObject(std::move(object), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    // It joins the portal, panel or popover it lies in.
    SelectOnly(window, key);
    return key;
}

bool LAY_PlaceNewRect(TNDocWindow& window, Vireo::CoordRect& rect, const Vireo::CoordPoint& anchor, bool snap)
{
    const auto& layout = window.GetLayout();
    if (!layout || !LAY_FitRectInLayout(window, rect, anchor, true, true, true))
        return false;
    if (!snap)
        return true;
    Vireo::CoordPoint origin { rect.left, rect.top };
    LAY_GridifyPt(window, {}, origin);
    const double height = layout->GetPartList().GetTotalHeight();
    if (origin.x >= 0 && origin.y >= 0 && origin.x + rect.width <= kLayoutLimit && origin.y + rect.height <= height) {
        rect.left = origin.x;
        rect.top = origin.y;
    }
    return true;
}

namespace {

// A new object of the kind at rect with the window's attributes; a line
// falling to the right unless rising is set.
std::unique_ptr<LO> MakeNewObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, bool rising)
{
    std::unique_ptr<LO> object = LO::Create(kind);
    if (!object)
        return nullptr;
    TSelectionAttrs attrs;
    LAY_InitObject(window, kind, rect, *object, attrs);
    if (kind == LO::kLine)
        object->SetFlags(object->GetFlags() | LO::kLineFlippedHorizontally | (rising ? 0u : uint32_t(LO::kLineFlippedVertically)));
    if (kind == LO::kButton || kind == LO::kPopoverButton)
        static_cast<Vireo::ButtonLayoutObject&>(*object).SetIconSize(
            int32_t(std::lround(ThemeFontSize(window, kind))));
    if (kind == LO::kField)
        static_cast<Vireo::FieldLayoutObject&>(*object).SetDisplayType(
            LAY_DisplayTypeForToolMode(window, kCurrentFieldToolMode));
    const bool takesFormats = kind == LO::kField || kind == LO::kText || (kind >= LO::kButton && kind <= LO::kPopover);
    if (takesFormats)
        object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    return object;
}

}

bool LAY_InsertNewObject(TNDocWindow& window, uint8_t kind)
{
    if (!BeginNewObject(window))
        return false;
    Vireo::CoordRect rect = LAY_DefaultObjectSize(window, kind);
    if (!LAY_PlaceNewRect(window, rect, LastMouseDown(window), kind != LO::kLine))
        return false;
    SnapRect(rect);
    std::unique_ptr<LO> object = MakeNewObject(window, kind, rect, false);
    const LO::Key key = object ? LAY_AddNewObjectToHierachy(window, std::move(object), rect) : LO::kNoObjectKey;
    return key != LO::kNoObjectKey && LAY_SpecifyNewObject(window, key, false);
}

LO::Key LAY_AddDrawnObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, bool falling)
{
    // Kinds whose set-up step is not built here are not drawn.
    const bool drawn = kind == LO::kField || kind == LO::kLine || kind == LO::kRectangle
        || kind == LO::kRoundedRectangle || kind == LO::kOval || kind == LO::kButton || kind == LO::kPortal
        || kind == LO::kTabControl || kind == LO::kSlideControl;
    if (!drawn || !BeginNewObject(window))
        return LO::kNoObjectKey;
    Vireo::CoordRect r = rect;
    SnapRect(r);
    std::unique_ptr<LO> object = MakeNewObject(window, kind, r, !falling);
    const LO::Key key = object ? LAY_AddNewObjectToHierachy(window, std::move(object), r) : LO::kNoObjectKey;
    // A slide control gets its panels once it has its final size.
    if (key != LO::kNoObjectKey && kind == LO::kTabControl)
        LAY_SpecifyTabControl(window, key);
    return key;
}

bool LAY_SpecifyNewObject(TNDocWindow& window, LO::Key key, bool useFieldToolMode0)
{
    const auto& layout = window.GetLayout();
    const LO* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    if (!object)
        return false;
    // Specify Field may remove the object.
    const uint8_t kind = object->GetKind();
    if (kind == LO::kField)
        LAY_SpecifyField(window, key, true, useFieldToolMode0 ? 0 : kCurrentFieldToolMode, false);
    if (kind == LO::kPortal) {
        auto* portal = static_cast<Vireo::PortalLayoutObject*>(layout->GetObjectStore().GetObject(key));
        LAY_NormalizeNewPortal(window, *portal);
        if (!DoPortalSetup(window, portal, true))
            layout->GetObjectStore().RemoveObject(key);
    }
    if (kind == LO::kTabControl && !LAY_TabControlSetupDialog(window, key, true))
        layout->GetObjectStore().RemoveObject(key);
    if (kind == LO::kSlideControl)
        LAY_SpecifySlideControl(window, key);
    LayoutCommands::FinishCommand(window);
    // A new text object's text is typed in place; the command that made it
    // holds the undo step.
    if (kind == LO::kText)
        if (Vireo::Error e = LAY_EnterLayoutText(window, key, true, false))
            TNError::HandleError(TNError(e));
    return layout->GetObjectStore().GetObject(key) != nullptr;
}

void LAY_NormalizeNewPortal(TNDocWindow& window, Vireo::PortalLayoutObject& portal)
{
    if (portal.GetRowCount() > 0) {
        portal.ApplyRowCount(portal.GetRowCount());
        return;
    }
    double field = 14, spacing = 2;
    if (const auto& layout = window.GetLayout()) {
        const SelectionViewManager* selection = window.GetSelectionViewManager();
        if (const double minimum = selection ? selection->GetMinFieldExtent() : 0; minimum > 0)
            field = std::ceil(minimum);
        const std::string text = layout->GetTheme().GetMetadataValue(0, "kVerticalFieldSpacing");
        if (!text.empty())
            spacing = std::strtod(text.c_str(), nullptr);
    }
    const int16_t row = int16_t(std::lround(field + 2 * spacing));
    const Vireo::XRect& b = portal.GetBounds();
    portal.SetRawRowCount(int16_t(std::max(1, (b.bottom - b.top) / std::max<int16_t>(row, 1))));
    portal.ApplyRowHeight(row);
    if (const auto& layout = window.GetLayout())
        layout->GetObjectStore().SetBounds(portal.GetKey(), portal.GetBounds());
}

Vireo::LayoutObject::Key LAY_AddTrackedField(TNDocWindow& window, const Vireo::CoordPoint& point, uint8_t toolMode)
{
    constexpr double kTrackedFieldWidth = 79;
    if (!BeginNewObject(window))
        return LO::kNoObjectKey;
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const double minimum = selection ? selection->GetMinFieldExtent() : 0;
    const Vireo::CoordRect rect { std::round(point.x), std::round(point.y), kTrackedFieldWidth,
        std::ceil(minimum > 0 ? minimum : 16) };
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kField, rect, *field, attrs);
    field->SetDisplayType(LAY_DisplayTypeForToolMode(window, toolMode));
    field->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    return LAY_AddNewObjectToHierachy(window, std::move(field), rect);
}

bool LAY_CompleteTrackedField(TNDocWindow& window, Vireo::LayoutObject::Key key, uint8_t toolMode)
{
    const auto& layout = window.GetLayout();
    if (!layout || !layout->GetObjectStore().GetObject(key))
        return false;
    LAY_SpecifyField(window, key, true, toolMode, false);
    LayoutCommands::FinishCommand(window);
    return layout->GetObjectStore().GetObject(key) != nullptr;
}

bool LAY_InsertNewField(TNDocWindow& window, uint8_t toolMode)
{
    if (!BeginNewObject(window))
        return false;
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const double minimum = selection ? selection->GetMinFieldExtent() : 0;
    Vireo::CoordRect rect { 0, 0, kNewFieldWidth, std::ceil(minimum > 0 ? minimum : 16) };
    if (!LAY_PlaceNewRect(window, rect, LastMouseDown(window), true))
        return false;
    SnapRect(rect);
    auto field = std::make_unique<Vireo::FieldLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kField, rect, *field, attrs);
    field->SetDisplayType(LAY_DisplayTypeForToolMode(window, toolMode));
    field->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    const LO::Key key = LAY_AddNewObjectToHierachy(window, std::move(field), rect);
    if (key == LO::kNoObjectKey)
        return false;
    LAY_SpecifyField(window, key, true, toolMode, false);
    const auto& layout = window.GetLayout();
    LayoutCommands::FinishCommand(window);
    return layout && layout->GetObjectStore().GetObject(key);
}
