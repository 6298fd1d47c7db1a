/*
 * Makes new layout objects, places them in the window's layout and runs the set-up that belongs to
 * their kind. Menu insertion goes through LAY_InsertNewObject or LAY_InsertNewField, which pick a
 * size and a place, while LAY_AddDrawnObject and LAY_AddTrackedField start from the pointer. These
 * paths open the layout and clear the selection first, fill the object through LAY_InitObject from
 * the window's selection attributes, and give it to the store in LAY_AddNewObjectToHierachy. From
 * then on the object is known by its key alone, because the dialogs run by LAY_SpecifyNewObject
 * can remove it. The store, the selection manager and the theme of the window's layout are the
 * state shared by all of this.
 */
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

#include "framework/XResString.h"

#include "CoreText/CTFont.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/ContainmentStyle.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/PanelLayoutObject.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/ShapeLayoutObject.h"
#include "Trellis/StyleObjectType.h"
#include "Trellis/TabLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;
using S = Vireo::TNStyle;

// Largest coordinate a new object may reach. It stays below 32767, the most that the int16_t edges
// of an XRect can hold.
constexpr int kLayoutLimit = 32000;
constexpr double kNewFieldWidth = 253;
// A tool mode that stands for whichever field mode the window's control manager has now;
// LAY_DisplayTypeForToolMode makes the swap.
constexpr uint8_t kCurrentFieldToolMode = 6;
// Field flags a new field does not take over from the prototype.
constexpr uint32_t kPrototypeFieldFlagMask = 0xFFF763FF;
// What a new text does not take over from the prototype's flags: being
// hidden in the table view, the bit below locking, and the states of the
// prototype itself.
constexpr uint32_t kNotForTexts = LO::kHiddenInTable | 0x4 | LO::kSelected | LO::kLocked | LO::kDeleted;
constexpr uint16_t kTabWidthInPoints = 2;
constexpr uint32_t kNewExternalFlags[] = { 0x1, 0x4, 0x8 };
constexpr int kNewBarSegments = 3;
constexpr int16_t kStrings = 129, kPopoverTitle = 1359;

// Looks in the theme's style for the kind first and then in the style for kind 0, which serves as
// the common fallback. The result is null when neither sets the property, so callers need a
// default of their own.
const S::Value* ThemeValue(const Vireo::TNTheme& theme, uint8_t kind, S::Property property)
{
    if (const S::Value* value = theme.GetKindStyle(kind).Get(S::kSelf, S::kNormal, property))
        return value;
    return theme.GetKindStyle(0).Get(S::kSelf, S::kNormal, property);
}

// Ascent, descent and leading of the family at the size, as a whole number.
int16_t LineHeight(const std::string& family, double size)
{
    // A size of zero or less is measured as 12. A font that can't be created gives a height of 0,
    // which LAY_DefaultObjectSize takes as a sign to use fixed heights.
    const auto font = CoreText::CTFont::Create(family, size > 0 ? size : 12);
    const double height = font ? font->Ascent() + font->Descent() + font->Leading() : 0;
    return int16_t(std::lround(height));
}

std::string ThemeFamily(TNDocWindow& window, uint8_t kind)
{
    const auto& layout = window.GetLayout();
    const S::Value* family = layout ? ThemeValue(layout->GetTheme(), kind, S::kFontFamily) : nullptr;
    // The value is a variant, so its type is tested before std::get, which would throw on any
    // other alternative.
    return family && std::holds_alternative<std::string>(*family) ? std::get<std::string>(*family) : "DejaVu Sans";
}

double ThemeFontSize(TNDocWindow& window, uint8_t kind)
{
    const auto& layout = window.GetLayout();
    const S::Value* size = layout ? ThemeValue(layout->GetTheme(), kind, S::kFontSize) : nullptr;
    return size && std::holds_alternative<S::Length>(*size) ? std::get<S::Length>(*size).value : 12;
}

// Rounds the four edges rather than the width and height, so rectangles that share an edge still
// share it afterwards. With left 10.4 and width 20.3 the edges become 10 and 31. The order changes
// too: a CoordRect is left, top, width, height, an XRect top, left, bottom, right.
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
    // A true result from OpenLayout means failure. The selection is cleared only after the layout
    // could be opened, so a refused command leaves it as it was.
    if (!window.GetLayout() || window.OpenLayout(true))
        return false;
    LAY_Deselect(window, true, true);
    return true;
}

// A new popover of the initial size just below the button's rectangle,
// inside the layout, in the store at the top level; its key or none.
LO::Key AddNewPopover(TNDocWindow& window, Vireo::TNLayout& layout, const Vireo::CoordRect& button)
{
    auto popover = std::make_unique<Vireo::PopoverLayoutObject>();
    Vireo::CoordRect r = Vireo::PopoverLayoutObject::kInitialPopoverSize;
    // The far side is limited first and zero is applied last, so the top left corner is never
    // negative. For a popover 300 wide under a button at 31900, left becomes 31700 and the right
    // edge lands on 32000.
    r.left = std::max(0.0, std::min(button.left, kLayoutLimit - r.width));
    r.top = std::max(0.0, std::min(button.Bottom() + 1, kLayoutLimit - r.height));
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kPopover, r, *popover, attrs, nullptr, &layout);
    popover->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    // The title is a calculation, not plain text, so the resource string has to be quoted to come
    // out as itself.
    popover->SetTitleCalc(Vireo::PanelLayoutObject::QuoteText(XGetResString(kStrings, kPopoverTitle, kXCleanupDisplay)));
    LO::Key key = LO::kNoObjectKey;
    // AddObject returns an error, so true means that nothing was added. The store owns the popover
    // after this call and only the key may be used.
    if (layout.GetObjectStore().AddObject(std::move(popover), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    return key;
}

// Moves a new popover button's popover just below the button.
void PlacePopoverBelow(Vireo::LayoutObjectStore& store, const Vireo::ButtonLayoutObject& button)
{
    // The popover can be gone by now, or the button may never have had one; then there is nothing
    // to move.
    const LO* popover = store.GetObject(button.GetPopoverKey());
    if (!popover)
        return;
    const Vireo::XRect& b = button.GetBounds();
    const Vireo::XRect& p = popover->GetBounds();
    // The size comes from the popover's present bounds, so it is moved and not resized. A button
    // ending at 120 puts the top of its popover at 121, unless that would push the popover past
    // the layout limit.
    const int width = p.right - p.left, height = p.bottom - p.top;
    const int left = std::max(0, std::min<int>(b.left, kLayoutLimit - width));
    const int top = std::max(0, std::min<int>(b.bottom + 1, kLayoutLimit - height));
    store.SetBounds(popover->GetKey(), { int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width) });
}

// ReparentSelection works on the current selection, so the key must be selected first. The command
// is finished even when the window has no selection manager.
void SelectOnly(TNDocWindow& window, LO::Key key)
{
    if (SelectionViewManager* selection = window.GetSelectionViewManager()) {
        selection->SetSelection({ key });
        selection->ReparentSelection();
    }
    LayoutCommands::FinishCommand(window);
}

}

// Fills the attributes with the theme's field font. An empty object style is passed to the lookup,
// so nothing but the theme can supply the values.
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
    // Font ID 0 stands for a theme without a family, and size 0 for one without a size. A negative
    // size counts by its magnitude, so -12 gives 12, and sizes above 65535 are cut to that.
    attrs.Init(fontID, size ? std::min(std::fabs(size->value), 65535.0f) : 0);
    // Must follow Init, since the height is worked out from the font and size now held in the
    // attributes.
    LAY_SetLineHeightOfText(file, attrs);
}

// Turns the font ID back into a family name through the file's own font mapper, so the attributes
// must hold an ID of that same file. LAY_InitObject runs this last for every new object.
void LAY_SetLineHeightOfText(Vireo::DBFile& file, Vireo::TLayoutObjectAttrs& attrs)
{
    const Vireo::CharacterStyle text = attrs.GetTextStyle(S::kNormal);
    std::string name = Vireo::DBFontMapper(file).GetFontName(text.font).ToUTF8();
    if (name.empty())
        name = "DejaVu Sans";
    attrs.SetLineHeight(LineHeight(name, text.size));
}

// Mixes two sources: the family is the theme's for text objects, while the size is the one in the
// window's current selection attributes.
int16_t LAY_DefaultLineHeight(TNDocWindow& window)
{
    const double size = window.GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size;
    return LineHeight(ThemeFamily(window, LO::kText), size);
}

// Uses the same font as LAY_DefaultLineHeight but leaves the values unrounded. Both results are 0
// when the font can't be created.
void LAY_DefaultTextMetrics(TNDocWindow& window, double& ascent, double& lineHeight)
{
    const double size = window.GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size;
    const auto font = CoreText::CTFont::Create(ThemeFamily(window, LO::kText), size > 0 ? size : 12);
    ascent = font ? font->Ascent() : 0;
    lineHeight = font ? font->Ascent() + font->Descent() + font->Leading() : 0;
}

// Only the size matters here, as the caller still has to place the rectangle. Text gets two units
// more than its line, so a line height of 14 gives 16, and 16 is also used when the font could not
// be measured. Kinds that are not listed, fields among them, get an empty rectangle.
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

// Modes 1 to 4 and 7 are display types already and pass through, 5 means the calendar, and the
// rest become an edit box. The window's mode is looked up once only: should that be 6 again, it
// ends as an edit box too.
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

// Rounds position and size on their own, after which ToXRect changes nothing more. Left 10.6 with
// width 20.6 becomes 11 and 21 and so ends at 32, where rounding the edges directly would give 31.
void SnapRect(Vireo::CoordRect& rect)
{
    rect.left = std::round(rect.left);
    rect.top = std::round(rect.top);
    rect.width = std::round(rect.width);
    rect.height = std::round(rect.height);
}

// Sets up an object that is not in the store yet, and fills attrs for the caller, who copies the
// extended attributes into the object where its kind takes them. The object must really be of the
// given kind, because fields and portals are cast without a check. Without a layout argument the
// window's own layout is used.
void LAY_InitObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, LO& object, TSelectionAttrs& attrs,
    const Vireo::DBFieldSpec*, Vireo::TNLayout* layout)
{
    if (!layout)
        layout = window.GetLayout().get();
    object.SetBounds(ToXRect(rect));
    // The attributes are the window's, the object style the object's own.
    const Vireo::ObjectStyle own = object.GetStyle();
    // This replaces all of attrs, which is why the object's own style was copied before and is put
    // back next. The prototype field is read from attrs and so must be fetched after this line.
    attrs = window.GetSelectionPropMgr().GetSelectionAttrs();
    attrs.SetObjectStyle(own);
    const Vireo::FieldLayoutObject& prototype = attrs.GetFieldObject();
    switch (kind) {
    case LO::kField: {
        auto& field = static_cast<Vireo::FieldLayoutObject&>(object);
        // Only a starting value: the callers that make fields replace it with the display type of
        // their tool mode.
        field.SetDisplayType(Vireo::FieldLayoutObject::kEditBox);
        field.SetFieldFlags(prototype.GetFieldFlags() & kPrototypeFieldFlagMask);
        // A prototype without a positive repetition count leaves the new field's own count alone.
        if (prototype.GetRepetitionCount() > 0)
            field.SetRepetitionCount(prototype.GetRepetitionCount());
        break;
    }
    case LO::kText:
        // A text takes the prototype field's anchors, sliding and printing.
        object.SetFlags(prototype.GetFlags() & ~kNotForTexts);
        break;
    case LO::kPortal: {
        auto& portal = static_cast<Vireo::PortalLayoutObject&>(object);
        portal.SetRelatedTable(attrs.GetPortalObject().GetRelatedTable());
        // Its rows are laid out by LAY_NormalizeNewPortal.
        portal.SetRawRowCount(0);
        break;
    }
    case LO::kTabControl:
    case LO::kTabPanel: {
        Vireo::ParagraphStyle para = attrs.GetParaStyle(S::kNormal);
        // Tab controls and tab panels share this branch and differ in alignment: left for the
        // control, centred for the panel.
        para.justification = kind == LO::kTabControl ? Vireo::ParagraphStyle::kLeft : Vireo::ParagraphStyle::kCenter;
        // Marked as set: the window's own form keeps its mask.
        para.mask |= Vireo::ParagraphStyle::kMaskAlignment;
        // The qualified name picks the base class's version of the setter, because the mask bit
        // set above has to reach the stored paragraph style.
        attrs.Vireo::TLayoutObjectAttrs::SetParaStyle(para, S::kNormal);
        // Panels come through here as well, so the cast decides whether there is a width unit to
        // set.
        if (auto* tab = dynamic_cast<Vireo::TabLayoutObject*>(&object))
            tab->SetWidthUnit(kTabWidthInPoints);
        break;
    }
    case LO::kExternal:
        if (auto* external = dynamic_cast<Vireo::ExternalLayoutObject*>(&object))
            for (uint32_t flag : kNewExternalFlags)
                external->SetExternalFlag(flag, true);
        break;
    case LO::kPopoverButton:
        // The popover goes into the layout's store at once, before the button itself belongs to
        // the layout. If the button can't be added later, the popover must be removed again, as
        // AddNewObject does. The nested LAY_InitObject call for the popover takes the default
        // branch, so this doesn't recurse further.
        if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(&object); button && layout)
            button->SetPopoverKey(AddNewPopover(window, *layout, rect));
        break;
    default:
        break;
    }
    // Comes last because it reads the font out of attrs, which must already hold the window's
    // values.
    LAY_SetLineHeightOfText(window.GetFileUser().GetFile(), attrs);
}

// Gives a new bar its segments. The bar has to be in the store already, since its key is the
// container the segments are added to. The attributes argument is ignored; each segment gets
// attributes of its own.
void LAY_InitSegmentedBarObject(TNDocWindow& window, LO& bar, const TSelectionAttrs&)
{
    const auto& layout = window.GetLayout();
    if (!layout || bar.GetKey() == LO::kNoObjectKey)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const int32_t iconSize = int32_t(std::lround(ThemeFontSize(window, LO::kButton)));
    for (int i = 0; i < kNewBarSegments; ++i) {
        auto segment = std::make_unique<Vireo::ButtonLayoutObject>();
        // Without this mark LAY_LayOutBarSegments would pass the button over when it collects the
        // bar's segments.
        segment->SetSegment(true);
        TSelectionAttrs attrs;
        // The empty rectangle is a placeholder. The segments get their real bounds together, once
        // all of them are in the bar.
        LAY_InitObject(window, LO::kButton, {}, *segment, attrs);
        segment->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
        segment->SetIconSize(iconSize);
        if (store.AddObject(std::move(segment), bar.GetKey()))
            return;
    }
    LAY_LayOutBarSegments(store, bar.GetKey());
    if (auto* made = dynamic_cast<Vireo::SegmentedBarLayoutObject*>(store.GetObject(bar.GetKey())))
        made->SetActiveSegment(0);
}

// Divides the bar among its segments along its longer run of children, down for a vertical bar and
// across otherwise. It can be called again whenever the bar's size has changed.
void LAY_LayOutBarSegments(Vireo::LayoutObjectStore& store, LO::Key bar)
{
    const LO* owner = store.GetObject(bar);
    if (!owner)
        return;
    std::vector<LO::Key> segments;
    // Children that are not segment buttons are left where they are and take no share of the
    // space.
    for (LO::Key key : store.GetChildren(bar))
        if (const auto* b = dynamic_cast<const Vireo::ButtonLayoutObject*>(store.GetObject(key)); b && b->IsSegment())
            segments.push_back(key);
    if (segments.empty())
        return;
    const Vireo::XRect& b = owner->GetBounds();
    const auto* made = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(owner);
    const bool vertical = made && made->IsVertical();
    const int n = int(segments.size());
    const int extent = vertical ? b.bottom - b.top : b.right - b.left;
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing spreads the remainder and makes each segment end where the
        // next begins. A bar from 10 to 110 with three segments gets the edges 10, 43, 76 and 110;
        // dividing first would end the last one at 109.
        const int16_t from = int16_t((vertical ? b.top : b.left) + extent * i / n);
        const int16_t to = int16_t((vertical ? b.top : b.left) + extent * (i + 1) / n);
        store.SetBounds(segments[size_t(i)],
            vertical ? Vireo::XRect { from, b.left, to, b.right } : Vireo::XRect { b.top, from, b.bottom, to });
    }
}

namespace {

// Whether the field object shows a container field of the file.
bool ShowsContainerField(Vireo::TNFileUser* file, const Vireo::FieldLayoutObject& field)
{
    Vireo::DBFieldSpec spec;
    if (!file || !LAY_FieldSpecOf(*file, field, spec))
        return false;
    Vireo::DBSchema& schema = file->GetSchema();
    Vireo::DBFieldDefinition definition;
    const uint64_t table = schema.GetAliasTable(spec.alias);
    // GetFieldDefinition returns an error, so false means the definition was found. An alias
    // without a table counts as not being a container field.
    return table && !schema.GetFieldDefinition(table, spec.field, definition)
        && definition.dataType == Vireo::DBDataType::kContainer;
}

}

// Gives a field or text the theme style for the place it sits in, and returns whether the object
// was changed. The container must be settled before the call, as it decides which rule applies.
// The unnamed flag has no effect.
bool LAY_ApplyContainmentStyle(Vireo::TNLayout& layout, LO& object, bool keepLocalStyle, bool, Vireo::TNFileUser* file)
{
    namespace C = Vireo::ContainmentStyle;
    // Every layout has a theme; one that lacks a style keeps the object's.
    const Vireo::TNTheme& theme = layout.GetTheme();
    const Vireo::LayoutPartList& parts = layout.GetPartList();
    // The rounded global top alone picks the part, so an object that reaches into the next part
    // still counts for the one it starts in.
    const int part = parts.PartAt(int(std::lround(object.GetGlobalBounds().top)));
    if (part < 0)
        return false;
    const uint8_t kind = object.GetKind();
    // Walks outward to the nearest panel, popover or portal. Other containers on the way don't
    // decide the style, so a field inside one of them is treated by what lies further out.
    const LO* owner = object.GetContainerObject();
    while (owner && owner->GetKind() != LO::kTabPanel && owner->GetKind() != LO::kSlidePanel
        && owner->GetKind() != LO::kPopover && owner->GetKind() != LO::kPortal)
        owner = owner->GetContainerObject();
    std::string name;
    if (owner) {
        // Within a container only fields whose nearest such owner is a portal get a style. Texts,
        // and objects in panels or popovers, stay as they are.
        if (kind != LO::kField || owner->GetKind() != LO::kPortal)
            return false;
        const auto& field = static_cast<const Vireo::FieldLayoutObject&>(object);
        // Tested before the edit box style, so a container field gets the container style even
        // though its control type may be an edit box.
        if (ShowsContainerField(file, field))
            name = C::GetStyleNameString(C::kPortalContainer);
        else if (field.GetControlStyleType() == S::kFieldEditBox)
            name = C::GetStyleNameString(C::kPortalEditBox);
        // A portal field of some other control type has no style here, so a name it carries from
        // elsewhere is cleared. If there is none to clear, nothing is marked as changed.
        if (name.empty()) {
            if (object.GetStyle().styleName.empty())
                return false;
            object.GetStyle().styleName.clear();
            layout.GetObjectStore().MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
            return true;
        }
    } else {
        if (kind != LO::kField && kind != LO::kText)
            return false;
        name = C::GetTextObjectStyleNameForPart(theme, parts.GetPart(size_t(part)).GetType(), kind == LO::kField);
        if (name.empty())
            return false;
        // Fields are checked by their control type, since one object kind covers several controls
        // with separate styles; a text is checked by its kind.
        const uint8_t type = kind == LO::kField ? static_cast<const Vireo::FieldLayoutObject&>(object).GetControlStyleType() : kind;
        // When the style named for the part can't be applied, sub-summary parts still have a
        // general leading or trailing summary style to try. Other parts have no second choice and
        // the object keeps its style.
        if (!C::CanApplyStyle(layout, name, type)) {
            const uint8_t partType = parts.GetPart(size_t(part)).GetType();
            if (partType == Vireo::LayoutPart::kLeadingSubSummary)
                name = C::GetStyleNameString(C::kLeadingSummary);
            else if (partType == Vireo::LayoutPart::kTrailingSubSummary)
                name = C::GetStyleNameString(C::kTrailingSummary);
            else
                return false;
            if (!C::CanApplyStyle(layout, name, type))
                return false;
        }
    }
    // Local formatting is dropped only now that a usable style is known, so the early returns
    // above leave it in place.
    if (!keepLocalStyle)
        object.GetStyle().local = {};
    object.GetStyle().styleName = name;
    layout.GetObjectStore().MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    return true;
}

// Takes ownership of the object whether or not the call succeeds. The given rectangle replaces the
// bounds set earlier by LAY_InitObject.
LO::Key LAY_AddNewObjectToHierachy(TNDocWindow& window, std::unique_ptr<LO> object, const Vireo::CoordRect& rect)
{
    const auto& layout = window.GetLayout();
    if (!layout || !object)
        return LO::kNoObjectKey;
    object->SetBounds(ToXRect(rect));
    LO::Key key = LO::kNoObjectKey;
    if (layout->GetObjectStore().AddObject(std::move(object), LO::kNoObjectKey, &key))
        return LO::kNoObjectKey;
    // It joins the portal, panel or popover it lies in and takes the style
    // of where it sits.
    SelectOnly(window, key);
    // The object now belongs to the store, so it is fetched by key. This has to wait until
    // reparenting is done, because the style depends on the container the object ended up in.
    if (LO* added = layout->GetObjectStore().GetObject(key))
        LAY_ApplyContainmentStyle(*layout, *added, false, false, &window.GetFileUser());
    return key;
}

// Fits the rectangle into the layout around the anchor and then, if asked, moves it to the grid.
// On false the caller must not use the rectangle.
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
    // The grid position is taken whole or not at all. In a layout 500 high, an object 20 high that
    // the grid would put at 484 ends at 504, so it keeps the fitted position in both directions.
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
    // Every new line gets the horizontal flag; the vertical one is added for a falling line and
    // left out for a rising one.
    if (kind == LO::kLine)
        object->SetFlags(object->GetFlags() | LO::kLineFlippedHorizontally | (rising ? 0u : uint32_t(LO::kLineFlippedVertically)));
    if (kind == LO::kButton || kind == LO::kPopoverButton)
        static_cast<Vireo::ButtonLayoutObject&>(*object).SetIconSize(
            int32_t(std::lround(ThemeFontSize(window, kind))));
    // Replaces the edit box that LAY_InitObject set, so it must come after that call.
    if (kind == LO::kField)
        static_cast<Vireo::FieldLayoutObject&>(*object).SetDisplayType(
            LAY_DisplayTypeForToolMode(window, kCurrentFieldToolMode));
    // Other kinds, such as lines and shapes, keep their own extended attributes, and attrs is
    // dropped with the function.
    const bool takesFormats = kind == LO::kField || kind == LO::kText || (kind >= LO::kButton && kind <= LO::kPopover);
    if (takesFormats)
        object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    return object;
}

}

namespace {

// The new object of the kind added at rect, with what its kind brings: a
// popover button's popover, a button bar's segments. No key when it could
// not be added; its popover goes again then.
LO::Key AddNewObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, bool rising)
{
    std::unique_ptr<LO> object = MakeNewObject(window, kind, rect, rising);
    if (!object)
        return LO::kNoObjectKey;
    // The popover's key is noted now because the object is given away in the next step, and it is
    // needed for tidying up if that step fails.
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object.get());
    const LO::Key popover = button ? button->GetPopoverKey() : LO::kNoObjectKey;
    const LO::Key key = LAY_AddNewObjectToHierachy(window, std::move(object), rect);
    Vireo::LayoutObjectStore& store = window.GetLayout()->GetObjectStore();
    if (key == LO::kNoObjectKey) {
        if (popover != LO::kNoObjectKey)
            store.RemoveObject(popover);
        return key;
    }
    // The segments need the bar's key as their container, so they can be made only after the bar
    // was added.
    if (kind == LO::kSegmentedBar)
        LAY_InitSegmentedBarObject(window, *store.GetObject(key), {});
    return key;
}

}

// Inserts an object of default size at the last mouse press and goes straight on to its set-up.
// Lines are fitted into the layout like the rest but not moved to the grid.
bool LAY_InsertNewObject(TNDocWindow& window, uint8_t kind)
{
    if (!BeginNewObject(window))
        return false;
    Vireo::CoordRect rect = LAY_DefaultObjectSize(window, kind);
    if (!LAY_PlaceNewRect(window, rect, LastMouseDown(window), kind != LO::kLine))
        return false;
    SnapRect(rect);
    const LO::Key key = AddNewObject(window, kind, rect, false);
    return key != LO::kNoObjectKey && LAY_SpecifyNewObject(window, key, false);
}

// Adds an object with the rectangle the user drew, without fitting it or using the grid.
// LAY_SpecifyNewObject is not called here, so apart from the tab control's step the set-up is left
// to the caller.
LO::Key LAY_AddDrawnObject(TNDocWindow& window, uint8_t kind, const Vireo::CoordRect& rect, bool falling)
{
    // Kinds whose set-up step is not built here are not drawn.
    const bool drawn = kind == LO::kField || kind == LO::kLine || kind == LO::kRectangle
        || kind == LO::kRoundedRectangle || kind == LO::kOval || kind == LO::kButton || kind == LO::kPortal
        || kind == LO::kTabControl || kind == LO::kSlideControl || kind == LO::kPopoverButton || kind == LO::kSegmentedBar;
    // The kind is tested first, so one that can't be drawn neither opens the layout nor clears the
    // selection.
    if (!drawn || !BeginNewObject(window))
        return LO::kNoObjectKey;
    Vireo::CoordRect r = rect;
    SnapRect(r);
    const LO::Key key = AddNewObject(window, kind, r, !falling);
    // A slide control gets its panels once it has its final size.
    if (key != LO::kNoObjectKey && kind == LO::kTabControl)
        LAY_SpecifyTabControl(window, key);
    return key;
}

// Runs the dialogs and finishing steps of an object already in the store. Cancelling the set-up of
// a portal or tab control removes the object, and the result tells whether it still exists.
// Objects are therefore fetched by key again after each dialog.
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
        // The rows are laid out before the dialog opens, so portal setup starts from a portal that
        // has a row height and count.
        LAY_NormalizeNewPortal(window, *portal);
        if (!DoPortalSetup(window, portal, true))
            layout->GetObjectStore().RemoveObject(key);
    }
    if (kind == LO::kTabControl && !LAY_TabControlSetupDialog(window, key, true))
        layout->GetObjectStore().RemoveObject(key);
    if (kind == LO::kSlideControl)
        LAY_SpecifySlideControl(window, key);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // A drawn bar or popover button has its final size now.
    if (kind == LO::kSegmentedBar)
        LAY_LayOutBarSegments(store, key);
    const auto* button = kind == LO::kPopoverButton ? dynamic_cast<const Vireo::ButtonLayoutObject*>(store.GetObject(key)) : nullptr;
    if (button)
        PlacePopoverBelow(store, *button);
    // The field may have been given its data source in the dialog only now, and the style depends
    // on whether that is a container field, so it is worked out once more.
    if (LO* made = store.GetObject(key); made && (kind == LO::kField || kind == LO::kText))
        LAY_ApplyContainmentStyle(*layout, *made, false, false, &window.GetFileUser());
    LayoutCommands::FinishCommand(window);
    if (button && store.GetObject(button->GetPopoverKey()))
        LAY_SwitchPanelsAndPopoversAsNeededToShowObj(window, button->GetPopoverKey());
    // A new text object's text is typed in place; the command that made it
    // holds the undo step.
    if (kind == LO::kText)
        if (Vireo::Error e = LAY_EnterLayoutText(window, key, true, false))
            TNError::HandleError(TNError(e));
    return layout->GetObjectStore().GetObject(key) != nullptr;
}

// Gives a portal as many rows as fit its height. A row count above zero is respected and merely
// applied; LAY_InitObject sets zero to ask for the calculation.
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
    // A row is one field with the spacing above and below. With the defaults that is 14 + 2 * 2 =
    // 18, so a portal 120 high gets 6 rows. The theme's spacing and the selection manager's
    // minimum field height replace the defaults when present.
    const int16_t row = int16_t(std::lround(field + 2 * spacing));
    const Vireo::XRect& b = portal.GetBounds();
    // Both limits matter: the row height is at least 1 to keep the division valid, and a portal
    // lower than one row still gets one.
    portal.SetRawRowCount(int16_t(std::max(1, (b.bottom - b.top) / std::max<int16_t>(row, 1))));
    portal.ApplyRowHeight(row);
    if (const auto& layout = window.GetLayout())
        layout->GetObjectStore().SetBounds(portal.GetKey(), portal.GetBounds());
}

// Puts down a field with its top left corner at the pointer, for the time the mouse is still
// tracking. It is neither fitted nor moved to the grid, and no dialog opens;
// LAY_CompleteTrackedField does that with the returned key.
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

// Second half of LAY_AddTrackedField. Pass the same tool mode, as it goes on to Specify Field.
// False means that the field was gone before the call or was removed by the dialog.
bool LAY_CompleteTrackedField(TNDocWindow& window, Vireo::LayoutObject::Key key, uint8_t toolMode)
{
    const auto& layout = window.GetLayout();
    if (!layout || !layout->GetObjectStore().GetObject(key))
        return false;
    LAY_SpecifyField(window, key, true, toolMode, false);
    LayoutCommands::FinishCommand(window);
    return layout->GetObjectStore().GetObject(key) != nullptr;
}

// The field counterpart of LAY_InsertNewObject, needed because the tool mode comes from the caller
// and LAY_DefaultObjectSize has no size for fields. The height is the minimum field extent rounded
// up, or 16 without one.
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
    // Specify Field can remove the new field, so success is judged by whether its key is still in
    // the store.
    return layout && layout->GetObjectStore().GetObject(key);
}
