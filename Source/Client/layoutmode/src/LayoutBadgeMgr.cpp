/*
 * Works out which badges a layout view or object view shows, where they sit, which icon they use
 * and what their tooltips say. Init, run by the constructor, gathers the badges into a bit mask
 * and counts corner badges and slide arrows apart; the geometry and most tooltip methods later
 * read that state. Corner badges form a row that grows leftwards from the bottom right corner,
 * while arrows are placed by rotation and repetition. The mask is a record of the moment Init ran,
 * but the tooltips read the object afresh.
 */
#include "layoutmode/LayoutBadgeMgr.h"

#include "layoutmode/ConditionalFormattingUtils.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"

#include "Lattice/IImage.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStep.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/TNTextSymbolAlgorithm.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using LO = Vireo::LayoutObject;
using Vireo::CoordPoint;
using Vireo::CoordRect;
using Vireo::unistring;

constexpr int16_t kStrings = 129;
enum : int16_t {
    kInFile = 155, kNoAction = 562, kOpenQuote = 1018, kCloseQuote = 1019, kCFHeading = 1405,
    kObjectTriggersHeading = 1406, kLayoutTriggersHeading = 1407, kQuickFindGreyText = 1408,
    kQuickFindGreenText = 1409, kQuickFindYellowText = 1410, kTooltipHeading = 1411, kButtonHeading = 1412, kNoPrintText = 1413,
    kSlideLeftText = 1414, kSlideUpText = 1415, kPopoverText = 1416, kHideHeading = 1417, kPlaceholderHeading = 1418,
    kUnavailableFile = 1420
};

unistring Res(int16_t index) { return Vireo::DBResource::GetResourceString(kStrings, index); }
unistring WithParam(int16_t index, const unistring& param)
{
    return Vireo::DBResource::SetParamText(Res(index), param, 0);
}
void Append(unistring& text, const unistring& more) { text.str() += more.str(); }
void Append(unistring& text, const char16_t* more) { text.str() += more; }
unistring Number(size_t n) { return unistring::FromUTF8(std::to_string(n)); }

// The order of the ids here is the order of the tooltip lines, not their numeric order: 103 comes
// before 102, and 102 before 101.
constexpr uint16_t LayoutTriggerSet[] = { 103, 104, 105, 102, 101, 109, 111, 106, 107, 110, 112, 113 };
constexpr uint16_t LayoutObjectTriggerSet[] = { 1, 5, 3, 6, 4, 2, 7 };

// Turns a list of ids into a lookup from id to index, so that sorting can compare positions. For
// the object set, 1 maps to 0, 5 to 1 and 3 to 2.
template <size_t N>
std::map<uint16_t, size_t> PositionMap(const uint16_t (&set)[N])
{
    std::map<uint16_t, size_t> map;
    for (size_t i = 0; i < N; ++i)
        map[set[i]] = i;
    return map;
}

// An id missing from the map gets position 0 and so ties with the first listed id; the stable sort
// that uses this then keeps their incoming order.
size_t PositionIn(const std::map<uint16_t, size_t>& map, uint16_t id)
{
    auto it = map.find(id);
    return it == map.end() ? 0 : it->second;
}

bool LayoutScriptTriggerSort(uint16_t a, uint16_t b)
{
    // Built on the first call and kept, since a sort calls this comparison many times.
    static const std::map<uint16_t, size_t> layoutTriggerMap = PositionMap(LayoutTriggerSet);
    return PositionIn(layoutTriggerMap, a) < PositionIn(layoutTriggerMap, b);
}

bool LayoutObjectScriptTriggerSort(uint16_t a, uint16_t b)
{
    static const std::map<uint16_t, size_t> layoutObjectTriggerMap = PositionMap(LayoutObjectTriggerSet);
    return PositionIn(layoutObjectTriggerMap, a) < PositionIn(layoutObjectTriggerMap, b);
}

// A calculation that is one quoted text and nothing else.
bool IsTextConstant(const std::u16string& formula)
{
    const size_t first = formula.find_first_not_of(u" \t\r\n");
    const size_t last = formula.find_last_not_of(u" \t\r\n");
    // The test for last == first rejects a lone quote mark, which would otherwise count as both
    // the opening and the closing one.
    if (first == std::u16string::npos || last == first || formula[first] != u'"' || formula[last] != u'"')
        return false;
    for (size_t i = first + 1; i < last; ++i) {
        // A backslash takes the next character with it, so an escaped quote does not end the text.
        // "a\"b" passes, while "a" & "b" fails at the quote after a.
        if (formula[i] == u'\\')
            ++i;
        else if (formula[i] == u'"')
            return false;
    }
    return true;
}

// Takes the text by value and edits that copy, leaving the caller's formula alone. Tabs and line
// feeds stay.
std::u16string WithoutReturnsAndSpaces(std::u16string text)
{
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u' '; });
    return text;
}

// A quoted constant is kept as written because its spaces are part of the text: "First name" is
// unchanged, while the formula a + b is shortened to a+b.
unistring CalcText(const unistring& formula)
{
    return IsTextConstant(formula.str()) ? formula : unistring(WithoutReturnsAndSpaces(formula.str()));
}

unistring QuotedReference(Vireo::TNFileUser& file, const Vireo::ScriptTrigger& trigger)
{
    Vireo::DBCatalog references(file.GetFile(), Vireo::DBCatalogKeys::kFileReferences);
    // The lookup's result is ignored on purpose of display: an empty name still gives a text, made
    // of the two quote marks alone.
    unistring name;
    (void)references.GetMemberName(trigger.GetFileReferenceKey(), name);
    unistring text = Res(kOpenQuote);
    Append(text, name);
    Append(text, Res(kCloseQuote));
    return text;
}

// A group can behave as a button without being of the button kind, so both are tested.
bool ActsAsButton(const LO& object)
{
    if (object.GetKind() == LO::kButton)
        return true;
    const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(&object);
    return group && group->IsButton();
}

// Points into the object itself, so the result must not outlive the object. Null means the object
// is neither a button nor a group; a group that is no button still gives its name, so callers
// check for the badge first.
const unistring* ButtonScript(const LO& object)
{
    if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object))
        return &button->GetScriptName();
    if (const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(&object))
        return &group->GetScriptName();
    return nullptr;
}

// Text that contains merge fields or symbols counts as a field here, which changes where its slide
// arrows are placed.
bool IsFieldLike(const LO& object)
{
    if (object.GetKind() == LO::kField)
        return true;
    const auto* text = dynamic_cast<const Vireo::TextLayoutObject*>(&object);
    return text && Vireo::TNTextSymbolAlgorithm::ContainsMergeFieldsOrSymbols(text->GetText());
}

// The stored count may be negative, so its absolute value is used: -3 gives 3. Objects that are
// not fields count as 1.
int16_t RepetitionsShown(const LO& object)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    return field ? int16_t(std::abs(field->GetRepetitionCount())) : int16_t(1);
}

}

LayoutBadgeMgr::LayoutBadgeMgr(IView& view) : m_view(view) { Init(); }

LayoutObjectView* LayoutBadgeMgr::GetObjectView() const { return dynamic_cast<LayoutObjectView*>(&m_view); }

const LO* LayoutBadgeMgr::GetObject() const
{
    LayoutObjectView* view = GetObjectView();
    return view && view->GetBehavior() ? view->GetBehavior()->GetLayoutObject() : nullptr;
}

// Sets the bit and raises one of two counters. Arrows are kept out of the corner count because
// that count sets the width of the badge row and how far a grouped object's badges move aside.
void LayoutBadgeMgr::Add(uint16_t badge, bool shown, bool present)
{
    if (!shown || !present)
        return;
    m_badges |= badge;
    if (badge == kSlideUp || badge == kSlideLeft)
        ++m_arrowCount;
    else
        ++m_cornerCount;
}

// Clears the mask and both counters first, so running it again does not count a badge twice. A
// layout view can get just the script trigger badge; object views go through InitObjectBadges.
void LayoutBadgeMgr::Init()
{
    m_badges = 0;
    m_cornerCount = 0;
    m_arrowCount = 0;
    if (auto* layoutView = dynamic_cast<LayoutView*>(&m_view)) {
        m_window = layoutView->GetWindow();
        if (!m_window)
            return;
        const Vireo::TNLayout* layout = m_window->GetLayout().get();
        Add(kScriptTrigger, !m_window->HasFlag(kHideScriptTriggers),
            layout && !layout->GetScriptTriggers().IsEmpty());
        return;
    }
    if (LayoutObjectView* view = GetObjectView(); view && view->GetBehavior())
        InitObjectBadges(*view);
}

void LayoutBadgeMgr::InitObjectBadges(LayoutObjectView& view)
{
    // Must be set before the badges are added, since GetQuickFindBehavior reads the layout through
    // m_window.
    m_window = &view.GetBehavior()->GetWindow();
    const LO* object = GetObject();
    if (!object)
        return;
    const Vireo::TNWindowModel& w = *m_window;
    if (const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object)) {
        const int16_t shown = RepetitionsShown(*field);
        // Of a repeating field, the last shown repetition alone carries badges. With first
        // repetition 1 and 3 shown, that is repetition 1 + 3 - 1 = 3; the others leave here with
        // an empty mask.
        if (shown > 1 && view.GetRepetition() != field->GetFirstRepetition() + shown - 1)
            return;
        Add(kPlaceholder, !w.HasFlag(kHidePlaceholders), !field->GetPlaceholder().empty());
    }
    const uint8_t kind = object->GetKind();
    // The window flags have two senses: the kShow ones must be set for a badge to appear, the
    // kHide ones must be clear. Mixing them up reverses the default of a badge.
    Add(kTooltip, w.HasFlag(kShowTooltips), !object->GetTooltip().empty());
    Add(kScriptTrigger, !w.HasFlag(kHideScriptTriggers), !object->GetScriptTriggers().IsEmpty());
    Add(kQuickFind, !w.HasFlag(kHideQuickFind), GetQuickFindBehavior() != kQuickFindNone);
    Add(kConditionalFormatting, !w.HasFlag(kHideConditionalFormatting),
        !object->GetBaseExtendedAttrs().conditions.empty());
    Add(kProgrammaticAppearance, !w.HasFlag(kHideHideConditions), !object->GetHideCondition().empty());
    Add(kNoPrint, w.HasFlag(kShowNoPrint), object->HasFlag(LO::kNonPrinting) && kind != LO::kGroup);
    Add(kButton, w.HasFlag(kShowButtons), ActsAsButton(*object));
    Add(kPopover, w.HasFlag(kShowPopovers), kind == LO::kPopoverButton);
    Add(kSlideUp, w.HasFlag(kShowSliding), object->HasFlag(LO::kSlideUp) && kind != LO::kPopover);
    Add(kSlideLeft, w.HasFlag(kShowSliding), object->HasFlag(LO::kSlideLeft) && kind != LO::kPopover);
}

// Picks the quick find state, testing in order of precedence. An object that is not included gets
// no badge even on a layout where quick find is disabled; an included one turns grey there,
// whatever its kind.
int LayoutBadgeMgr::GetQuickFindBehavior() const
{
    LayoutObjectView* view = GetObjectView();
    if (!view)
        return kQuickFindNone;
    const LO* object = GetObject();
    // A view without an object still reports yellow, before anything is read from the object.
    if (!object)
        return kQuickFindYellow;
    if (!Vireo::IQuickFind::IsIncluded(*object))
        return kQuickFindNone;
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    const Vireo::TNLayout* layout = m_window ? m_window->GetLayout().get() : nullptr;
    if (layout && (layout->GetEffectiveLayoutFlags() & Vireo::TNLayout::kQuickFindDisabled))
        return kQuickFindGrey;
    // A field's own data is searched directly; merge fields only through their text.
    return field ? kQuickFindGreen : kQuickFindYellow;
}

// Large icons need a height of at least 14 and a width of at least 71. The casts drop fractions
// first, so a height of 13.9 counts as 13 and stays small.
bool LayoutBadgeMgr::UseLargeIcon(bool forceSmall) const
{
    if (forceSmall)
        return false;
    const CoordRect bounds = m_view.GetBounds();
    return int16_t(bounds.height) > 12 + 1 && int16_t(bounds.width) > 5 * 12 + 10;
}

Vireo::CoordRect LayoutBadgeMgr::GetCornerIconSize(bool forceSmall) const
{
    return UseLargeIcon(forceSmall) ? largeIconRect : smallIconRect;
}

// Expects one badge bit. If several are set, the first match in this order wins, and null means no
// icon. The names returned are string literals, so the caller has nothing to free.
const char* LayoutBadgeMgr::GetIconResName(uint16_t badges, bool forceSmall) const
{
    const bool large = UseLargeIcon(forceSmall);
    auto pick = [large](const char* small, const char* big) { return large ? big : small; };
    if (badges & kTooltip)
        return pick("LayoutBadge_Tooltip_7x7", "LayoutBadge_Tooltip_12x12");
    if (badges & kScriptTrigger)
        return pick("LayoutBadge_ScriptTrigger_7x7", "LayoutBadge_ScriptTrigger_12x12");
    if (badges & kQuickFind) {
        switch (GetQuickFindBehavior()) {
        case kQuickFindGrey: return pick("LayoutBadge_QuickFind_Grey_7x7", "LayoutBadge_QuickFind_Grey_12x12");
        case kQuickFindGreen: return pick("LayoutBadge_QuickFind_Green_7x7", "LayoutBadge_QuickFind_Green_12x12");
        case kQuickFindYellow:
            return pick("LayoutBadge_QuickFind_Yellow_7x7", "LayoutBadge_QuickFind_Yellow_12x12");
        default: return nullptr;
        }
    }
    if (badges & kConditionalFormatting)
        return pick("LayoutBadge_ConditionalFormatting_7x7", "LayoutBadge_ConditionalFormatting_12x12");
    if (badges & kProgrammaticAppearance)
        return pick("LayoutBadge_ProgrammaticObjectAppearance_7x7", "LayoutBadge_ProgrammaticObjectAppearance_12x12");
    if (badges & kNoPrint)
        return pick("LayoutBadge_NoPrint_7x7", "LayoutBadge_NoPrint_12x12");
    // Arrows come in one size, so neither the view's bounds nor forceSmall affects them.
    if (badges & kSlideLeft)
        return "LayoutBadge_SlideLeft_9x9";
    if (badges & kSlideRight)
        return "LayoutBadge_SlideRight_9x9";
    if (badges & kSlideUp)
        return "LayoutBadge_SlideUp_9x9";
    if (badges & kSlideDown)
        return "LayoutBadge_SlideDown_9x9";
    if (badges & kButton)
        return pick("LayoutBadge_Button_7x7", "LayoutBadge_Button_12x12");
    if (badges & kPopover)
        return pick("LayoutBadge_Popover_7x7", "LayoutBadge_Popover_12x12");
    if (badges & kPlaceholder)
        return pick("LayoutBadge_Placeholder_7x7", "LayoutBadge_Placeholder_12x12");
    return nullptr;
}

IImage* LayoutBadgeMgr::GetImage(const std::string& name)
{
    // One cache serves all managers and owns the images, so callers must not delete what they get.
    // A null image is stored too, which means a name that failed once is not tried again.
    static std::map<std::string, std::unique_ptr<IImage>> sImageCache;
    auto it = sImageCache.find(name);
    if (it == sImageCache.end())
        it = sImageCache.emplace(name, DSCreateResourceImageFromName(name.c_str())).first;
    return it->second.get();
}

// Geometry

Vireo::CoordPoint LayoutBadgeMgr::GetLayoutBadgeCorner(const IView& view)
{
    if (const auto* object = dynamic_cast<const LayoutObjectView*>(&view))
        return object->GetLayoutBadgeCorner();
    // Views that are not layout objects have no corner of their own to offer, so a point 2 units
    // in from the bottom right is used.
    const CoordRect bounds = view.GetBounds();
    return { bounds.Right() - 2, bounds.Bottom() - 2 };
}

Vireo::CoordRect LayoutBadgeMgr::GetBadgeRect(const IView& view) const
{
    CoordPoint corner = GetLayoutBadgeCorner(view);
    // The result is in the coordinates of m_view, so the corner of another view, such as a tab's
    // label, has to be converted first.
    if (&view != &m_view)
        corner = view.ConvertPointToView(corner, &m_view);
    // A panel label gets the small icon whatever the size of m_view.
    const double s = UseLargeIcon(dynamic_cast<const PanelLabelView*>(&view) != nullptr) ? 12 : 7;
    // The right and bottom edges land at corner + 10 for both sizes. With a corner at (100, 50), a
    // size of 12 starts at (98, 48) and a size of 7 at (103, 53); both end at (110, 60).
    return { corner.x - s + 10, corner.y - s + 10, s, s };
}

// Gives the place of the object's first corner badge, moved left when a surrounding group draws
// its badges at the same corner.
Vireo::CoordRect LayoutBadgeMgr::GetRectForGroupLayoutObject() const
{
    CoordRect rect = GetBadgeRect(m_view);
    const LO* object = GetObject();
    if (!object || !object->GetOwningGroup())
        return rect;
    auto* group = dynamic_cast<GroupLayoutObjectView*>(
        m_view.GetAncestorView([](IView* v) { return dynamic_cast<GroupLayoutObjectView*>(v) != nullptr; }));
    if (!group)
        return rect;
    // Both corners are compared in the group's coordinates; without the conversion, equal numbers
    // would not mean the same point.
    const CoordPoint own = m_view.ConvertPointToView(GetLayoutBadgeCorner(m_view), group);
    if (own != GetLayoutBadgeCorner(*group))
        return rect;
    // Corners that meet: the object's badges go left of the group's, and
    // of those of the groups around it that share the corner.
    const double step = (UseLargeIcon(false) ? 12 : 7) + 2;
    // With 2 group badges and small icons the step is 9, so the object's row starts 18 further
    // left.
    rect.left -= group->GetCornerBadgeCount() * step;
    return rect;
}

bool LayoutBadgeMgr::IsTabPanel() const { return dynamic_cast<TabPanelLayoutObjectView*>(&m_view) != nullptr; }

// An empty rectangle is returned when the view is no tab panel or the panel has no label view.
Vireo::CoordRect LayoutBadgeMgr::GetLabelBadgeRect() const
{
    const auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(&m_view);
    PanelLabelView* label = panel ? panel->GetLabelView() : nullptr;
    return label ? GetBadgeRect(*label) : CoordRect {};
}

// Walks the badges in their fixed order and stops at the one asked for. With small icons and quick
// find, tooltip and button present, the button lies two steps, or 18, left of the first place. The
// order of the lists below is therefore the order on screen.
Vireo::CoordRect LayoutBadgeMgr::GetRectForBadge(uint16_t badge) const
{
    CoordRect at = GetRectForGroupLayoutObject();
    const double step = (UseLargeIcon(false) ? 12 : 7) + 2;
    const bool tab = IsTabPanel();
    // Each present badge before the one asked for moves it a step left.
    auto place = [this, badge](CoordRect& rect, double by, uint16_t b, CoordRect& out) {
        // An absent badge takes no room, so the row has no gaps.
        if (!Has(b))
            return false;
        if (b == badge) {
            out = rect;
            return true;
        }
        rect.left -= by;
        return false;
    };
    CoordRect out;
    if (place(at, step, kQuickFind, out))
        return out;
    // On a tab panel these three badges sit on the label and start a row of their own. Elsewhere
    // the copy continues from where quick find left the row.
    CoordRect label = tab ? GetLabelBadgeRect() : at;
    const double labelStep = tab ? (UseLargeIcon(true) ? 12 : 7) + 2 : step;
    for (uint16_t b : { kConditionalFormatting, kProgrammaticAppearance, kTooltip })
        if (place(label, labelStep, b, out))
            return out;
    // Without a tab there is a single row, so the steps taken in the copy must carry over to the
    // remaining badges.
    if (!tab)
        at = label;
    for (uint16_t b : { kPlaceholder, kScriptTrigger, kNoPrint, kButton, kPopover })
        if (place(at, step, b, out))
            return out;
    // Reached for badges that are not present and for the slide arrows, which GetRectForOtherBadge
    // places.
    return {};
}

Vireo::CoordRect LayoutBadgeMgr::GetRectForAllCornerBadges() const
{
    if (m_cornerCount == 0)
        return {};
    const bool tab = IsTabPanel();
    CoordRect rect = tab ? GetLabelBadgeRect() : GetRectForGroupLayoutObject();
    const double step = tab ? 9 : (UseLargeIcon(false) ? 12 : 7) + 2;
    // The first badge is already in the rectangle, hence the minus one. Three small badges grow it
    // by 18, from 7 to 25 wide, with the right edge staying put.
    const double grow = step * (m_cornerCount - 1);
    rect.left -= grow;
    rect.width += grow;
    return rect;
}

Vireo::CoordRect LayoutBadgeMgr::GetRectForOtherBadge(uint16_t badge, uint16_t& shown) const
{
    // Set before the early return, so the caller gets a defined value even with an empty
    // rectangle.
    shown = badge;
    LayoutObjectView* view = GetObjectView();
    const LO* object = GetObject();
    // Arrows are placed in design behavior alone, and the caller passes the unrotated direction,
    // left or up.
    if (!view || !object || !view->GetBehavior()->IsDesignBehavior() || (badge != kSlideLeft && badge != kSlideUp))
        return {};
    const LayoutObjectBehavior& behavior = *view->GetBehavior();
    const CoordRect b = view->GetBounds();
    const double x0 = b.left, y0 = b.top, w = b.width, h = b.height;
    int degrees = object->GetRotation() / 10;
    // Angles other than 0, 90 and 180 share the 270 case: a stored rotation of 450 gives 45 and is
    // then treated as 270.
    if (degrees != 0 && degrees != 90 && degrees != 180)
        degrees = 270;
    const bool fieldLike = IsFieldLike(*object);
    const double n = RepetitionsShown(*object);
    const bool rep = behavior.IsRepetition();
    const bool repH = rep && behavior.IsHorizontalRepetition();
    const bool repV = rep && !behavior.IsHorizontalRepetition();
    // Middle of a single object along each side, plus 5.5: a width of 100 gives 55.5.
    const double cx = w / 2 + 5.5, cy = h / 2 + 5.5;
    // Middle of the whole run of repetitions, seen from the last one, so it can be negative. With
    // w = 100 and n = 3, cxr is 105.5 - 150 = -44.5; with n = 1 it equals cx.
    const double cxr = w + 5.5 - n * w / 2, cyr = h + 5.5 - n * h / 2;
    // The same middle, reckoned with one extra unit per repetition: for w = 100 and n = 3, cx1 is
    // 55.5 - 101 = -45.5.
    const double cx1 = cx - (n - 1) * (w + 1) / 2, cy1 = cy - (n - 1) * (h + 1) / 2;
    // Reaches back to the first repetition at the far end of the run: w = 100 and n = 3 give 10 -
    // 200 = -190.
    const double sx = 10 - (n - 1) * w, sy = 10 - (n - 1) * h;
    double x = 0, y = 0;
    // The arrow turns with the object. Sliding left is drawn as up at 90, right at 180 and down at
    // 270, and shown tells the caller which icon that is.
    if (badge == kSlideLeft) {
        switch (degrees) {
        case 0:
            shown = kSlideLeft;
            x = fieldLike ? x0 + w : 0;
            y = repV ? cyr : cy;
            break;
        case 180:
            shown = kSlideRight;
            x = fieldLike ? (repH ? sx : 9) : w + 10;
            y = repV ? cyr : cy;
            break;
        case 90:
            shown = kSlideUp;
            x = fieldLike && repH ? cxr : cx;
            y = fieldLike ? h + 1 : 0;
            break;
        default:
            shown = kSlideDown;
            x = fieldLike && repH ? cxr : cx;
            y = fieldLike ? (repV ? sy : 9) : h + 10.5;
            break;
        }
    } else {
        // Sliding up turns the same way: right at 90, down at 180, left at 270. These cases use
        // cx1 and cy1 for the middle of a run.
        switch (degrees) {
        case 0:
            shown = kSlideUp;
            x = repH ? cx1 : cx;
            y = fieldLike ? y0 + h : 0;
            break;
        case 180:
            shown = kSlideDown;
            x = repH ? cx1 : cx;
            y = fieldLike ? (repV ? sy : 9) : h + 10;
            break;
        case 90:
            shown = kSlideRight;
            x = fieldLike ? (repH ? sx : 10) : w + 10;
            y = repV ? cy1 : cy;
            break;
        default:
            shown = kSlideLeft;
            x = fieldLike ? x0 + w : 0;
            y = repV ? cy1 : cy;
            break;
        }
    }
    return { x, y, kArrowSize, kArrowSize };
}

// Tooltips

Vireo::unistring LayoutBadgeMgr::GetTooltipTooltip() const
{
    const LO* object = GetObject();
    if (!Has(kTooltip) || !object)
        return {};
    unistring text = Res(kTooltipHeading);
    Append(text, u"\n");
    Append(text, CalcText(object->GetTooltip()));
    return text;
}

Vireo::unistring LayoutBadgeMgr::GetQuickFindTooltip() const
{
    if (!Has(kQuickFind))
        return {};
    // Uses the same state as GetIconResName, so the text matches the color of the icon.
    switch (GetQuickFindBehavior()) {
    case kQuickFindGrey: return Res(kQuickFindGreyText);
    case kQuickFindGreen: return Res(kQuickFindGreenText);
    case kQuickFindYellow: return Res(kQuickFindYellowText);
    default: return {};
    }
}

// Does not test whether the badge is present, unlike the tooltips built from an object. It expects
// kSlideLeft or kSlideUp as stored in the mask; the rotated directions right and down give an
// empty text.
Vireo::unistring LayoutBadgeMgr::GetPlainTooltip(uint16_t badge)
{
    switch (badge) {
    case kNoPrint: return Res(kNoPrintText);
    case kPopover: return Res(kPopoverText);
    case kSlideLeft: return Res(kSlideLeftText);
    case kSlideUp: return Res(kSlideUpText);
    default: return {};
    }
}

Vireo::unistring LayoutBadgeMgr::GetConditionalFormattingTooltip() const
{
    const LO* object = GetObject();
    if (!Has(kConditionalFormatting) || !object)
        return {};
    unistring list;
    size_t number = 0;
    const std::vector<Vireo::CFCondition> rules = Vireo::GetCFConditions(object->GetBaseExtendedAttrs());
    const Vireo::DBLocale locale = m_window ? m_window->GetFileUser().GetLocale() : Vireo::DBLocale {};
    for (size_t i = 0; i < rules.size(); ++i) {
        // Disabled rules are skipped without using up a number, so with the second of three
        // disabled the list reads 1) and 2). The index i still has to be the position in the full
        // list, because GetItemText looks the rule up there.
        if (!(rules[i].flags & Vireo::CFCondition::kEnabled))
            continue;
        Append(list, u"\n");
        Append(list, Number(++number));
        Append(list, u") ");
        Append(list, ConditionalFormattingUtils::GetItemText(locale, rules, i, ConditionalFormattingUtils::kConditionColumn));
    }
    // The heading holds the number of enabled rules, which is known only after the loop; that is
    // why the list is built separately and appended.
    unistring text = WithParam(kCFHeading, Number(number));
    Append(text, list);
    return text;
}

// Describes what the button does, with a step of its own taking precedence over a script name.
// Without access to the layout the heading stands alone, except that a button with neither still
// says it has no action.
Vireo::unistring LayoutBadgeMgr::GetButtonTooltip() const
{
    const LO* object = GetObject();
    if (!Has(kButton) || !object)
        return {};
    unistring text = Res(kButtonHeading);
    Append(text, u"\n");
    const Vireo::TNLayout* shown = m_window ? m_window->GetLayout().get() : nullptr;
    // A step of its own is shown as the line a script would show.
    if (object->HasButtonStep()) {
        if (shown && shown->GetLayoutAccess() > Vireo::TNLayout::kNoAccess)
            Append(text, Vireo::ScriptStep::GetDisplayString(*object->GetButtonStep(), true));
        return text;
    }
    const unistring* script = ButtonScript(*object);
    if (!script || script->empty()) {
        Append(text, Res(kNoAction));
        return text;
    }
    const Vireo::TNLayout* layout = m_window ? m_window->GetLayout().get() : nullptr;
    if (layout && layout->GetLayoutAccess() > Vireo::TNLayout::kNoAccess) {
        // Imitates the line of a script: the step's name, then the script name quoted in brackets,
        // as in [ "Print" ].
        Append(text, Vireo::ScriptStep::GetName(Vireo::ScriptRuntimeBase::kStepPerformScript, 1));
        Append(text, u" [ \"");
        Append(text, *script);
        Append(text, u"\" ]");
    }
    return text;
}

void LayoutBadgeMgr::ProcessScriptTriggerText(Vireo::TNFileUser& file, const Vireo::ScriptTrigger& trigger,
    unistring& text)
{
    Append(text, Vireo::ScriptTrigger::GetEventNameStr(trigger.GetID()));
    Append(text, u" : ");
    // Tested before the script number is looked up, because that number belongs to the other file
    // and could match an unrelated script in this one.
    if (!trigger.GetFileReferenceKey().IsNull()) {
        // The files a file references are not opened for their scripts.
        Append(text, WithParam(kUnavailableFile, QuotedReference(file, trigger)));
        return;
    }
    // If the script is not found, the line ends after the event name and the colon.
    if (auto script = file.GetScriptCatalog().GetScript(trigger.GetScriptNumber()))
        Append(text, script->GetName());
}

// Serves both kinds of trigger: a layout given selects its triggers, and null selects those of the
// view's object. The badge bit and the window are needed in both cases.
Vireo::unistring LayoutBadgeMgr::ScriptTriggerTooltip(const Vireo::TNLayout* layout) const
{
    const LO* object = layout ? nullptr : GetObject();
    if (!Has(kScriptTrigger) || !m_window || (!layout && !object))
        return {};
    std::vector<uint16_t> ids;
    if (layout)
        layout->GetScriptTriggerIDs(ids);
    else
        object->GetScriptTriggerIDs(ids);
    // The two kinds use different id sets, so each has its own comparison.
    std::stable_sort(ids.begin(), ids.end(), layout ? &LayoutScriptTriggerSort : &LayoutObjectScriptTriggerSort);
    unistring text = WithParam(layout ? kLayoutTriggersHeading : kObjectTriggersHeading, Number(ids.size()));
    Append(text, u"\n");
    size_t number = 0;
    for (uint16_t id : ids) {
        const Vireo::ScriptTrigger* trigger = layout ? layout->GetScriptTrigger(id) : object->GetScriptTrigger(id);
        if (!trigger)
            continue;
        // The line break goes before an entry and not after it, so the text does not end in an
        // empty line.
        if (number)
            Append(text, u"\n");
        Append(text, Number(++number));
        Append(text, u") ");
        ProcessScriptTriggerText(m_window->GetFileUser(), *trigger, text);
    }
    return text;
}

Vireo::unistring LayoutBadgeMgr::GetLayoutScriptTriggerTooltip() const
{
    const Vireo::TNLayout* layout = m_window ? m_window->GetLayout().get() : nullptr;
    // The layout must be tested here, since passing null would make ScriptTriggerTooltip look for
    // an object instead.
    return dynamic_cast<LayoutView*>(&m_view) && layout ? ScriptTriggerTooltip(layout) : unistring();
}

Vireo::unistring LayoutBadgeMgr::GetObjectScriptTriggerTooltip() const
{
    return GetObjectView() ? ScriptTriggerTooltip(nullptr) : unistring();
}

Vireo::unistring LayoutBadgeMgr::GetHideConditionTooltip() const
{
    const LO* object = GetObject();
    if (!Has(kProgrammaticAppearance) || !object)
        return {};
    unistring text = Res(kHideHeading);
    Append(text, u"\n");
    // Shortened without the test for a quoted constant that CalcText makes, so spaces are dropped
    // here in either case.
    Append(text, WithoutReturnsAndSpaces(object->GetHideCondition().str()));
    return text;
}

Vireo::unistring LayoutBadgeMgr::GetPlaceholderTextTooltip() const
{
    // The cast gives null both for a missing object and for one that is not a field, so the single
    // test below covers the two.
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetObject());
    if (!Has(kPlaceholder) || !field)
        return {};
    unistring text = Res(kPlaceholderHeading);
    Append(text, u"\n");
    Append(text, CalcText(field->GetPlaceholder()));
    return text;
}
