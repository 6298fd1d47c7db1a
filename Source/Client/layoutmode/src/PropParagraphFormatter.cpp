/*
 * Turns a paragraph property (alignment, indents, spacings, tab stops, direction) into a change on
 * layout objects. ApplyFormatImpl starts with a style whose mask is empty,
 * ApplyFormatImplOnParaStyle writes the values and sets a mask bit for each one touched, and
 * LMU_ParagraphFormatCommand carries the result to the object. Lengths convert through the
 * window's ruler units, and spacing units can be looked up in the window's selection property
 * group, so a null window leaves numbers unconverted. The remaining functions supply input limits
 * and tab steps per unit.
 */
#include "layoutmode/PropParagraphFormatter.h"

#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/Prop.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropTextFormatter.h"
#include "layoutmode/PropTypes.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionPropMgr.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <iterator>

namespace {

using P = Vireo::ParagraphStyle;

constexpr int16_t kPoints = 2;

// The ruler units a paragraph space unit converts through.
int16_t RulerUnitsOf(P::SpaceUnits units)
{
    switch (units) {
    case P::kCentimeters: return 1;
    case P::kInches: return 0;
    default: return kPoints;
    }
}

// Null when there is no window, so callers must test the result before reading it.
const Prop* GroupProp(const TNDocWindow* window, const char* key)
{
    return window ? window->GetSelectionPropMgr().GetPropGroup().GetProp(key) : nullptr;
}

// Maps an untyped property value to a unit. The range test relies on kLines and kInches being the
// ends of the enumeration; a value outside them falls back to points.
P::SpaceUnits SpaceUnits(int32_t value)
{
    return value >= P::kLines && value <= P::kInches ? P::SpaceUnits(value) : P::kPoints;
}

// Indents are typed in the window's ruler units but stored in the style as pixels. With no window
// the value is taken as it stands.
double Indent(const Prop& prop, const TNDocWindow* window)
{
    const double value = prop.GetValueFloat();
    return window ? UnitsToPixels(*window, value, window->GetRulerUnits(), false) : value;
}

}

const PropParagraphFormatter& PropParagraphFormatter::GetFormatter()
{
    // Created on first use and never deleted, so it stays valid for code that runs during program
    // exit.
    static const PropParagraphFormatter* formatter = new PropParagraphFormatter;
    return *formatter;
}

// Refuses spacing and indent properties on a concealed field; every other combination is left to
// the base class.
bool PropParagraphFormatter::CanApplyFormat(const Prop& prop, const Vireo::LayoutObject& object) const
{
    static constexpr PropBase::Key kSpacingAndIndents[] = { PropBase::kPgfLeadingSpace, PropBase::kPgfBeforeSpace,
        PropBase::kPgfAfterSpace, PropBase::kPgfLeadingUnits, PropBase::kPgfLeadingUnitsString, PropBase::kPgfIndentFirst,
        PropBase::kPgfIndentLeft, PropBase::kPgfIndentRight };
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    if (field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed
        && std::any_of(std::begin(kSpacingAndIndents), std::end(kSpacingAndIndents),
            [&prop](PropBase::Key key) { return prop.GetName() == key; }))
        return false;
    return PropFormatter::CanApplyFormat(prop, object);
}

bool PropParagraphFormatter::ApplyFormatImpl(const Prop& prop, Vireo::LayoutObject& object, const TNDocWindow* window) const
{
    using LO = Vireo::LayoutObject;
    bool segments = false;
    ApplyUnselectedSegment(prop, object, window, false, segments);
    auto* text = dynamic_cast<Vireo::TextLayoutObject*>(&object);
    if (!text) {
        // The text of other objects keeps only its alignment, one for each state.
        if (prop.GetName() != PropBase::kPgfAlignment || !PropTextFormatter::ShowsText(object))
            return segments;
        P change;
        change.mask = 0;
        // Alignment is the one property that gets this far, and a container field refuses it, so
        // such a field ends here with the result of the segment step.
        if (!ApplyFormatImplOnParaStyle(prop, change, window, IsContainerField(object, window)))
            return segments;
        const bool panel = object.GetKind() == LO::kTabPanel;
        if (panel)
            mNeedsLayoutViewUpdate = true;
        // A tab panel takes the alignment on its normal state whichever state is showing; other
        // objects take it on the shown state.
        const Vireo::TNStyle::State state = panel ? Vireo::TNStyle::kNormal : ShownState(object, window);
        LMU_ParagraphFormatCommand::SetAlignment(object, state, change.justification);
        return true;
    }
    P now;
    now.Merge(text->GetParagraphStyle());
    // The change starts from the current values because a unit switch has to convert them.
    // Clearing the mask then leaves set only the bits of what this property alters.
    P change = now;
    change.mask = 0;
    if (!ApplyFormatImplOnParaStyle(prop, change, window))
        return false;
    if (change.mask & (P::kMaskLeft | P::kMaskFirstLine | P::kMaskRight)) {
        P after = now;
        after.Merge(change);
        // The margins are validated on a copy. If validation had to adjust anything, the whole
        // change is refused instead of being applied with altered indents.
        P checked = after;
        const Vireo::XRect& b = text->GetBounds();
        // At these two rotations the height of the bounds is the room the margins must fit in.
        const bool upright = text->GetRotation() == 900 || text->GetRotation() == 2700;
        RULER_ValidateParagraphMargins(checked, upright ? b.Height() : b.Width());
        if (!(checked == after))
            return false;
    }
    return LMU_ParagraphFormatCommand::ApplyToTextObject(object, change);
}

// Returns false before writing anything, so a refused property leaves both the style and its mask
// as they were.
bool PropParagraphFormatter::ApplyFormatImplOnParaStyle(const Prop& prop, P& style, const TNDocWindow* window,
    bool isContainerField) const
{
    const std::string& name = prop.GetName();
    if (isContainerField
        && (name == PropBase::kPgfAlignment || name == PropBase::kPgfTabStops || name == PropBase::kPgfDirection))
        return false;
    if (name == PropBase::kPgfAlignment) {
        const int32_t j = prop.GetValueInt();
        if (j < P::kLeft || j > P::kFull)
            return false;
        style.justification = P::Justification(j);
        style.mask |= P::kMaskAlignment;
    } else if (name == PropBase::kPgfIndentFirst) {
        style.firstIndent = Indent(prop, window);
        style.mask |= P::kMaskFirstLine;
    } else if (name == PropBase::kPgfIndentLeft) {
        style.leftMargin = Indent(prop, window);
        style.mask |= P::kMaskLeft;
    } else if (name == PropBase::kPgfIndentRight) {
        style.rightMargin = Indent(prop, window);
        style.mask |= P::kMaskRight;
    } else if (name == PropBase::kPgfLeadingSpace) {
        style.lineSpacing = prop.GetValueFloat();
        // The number is read in the unit the selection's property group holds; if there is none,
        // the paragraph's current unit stays.
        if (const Prop* units = GroupProp(window, PropBase::kPgfLeadingUnits))
            style.lineSpacingUnits = SpaceUnits(units->GetValueInt());
        style.mask |= P::kMaskLineSpacing;
    } else if (name == PropBase::kPgfLeadingUnits) {
        // One unit governs all three spacings; each paragraph keeps its own
        // spacings, converted from the units they were in.
        const P::SpaceUnits to = SpaceUnits(prop.GetValueInt());
        const auto convert = [&](double value, P::SpaceUnits from) {
            return window ? ConvertValue(*window, value, from, to) : value;
        };
        // All three conversions must run before the units are overwritten below, since each reads
        // its own old unit.
        style.lineSpacing = convert(style.lineSpacing, style.lineSpacingUnits);
        style.spaceBefore = convert(style.spaceBefore, style.spaceBeforeUnits);
        style.spaceAfter = convert(style.spaceAfter, style.spaceAfterUnits);
        style.lineSpacingUnits = style.spaceBeforeUnits = style.spaceAfterUnits = to;
        style.mask |= P::kMaskLineSpacing | P::kMaskSpaceBefore | P::kMaskSpaceAfter;
    } else if (name == PropBase::kPgfBeforeSpace) {
        style.spaceBefore = prop.GetValueFloat();
        // The new value takes the line spacing's unit, keeping to the rule that one unit governs
        // the spacings.
        style.spaceBeforeUnits = style.lineSpacingUnits;
        style.mask |= P::kMaskSpaceBefore;
    } else if (name == PropBase::kPgfAfterSpace) {
        style.spaceAfter = prop.GetValueFloat();
        style.spaceAfterUnits = style.lineSpacingUnits;
        style.mask |= P::kMaskSpaceAfter;
    } else if (name == PropBase::kPgfTabStops) {
        const auto* tabs = dynamic_cast<const PropTabInfo*>(&prop);
        style.tabs = tabs ? tabs->GetUnconvertedValueTabInfo() : prop.GetValueTabInfo();
        style.mask |= P::kMaskTabs;
    } else if (name == PropBase::kPgfDirection) {
        const int32_t d = prop.GetValueInt();
        if (d != P::kLeftToRight && d != P::kRightToLeft)
            return false;
        style.direction = P::Direction(d);
        style.mask |= P::kMaskDirection;
    } else {
        return false;
    }
    return true;
}

double PropParagraphFormatter::ConvertValue(const TNDocWindow& window, double length, P::SpaceUnits from, P::SpaceUnits to)
{
    if (from == to)
        return length;
    // A line counts as 16 points: 1.5 lines becomes 24, which then converts just as a 24-point
    // length would. Going to lines, the factor 0.0625 is 1/16, the reverse step.
    if (from == P::kLines)
        length = double(float(length) * 16.0f);
    double pixels = UnitsToPixels(window, length, RulerUnitsOf(from), false);
    if (from != P::kLines && to == P::kLines)
        pixels *= 0.0625;
    return PixelsToUnits(window, pixels, RulerUnitsOf(to), false);
}

void PropParagraphFormatter::SetValidation(Prop& prop, const TNDocWindow& window)
{
    const int16_t units = window.GetRulerUnits();
    prop.SetMinValue(0);
    // The limits follow the ruler unit: at 72 points to the inch, 32000 points is about 444
    // inches.
    prop.SetMaxValue(units == 1 ? 1124 : units == 2 ? 32000 : 444);
    if (prop.GetName() != PropBase::kPgfIndentFirst)
        return;
    const Prop* left = GroupProp(&window, PropBase::kPgfIndentLeft);
    // A first line may hang left of the left indent, but no further than that indent reaches: a
    // left indent of 0.5 allows down to -0.5. When the selection's left indents differ there is no
    // single limit, so the minimum is 0.
    prop.SetMinValue(left && !left->GetMixed() ? -double(left->GetValueFloat()) : 0);
}

// Sets only the maximum. The four limits are one length, 500 points: 500 / 16 = 31.25 lines, 500 /
// 72 = about 6.9 inches, or about 17.6 centimetres.
void PropParagraphFormatter::SetValidation(Prop& prop, P::SpaceUnits units)
{
    switch (units) {
    case P::kLines: prop.SetMaxValue(31.25); break;
    case P::kCentimeters: prop.SetMaxValue(17.6); break;
    case P::kInches: prop.SetMaxValue(6.9); break;
    default: prop.SetMaxValue(500.0); break;
    }
}

// The same half inch in each ruler unit: 1.27 centimetres, 36 points or 0.5 inches, with inches
// also serving any unknown unit.
float PropParagraphFormatter::GetTabIncrement(int16_t rulerUnits)
{
    switch (rulerUnits) {
    case 1: return 1.27f;
    case 2: return 36.0f;
    default: return 0.5f;
    }
}
