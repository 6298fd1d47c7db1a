/*
 * Applies one inspector property to a layout object, or to the style of a layout part, choosing
 * what to change by the property's name. CanApplyFormat tells whether an object takes a property
 * at all. ApplyFormatImpl handles names, geometry, conditions and help texts itself and passes the
 * rest, with the state and component now shown, to ApplyFormatImplWithState, which writes through
 * a StyleEdit. The result therefore depends on the window's selection as well as on the property.
 * The const methods also change mNeedsLayoutViewUpdate and mFormattedObjects, which users of the
 * instance from GetFormatter share.
 */
#include "layoutmode/PropObjectFormatter.h"

#include "LAY_DuplicateSelection.h"
#include "layoutmode/Prop.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/PropProxy.h"
#include "layoutmode/RulerUnits.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/StyleEdit.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectText.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TextLayoutObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

using S = Vireo::TNStyle;
using LO = Vireo::LayoutObject;

// Ids of sub-objects the inspector can select, passed to IsSubObjectSelected. ComponentOfSubObject
// and ApplySelectionChoice use the same numbers as plain literals, so a changed value has to be
// changed there as well.
enum SubObject : int32_t {
    kIconSubObject = 36, kDropDownButton = 37, kSegmentSubObject = 38, kDividers = 39, kSegments = 40,
    kSegmentIcon = 41
};
// The style code for a side without a line, the same 1 that LineStyleCode gives for choice 0.
constexpr int kNoBorder = 1;

bool Named(const Prop& prop, std::initializer_list<std::string_view> keys)
{
    return std::find(keys.begin(), keys.end(), prop.GetName()) != keys.end();
}

bool IsPanel(const LO& object) { return object.GetKind() == LO::kTabPanel || object.GetKind() == LO::kSlidePanel; }
bool IsPanelContainer(const LO& object)
{
    return object.GetKind() == LO::kTabControl || object.GetKind() == LO::kSlideControl;
}

// A button bar one of whose segments is selected.
bool IsSubSelected(const LO& object)
{
    const Vireo::LayoutObjectStore* store = object.GetStore();
    if (!store || object.GetKind() != LO::kSegmentedBar)
        return false;
    // Looks at direct children only, and a key without an object is passed over.
    for (LO::Key key : store->GetChildren(object.GetKey()))
        if (const LO* segment = store->GetObject(key); segment && segment->HasFlag(LO::kSelected))
            return true;
    return false;
}

// The id of the list's entry at the index; none outside the list.
std::optional<int32_t> IdAt(const PropGroup& group, const char* list, int32_t index)
{
    // The list must name a property the group holds. The index is a position, not an id: with
    // entries whose ids are 14 and 36, index 1 gives 36 and index 2 gives none.
    const auto& entries = group.GetProp(list)->GetValueUnistringKeyVector();
    if (index < 0 || size_t(index) >= entries.size())
        return std::nullopt;
    return entries[size_t(index)].first;
}

// The component a sub-object is styled in; none where the choice keeps the
// component it had.
std::optional<S::Component> ComponentOfSubObject(int32_t subObject)
{
    // Ids from 0 to 41 without a case of their own mean the object itself, so 15 gives kSelf. 4
    // and 35 give none, as does anything outside the range, and the caller then leaves the
    // component proxy alone.
    switch (subObject) {
    case 14: return S::kPortalRow;
    case 17:
    case 19: return S::kContents;
    case 20: return S::kDot;
    case 36:
    case 37:
    case 41: return S::kIcon;
    case 39: return S::kButtonBarDividers;
    case 4:
    case 35: return std::nullopt;
    default: return subObject >= 0 && subObject <= 41 ? std::optional(S::kSelf) : std::nullopt;
    }
}

// The inspector's choice of state or of sub-object becomes the component
// and state the selection proxy shows, and so the selection's.
bool ApplySelectionChoice(const Prop& prop, const LO& object, const TNDocWindow& window)
{
    const PropGroup& group = window.GetSelectionPropMgr().GetPropGroup();
    PropGroupProxy& proxy = PropGroupProxy::GetSelectionPropsProxy();
    PropProxy* state = proxy.GetProxy(PropBase::kObjectState);
    PropProxy* component = proxy.GetProxy(PropBase::kObjectSubComponent);
    if (!state || !component)
        return false;
    const int32_t index = prop.GetValueInt();
    // For a state choice the property's value is a position in the state list, and the sub-object
    // comes from its own selected index. For a sub-object choice the same value is a position in
    // the sub-object list instead.
    if (prop.GetName() == PropBase::kObjectStateType) {
        const auto subObject = IdAt(group, PropBase::kObjectSubTypeStrings,
            group.GetProp(PropBase::kObjectSubTypeSelectedIndex)->GetValueInt());
        const auto bits = IdAt(group, PropBase::kStateStrings, index);
        // Both ids have to be found before either proxy is written, so a failed choice leaves
        // component and state as they were together.
        if (!subObject || !bits)
            return false;
        S::Component c;
        S::State st;
        // Component and state are worked out together from the two ids and handed back through c
        // and st.
        PropFormatter::TranslateComponentAndState(*subObject, *bits, c, st);
        state->SetValueState(st);
        component->SetValueComponent(c);
        return true;
    }
    const auto subObject = IdAt(group, PropBase::kObjectSubTypeStrings, index);
    if (!subObject)
        return false;
    const uint8_t styleType = object.GetStyle().objectType;
    // Only the component may be kept; the state below is written for each sub-object found. So 20
    // gives kDot in kChecked, while 36 gives kIcon, in kChecked for the two set styles and in
    // kNormal otherwise.
    if (const auto c = ComponentOfSubObject(*subObject))
        component->SetValueComponent(*c);
    // Tabs, dots and segments are chosen in their active look, as are the
    // boxes of check box and radio button sets.
    const bool checkIcon = *subObject == 36 && (styleType == S::kFieldCheckboxSet || styleType == S::kFieldRadioButtonSet);
    const bool active = *subObject == 15 || *subObject == 20 || *subObject == 40 || checkIcon;
    state->SetValueState(active ? S::kChecked : S::kNormal);
    return true;
}

S::Length Points(double v) { return S::Length { float(v), S::Length::kPoints }; }

// Moves what lies inside the object with it.
void OffsetContents(Vireo::LayoutObjectStore& store, LO::Key key, int dx, int dy)
{
    // The same offset is applied at every depth, since moving a parent's bounds does not by itself
    // change those of its children.
    for (LO::Key child : store.GetChildren(key)) {
        const Vireo::XRect& b = store.GetObject(child)->GetBounds();
        store.SetBounds(child, { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) });
        OffsetContents(store, child, dx, dy);
    }
}

// Rounds to the nearest whole number, halves away from zero, and clamps before narrowing so that
// large values do not wrap: 10.5 becomes 11 and 40000 becomes 32767.
int16_t ClampedCoord(double v) { return int16_t(std::clamp(std::round(v), -32768.0, 32767.0)); }

// The style code of a line-style choice: none, solid, dashed, dotted, and
// the drawn effects' solid line.
int LineStyleCode(int32_t v)
{
    // The position is the inspector's choice: 1 gives 5, 2 gives 4, 3 gives 3, and 4 to 6 give 5
    // again. Anything outside 0 to 6 gives -1, which the line style branch takes as a refusal.
    static constexpr int kCodes[] = { 1, 5, 4, 3, 5, 5, 5 };
    return v >= 0 && size_t(v) < std::size(kCodes) ? kCodes[v] : -1;
}

// The line thickness branch saves and restores its styles by position in this list, so both of its
// loops depend on the same order.
constexpr S::Property kSideStyles[] = { S::kBorderLeftStyle, S::kBorderTopStyle, S::kBorderRightStyle, S::kBorderBottomStyle };

}

const PropObjectFormatter& PropObjectFormatter::GetFormatter()
{
    static const PropObjectFormatter* formatter = new PropObjectFormatter;
    return *formatter;
}

// Works as a list of rules in which the first one that names the property decides. A property that
// no rule names is allowed on an unlocked object.
bool PropObjectFormatter::CanApplyFormat(const Prop& prop, const LO& object) const
{
    const uint8_t type = object.GetKind();
    const bool bar = type == LO::kSegmentedBar;
    // Tested ahead of the lock, so a locked object can still be renamed. A bar with a selected
    // segment refuses, as the name would otherwise land on the bar.
    if (prop.GetName() == PropBase::kObjectName)
        return !(bar && IsSubSelected(object));
    if (object.HasFlag(LO::kLocked))
        return false;
    const bool segment = IsSegment(object);
    if (Named(prop, { PropBase::kTextBaselineStyle, PropBase::kTextBaselineThickness, PropBase::kTextBaselineColor,
            PropBase::kTextBaselineOffset }))
        return type == LO::kField;
    if (Named(prop, { PropBase::kFieldBorderTop, PropBase::kFieldBorderLeft, PropBase::kFieldBorderBottom,
            PropBase::kFieldBorderRight, PropBase::kFieldBorderAll }))
        return type != LO::kLine && type != LO::kOval && type != LO::kTabControl && type != LO::kTabPanel
            && type != LO::kSlidePanel;
    if (prop.GetName() == PropBase::kFieldBorderBetweenReps)
        return type == LO::kField || type == LO::kPortal;
    if (prop.GetName() == PropBase::kLineCornerRadius)
        return type != LO::kLine && type != LO::kOval;
    if (Named(prop, { PropBase::kGraphicFillType, PropBase::kGraphicFillGradient, PropBase::kGraphicFillGradientAngle,
            PropBase::kGraphicFillGradientIsLinear, PropBase::kGraphicFillBackgroundImage, PropBase::kImageSizingType,
            PropBase::kImageSizingSlices }))
        return type != LO::kLine;
    if (Named(prop, { PropBase::kPaddingLeft, PropBase::kPaddingTop, PropBase::kPaddingRight, PropBase::kPaddingBottom }))
        return type != LO::kLine && type != LO::kRectangle && type != LO::kRoundedRectangle && type != LO::kOval
            && type != LO::kPortal;
    // A segment refuses the outer shadow but not the inner one, which is why the two sets have
    // separate rules.
    if (Named(prop, { PropBase::kOuterShadow, PropBase::kOuterShadowColor, PropBase::kOuterShadowOpacity,
            PropBase::kOuterShadowHOffset, PropBase::kOuterShadowVOffset, PropBase::kOuterShadowBlur,
            PropBase::kOuterShadowSpread }))
        return type != LO::kLine && !segment;
    if (Named(prop, { PropBase::kInnerShadow, PropBase::kInnerShadowColor, PropBase::kInnerShadowOpacity,
            PropBase::kInnerShadowHOffset, PropBase::kInnerShadowVOffset, PropBase::kInnerShadowBlur,
            PropBase::kInnerShadowSpread }))
        return type != LO::kLine;
    if (Named(prop, { PropBase::kObjectPositionLeft, PropBase::kObjectPositionRight, PropBase::kObjectPositionTop,
            PropBase::kObjectPositionBottom, PropBase::kObjectSizeW, PropBase::kObjectSizeH }))
        return !segment;
    // A bar takes these while none of its segments is selected; the accessibility properties in
    // the next rule are refused by a bar in either case.
    if (Named(prop, { PropBase::kObjectTooltip, PropBase::kHideCondition, PropBase::kEvaluateHideConditionInFindMode }))
        return !bar || !IsSubSelected(object);
    if (Named(prop, { PropBase::kObjectAccLabelState, PropBase::kObjectAccLabel, PropBase::kObjectAccTitle,
            PropBase::kObjectAccHelp }))
        return !bar;
    return true;
}

// The first matching branch wins, so the order matters. Name, geometry and hide condition come
// before the refusal for groups and tab controls, which can therefore still take them. For an
// object inside a group those branches are skipped: a size edit falls through to the style code,
// which does not know the name and returns false.
bool PropObjectFormatter::ApplyFormatImpl(const Prop& prop, LO& object, const TNDocWindow* window) const
{
    if (!window)
        return false;
    const std::string& name = prop.GetName();
    const uint8_t type = object.GetKind();
    const bool grouped = object.GetOwningGroup() != nullptr;
    bool applied = false;
    if (name == PropBase::kObjectName && !grouped) {
        // A slide control keeps its name, yet the edit counts as applied.
        if (type != LO::kSlideControl)
            object.SetName(prop.GetValueUnistring());
        applied = true;
    } else if (!grouped && (name.find("ObjectPosition") != std::string::npos || name.find("ObjectSize") != std::string::npos)) {
        applied = ApplyPositionOrSize(prop, object, *window);
    } else if (name == PropBase::kHideCondition && !grouped) {
        applied = ApplyHideCondition(object, prop.GetValueUnistring());
        mNeedsLayoutViewUpdate = true;
    } else if (name == PropBase::kEvaluateHideConditionInFindMode && !grouped) {
        object.SetHideInFindMode(prop.GetValueBool());
        applied = true;
    } else if (type == LO::kGroup || type == LO::kTabControl) {
        applied = false;
    } else if (name == PropBase::kObjectTooltip) {
        applied = ApplyTooltip(object, prop.GetValueUnistring());
        mNeedsLayoutViewUpdate = true;
    } else if (name == PropBase::kObjectAccLabelState) {
        // The labelling state lives in the layout view, which this model does not reach.
        applied = false;
    } else if (name == PropBase::kObjectAccTitle || name == PropBase::kObjectAccHelp) {
        // An object inside nested groups does not get the text itself: the loop climbs to the
        // outermost group, which has no owner, and writes there.
        LO* target = &object;
        while (LO* group = target->GetOwningGroup())
            target = group;
        applied = name == PropBase::kObjectAccTitle ? ApplyAccessibilityTitle(*target, prop.GetValueUnistring())
                                                     : ApplyAccessibilityHelp(*target, prop.GetValueUnistring());
    } else if (type == LO::kSlidePanel) {
        // A slide panel gets this far only with properties that none of the branches above took;
        // it accepts no style edits of its own by this path.
        applied = false;
    } else if (name == PropBase::kObjectStateType || name == PropBase::kObjectSubTypeSelectedIndex) {
        applied = ApplySelectionChoice(prop, object, *window);
    } else if (name != PropBase::kObjectName) {
        // Turns the four edges into left, top, width and height, the order CoordRect is filled in.
        const Vireo::XRect& b = object.GetBounds();
        const Vireo::CoordRect rect { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
        applied = ApplyFormatImpl(prop, &object, object.GetStyle(), rect, window);
    }
    // Runs even when the object itself refused the edit, since segments of a bar may still take
    // it. Name, tooltip and hide condition belong to the one object and are not passed on.
    if (name != PropBase::kObjectName && name != PropBase::kObjectTooltip && name != PropBase::kHideCondition)
        ApplyUnselectedSegment(prop, object, window, true, applied);
    return applied;
}

bool PropObjectFormatter::ApplyPositionOrSize(const Prop& prop, LO& object, const TNDocWindow& window) const
{
    LO* target = &object;
    // A panel is moved and sized through the control that contains it. The set of formatted
    // objects is changed to match, so the container stands in it instead of the panel. A panel
    // without a container is edited itself.
    if (IsPanel(object))
        if (LO* owner = object.GetContainerObject()) {
            mFormattedObjects.erase(&object);
            mFormattedObjects.insert(owner);
            target = owner;
        }
    Vireo::LayoutObjectStore* store = const_cast<Vireo::LayoutObjectStore*>(target->GetStore());
    if (!store)
        return false;
    // The margins stay zero unless the window has the paper margin flag. With it, the inspector's
    // positions include the margin, which is taken off again below: a left of 100 pixels with a
    // margin of 36 puts the object at 64.
    Vireo::CoordRect margins { 0, 0, 0, 0 };
    if (window.HasFlag(Vireo::TNWindowModel::kFlagPaperMargins))
        window.GetPaperMargins(margins);
    const std::string& name = prop.GetName();
    // Tells the unit conversion which axis the value lies on.
    const bool vertical = name == PropBase::kObjectPositionTop || name == PropBase::kObjectPositionBottom
        || name == PropBase::kObjectSizeH;
    const double v = UnitsToPixels(window, double(prop.GetValueFloat()), window.GetRulerUnits(), vertical);
    // Position edits move the rectangle and keep its size. For the right edge the left is worked
    // back from it: 300 with a width of 120 and no margin gives a left of 180. Size edits keep
    // left and top.
    Vireo::CoordRect r = target->GetGlobalBounds();
    if (name == PropBase::kObjectPositionLeft)
        r.left = v - margins.left;
    else if (name == PropBase::kObjectPositionRight)
        r.left = v - r.width - margins.left;
    else if (name == PropBase::kObjectPositionTop)
        r.top = v - margins.top;
    else if (name == PropBase::kObjectPositionBottom)
        r.top = v - r.height - margins.top;
    else if (name == PropBase::kObjectSizeW)
        r.width = v;
    else if (name == PropBase::kObjectSizeH)
        r.height = v;
    else
        return false;
    // Text objects are marked as fixed in size before a new width or height is set, so that the
    // size is taken as given by hand.
    if (name == PropBase::kObjectSizeW || name == PropBase::kObjectSizeH)
        LockBoundsIfNecessary(target);
    mNeedsLayoutViewUpdate = true;
    // Has to be a copy: the object's bounds change in the next call, and the offset for the
    // contents is measured from the old position.
    const Vireo::XRect before = target->GetBounds();
    // XRect takes top, left, bottom, right. Each edge is rounded by itself, so a size can differ
    // by a pixel: a top of 10.4 with a height of 20.4 gives edges 10 and 31.
    const Vireo::XRect after { ClampedCoord(r.top), ClampedCoord(r.left), ClampedCoord(r.top + r.height),
        ClampedCoord(r.left + r.width) };
    LAY_SetConstrainedBounds(*store, target->GetKey(), after);
    // Contents follow by the change in the top left corner; a left that goes from 10 to 64 moves
    // them 54 to the right.
    OffsetContents(*store, target->GetKey(), after.left - before.left, after.top - before.top);
    return true;
}

void PropObjectFormatter::LockBoundsIfNecessary(LO* object) const
{
    // Only text objects carry this flag; other kinds pass through unchanged, and flags already set
    // are kept.
    auto lock = [](LO& o) {
        if (auto* text = dynamic_cast<Vireo::TextLayoutObject*>(&o))
            text->SetTextFlags(text->GetTextFlags() | Vireo::ITextFlags::kFixedSize);
    };
    if (!object)
        return;
    // For a group the members at every depth are locked, not the group itself, using a list of
    // pending keys instead of recursion. Without a store that list is empty, so the loop never
    // reaches the null store.
    if (object->GetKind() == LO::kGroup) {
        const Vireo::LayoutObjectStore* store = object->GetStore();
        std::vector<LO::Key> pending = store ? store->GetChildren(object->GetKey()) : std::vector<LO::Key> {};
        while (!pending.empty()) {
            LO* member = store->GetObject(pending.back());
            pending.pop_back();
            if (!member)
                continue;
            lock(*member);
            for (LO::Key key : store->GetChildren(member->GetKey()))
                pending.push_back(key);
        }
        return;
    }
    lock(*object);
}

bool PropObjectFormatter::ApplyHideCondition(LO& object, const Vireo::unistring& text) const
{
    object.SetHideCondition(text);
    return true;
}

bool PropObjectFormatter::ApplyTooltip(LO& object, const Vireo::unistring& text) const
{
    // By way of ApplyFormatImpl only a slide control meets this refusal, because tab controls are
    // turned away there earlier.
    if (IsPanelContainer(object))
        return false;
    object.SetTooltip(text);
    return true;
}

bool PropObjectFormatter::ApplyAccessibilityTitle(LO& object, const Vireo::unistring& text) const
{
    object.SetAccTitleCalc(text);
    return true;
}

bool PropObjectFormatter::ApplyAccessibilityHelp(LO& object, const Vireo::unistring& text) const
{
    object.SetAccHelpCalc(text);
    return true;
}

// Fills in the state and component that the selection shows and hands over the work. A null object
// means the style of a part: its state then comes from the selection view manager, or is kNormal
// if the window has none. Callers that already know both can use ApplyFormatImplWithState
// directly.
bool PropObjectFormatter::ApplyFormatImpl(const Prop& prop, LO* object, Vireo::ObjectStyle& style,
    const Vireo::CoordRect& rect, const TNDocWindow* window) const
{
    if (!window)
        return false;
    const SelectionViewManager* manager = window->GetSelectionViewManager();
    const S::State state = object ? ShownState(*object, window) : manager ? manager->GetState(nullptr) : S::kNormal;
    const S::Component component
        = window->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kObjectSubComponent)->GetValueComponent();
    return ApplyFormatImplWithState(prop, object, style, rect, window, state, component);
}

namespace {

// How a picture fill of the inspector's sizing type fills the box: 0 as it
// is, 1 fitted, 2 filling, 3 in nine slices, 4 tiled.
S::Image::Scaling ImageScaling(int32_t sizing)
{
    switch (sizing) {
    case 1: return S::Image::kFit;
    case 2: return S::Image::kFill;
    case 3: return S::Image::kSlice;
    case 4: return S::Image::kTile;
    default: return S::Image::kOriginal;
    }
}

// A picture in nine slices starts cut a fifth in from each edge, its
// middle drawn.
void ResetBorderImageStyles(StyleEdit& edit, S::Component c, S::State st)
{
    const S::Length fifth { 20, S::Length::kPercent };
    edit.Set(c, st, S::kBorderImageSlice, S::ImageSlices { fifth, fifth, fifth, fifth, true });
}

// The local placement values of a picture fill go with the picture.
void ClearPicturePlacement(StyleEdit& edit, S::Component c, S::State st)
{
    for (S::Property p : { S::kBackgroundPosition, S::kBackgroundSize, S::kBackgroundRepeat, S::kBorderImageSlice })
        edit.Clear(c, st, p);
}

// Where a picture fill of the sizing sits: a tiled one from the top left,
// any other centred.
S::BackgroundPosition PicturePosition(int32_t sizing)
{
    const float at = sizing == 4 ? 0.f : 50.f;
    return { { at, S::Length::kPercent }, { at, S::Length::kPercent } };
}

// The inspector's slice lengths as the four insets, top, right, bottom,
// left, in the way one to four values stand for the four sides; none for
// another count, a negative inset or a share over the whole picture.
std::optional<S::ImageSlices> SlicesOf(const BorderImageInfoValue& info)
{
    const std::vector<S::Length>& v = info.slices;
    if (v.empty() || v.size() > 4)
        return std::nullopt;
    // The finite test has to be there in its own right, since a NaN would pass both comparisons.
    // One bad length rejects the whole list.
    for (const S::Length& l : v)
        if (!std::isfinite(l.value) || l.value < 0 || (l.unit == S::Length::kPercent && l.value > 100))
            return std::nullopt;
    // Missing values are taken from those already found, so right must be settled before left. Two
    // values 10, 20 give top and bottom 10, right and left 20; three values 10, 20, 30 change only
    // the bottom, to 30.
    const S::Length& top = v[0];
    const S::Length& right = v.size() > 1 ? v[1] : top;
    const S::Length& bottom = v.size() > 2 ? v[2] : top;
    const S::Length& left = v.size() > 3 ? v[3] : right;
    return S::ImageSlices { top, right, bottom, left, true };
}

// The gradient a gradient fill starts with: the theme's button gradient
// for the state, else light grey at the top to mid grey at the bottom.
S::Gradient FillGradient(const Vireo::TNLayout* layout, S::State state, const Vireo::CoordRect&)
{
    if (layout) {
        // A state without a gradient of its own falls back to the button's normal state before the
        // fixed greys are used.
        const S& button = layout->GetTheme().GetKindStyle(LO::kButton);
        const S::Value* v = button.Get(S::kSelf, state, S::kBackgroundGradient);
        if (!v && state != S::kNormal)
            v = button.Get(S::kSelf, S::kNormal, S::kBackgroundGradient);
        // The value may be of another type or be a gradient without stops; both count as no
        // gradient.
        if (const auto* g = v ? std::get_if<S::Gradient>(v) : nullptr; g && !g->stops.empty())
            return *g;
    }
    S::Gradient g(270, { { 0, S::Color { 0.863f, 0.863f, 0.863f, 1, false } }, { 1, S::Color { 0.502f, 0.502f, 0.502f, 1, false } } });
    g.start = { 25, 0, S::Length::kPercent, true };
    g.end = { 25, 100, S::Length::kPercent, true };
    return g;
}

// The gradient the style fills with now, or the starting one.
S::Gradient CurrentGradient(const StyleEdit& edit, S::Component c, S::State st)
{
    const S::Value* v = edit.Get(c, st, S::kBackgroundGradient);
    if (const auto* g = v ? std::get_if<S::Gradient>(v) : nullptr; g && !g->stops.empty())
        return *g;
    // No layout is passed, so the start here is the fixed grey gradient and not the theme's button
    // gradient.
    return FillGradient(nullptr, st, {});
}

}

// Works out first which component, borders and part the selection means, then runs the one branch
// that fits the property's name. False means the name is unknown or the selection does not take
// the edit; a few branches return true without a change, to mark the edit as accepted. Any early
// return also skips the steps after the branches, which ask for a view update or switch row
// styling on.
bool PropObjectFormatter::ApplyFormatImplWithState(const Prop& prop, LO* object, Vireo::ObjectStyle& style,
    const Vireo::CoordRect& rect, const TNDocWindow* window, S::State state, S::Component component) const
{
    if (!window)
        return false;
    const S::State st = state;
    const S::Component c = component;
    const bool panel = object && IsPanel(*object);

    const auto& layout = window->GetLayout();
    const uint8_t type = object ? object->GetKind() : 0;
    const uint8_t styleKind = object ? type : S::kPart;
    StyleEdit edit(style, layout ? &layout->GetTheme() : nullptr, styleKind);
    const SelectionPropMgr& manager = window->GetSelectionPropMgr();
    const PropGroup& group = manager.GetPropGroup();
    const bool portal = type == LO::kPortal, field = type == LO::kField;
    const bool segment = object && IsSegment(*object), bar = type == LO::kSegmentedBar;
    const bool icon = manager.IsSubObjectSelected(kIconSubObject) || manager.IsSubObjectSelected(kSegmentIcon);
    const bool sel38 = manager.IsSubObjectSelected(kSegmentSubObject), sel39 = manager.IsSubObjectSelected(kDividers),
               sel40 = manager.IsSubObjectSelected(kSegments);
    const bool dropDown = object && manager.IsDropDownButtonSubComponentSelected(object);
    // A segment the bar passes an edit on to is not itself the one chosen.
    const bool chosenSegment = segment && object->HasFlag(LO::kSelected);
    // A bar never takes a fill itself. It takes a border unless its segments or an icon are
    // selected, so with the dividers selected the border edit goes through. A chosen segment takes
    // neither while sub-object 38, an icon or the dividers are selected. Other objects take both.
    const bool applyFill = bar ? false : !(chosenSegment && (sel38 || icon || sel39));
    const bool applyBorder = bar ? !(sel40 || icon) : chosenSegment ? !(icon || sel38 || sel39) : true;
    // An absent or non-numeric effect reads as 0, which means no effect to the code below.
    const int fillEffect = std::atoi(edit.GetText(c, st, S::kFillEffect).c_str());
    S::Component borderComponent = c;
    std::optional<S::Component> secondComponent;
    // With an effect the border is drawn by two components. Effect 2, or 1 on a portal or field,
    // puts the edited border on the inner one and makes kSelf the second; effect 1 elsewhere keeps
    // the shown component and makes the inner one second. With other effect values there is no
    // second component.
    if (fillEffect == 2 || (fillEffect == 1 && (portal || field))) {
        borderComponent = S::kInnerBorder;
        secondComponent = S::kSelf;
    } else if (fillEffect == 1) {
        secondComponent = S::kInnerBorder;
    }
    // A part's style: the body's alternate rows are styled when they are on.
    Vireo::LayoutPart* part = nullptr;
    // Needs no object and an index inside the part list; the comparison with 0 comes first because
    // the cast would turn -1 into a huge number.
    if (!object && layout && window->GetSelectedPartIndex() >= 0
        && size_t(window->GetSelectedPartIndex()) < layout->GetPartList().Count())
        part = &layout->GetPartList().GetPart(size_t(window->GetSelectedPartIndex()));
    // Compares addresses, so the caller must pass the part's own alternate style and not a copy of
    // it.
    const bool bodyAlternate = part && part->GetType() == Vireo::LayoutPart::kBody && &style == &part->GetAlternateStyle();
    // Read before any edit. When alternate rows are off but their style is being edited, the end
    // of this method switches them on so that the edit shows; currentRowOff does the same for a
    // portal's active row.
    const bool altRowOff = (portal && c == S::kPortalRowAlternate && !edit.GetFlag(S::kSelf, S::kNormal, S::kPortalAltBackground))
        || (bodyAlternate && !part->GetUseAltStyling());
    const bool currentRowOff
        = portal && c == S::kActivePortalRow && !edit.GetFlag(S::kSelf, S::kNormal, S::kUsePortalCurrentRowStyle);
    const bool partStyle = !object && window->GetSelectedPartIndex() != -1;

    const std::string& name = prop.GetName();
    bool handled = true;
    // Remembers that the line style branch wrote the right side, which the check after the
    // branches needs for some kinds of field.
    bool sidesSetRight = false;
    // Writes an explicit empty picture and no colour on the tab and panel components, where Clear
    // would only drop the local value.
    auto clearTabPanelTheme = [&edit](S::State s) {
        for (S::Component tc : { S::kTab, S::kPanel }) {
            edit.Set(tc, s, S::kBackgroundImage, S::Image {});
            edit.Set(tc, s, S::kBackgroundColor, S::kNoColor);
        }
    };
    if (name == PropBase::kFillColor) {
        const S::Color v = prop.GetValueColor();
        // An icon takes its colour as text colour. For a bar neither this test nor applyFill
        // holds, so nothing is written and the call still returns true.
        if (icon && !bar) {
            edit.Set(S::kIcon, st, S::kTextColor, v);
        } else if (applyFill) {
            // A colour takes the place of a picture or gradient fill.
            if (!edit.GetText(c, st, S::kBackgroundImage).empty() || edit.Get(c, st, S::kBackgroundImage))
                edit.Set(c, st, S::kBackgroundImage, S::Image {});
            if (const S::Value* g = edit.Get(c, st, S::kBackgroundGradient);
                g && std::holds_alternative<S::Gradient>(*g) && !std::get<S::Gradient>(*g).stops.empty())
                edit.Set(c, st, S::kBackgroundGradient, S::Gradient {});
            edit.Set(c, st, S::kBackgroundColor, v);
            // The position belonged to the picture just replaced.
            edit.Clear(c, st, S::kBackgroundPosition);
            if (panel)
                clearTabPanelTheme(st);
        }
    } else if (Named(prop, { PropBase::kFieldBorderTop, PropBase::kFieldBorderLeft, PropBase::kFieldBorderBottom,
                   PropBase::kFieldBorderRight, PropBase::kFieldBorderAll, PropBase::kFieldBorderBetweenReps })) {
        if (!applyBorder || sel39)
            return false;
        const bool v = prop.GetValueBool();
        const bool betweenReps = name == PropBase::kFieldBorderBetweenReps;
        int b = kNoBorder;
        // A side that is switched on takes the line style already in use, and one switched off
        // gets kNoBorder. For a portal that shows lines between its rows, a side's style is read
        // from the shown component, not from the border component.
        if (v)
            b = portal && !betweenReps && group.GetProp(PropBase::kFieldBorderBetweenReps)->GetValueBool()
                ? edit.GetBorderStyle(c, st)
                : edit.GetBorderStyle(borderComponent, st);
        const std::string code = StyleEdit::StyleCode(b);
        if (name == PropBase::kFieldBorderTop)
            edit.Set(borderComponent, st, S::kBorderTopStyle, code);
        else if (name == PropBase::kFieldBorderLeft)
            edit.Set(borderComponent, st, S::kBorderLeftStyle, code);
        else if (name == PropBase::kFieldBorderBottom)
            edit.Set(borderComponent, st, S::kBorderBottomStyle, code);
        else if (name == PropBase::kFieldBorderRight)
            edit.Set(borderComponent, st, S::kBorderRightStyle, code);
        else if (name == PropBase::kFieldBorderAll)
            edit.SetAllBorderStyles(borderComponent, st, b);
        else if (portal)
            edit.Set(c, st, S::kBorderBottomStyle, code);
        else {
            // A field keeps the line between repetitions in a component of its own, while a portal
            // uses the bottom side of the shown component. Colour and width are copied from the
            // field's bottom border so that the new line matches it.
            edit.Set(S::kRepeatBorder, st, S::kBorderBottomStyle, code);
            if (v) {
                edit.Set(S::kRepeatBorder, st, S::kBorderBottomColor, edit.GetColor(borderComponent, st, S::kBorderBottomColor));
                edit.Set(S::kRepeatBorder, st, S::kBorderBottomWidth, edit.GetLength(borderComponent, st, S::kBorderBottomWidth));
            }
            mNeedsLayoutViewUpdate = true;
        }
    } else if (name == PropBase::kLineStyle) {
        if (!applyBorder)
            return false;
        const int32_t v = prop.GetValueInt();
        const int code = LineStyleCode(v);
        if (code < 0)
            return false;
        // Choices 0 to 3 are plain lines and end an effect. If the border sat on the inner
        // component, its colour moves to kSelf and the rest of the branch works there; otherwise
        // the new line would go to the component whose border is removed here.
        if (v <= 3 && fillEffect != 0) {
            if (borderComponent == S::kInnerBorder) {
                edit.SetAllBorderColors(S::kSelf, st, edit.GetColor(S::kInnerBorder, st, S::kBorderTopColor));
                borderComponent = S::kSelf;
            }
            edit.Set(S::kSelf, st, S::kFillEffect, std::string("0"));
            edit.SetAllBorderStyles(S::kInnerBorder, st, kNoBorder);
        }
        // Only sides that show a line now take the new style. With just top and bottom drawn,
        // choice 2 writes code 4 to those two. If no side shows a line, all four get the style, or
        // only the left one for a drop-down button.
        bool any = false;
        if (dropDown) {
            any = edit.GetSideStyle(borderComponent, st, S::kBorderLeftStyle) != kNoBorder;
            if (any)
                edit.Set(borderComponent, st, S::kBorderLeftStyle, StyleEdit::StyleCode(code));
        } else {
            for (S::Property side : kSideStyles)
                if (edit.GetSideStyle(borderComponent, st, side) != kNoBorder) {
                    edit.Set(borderComponent, st, side, StyleEdit::StyleCode(code));
                    any = true;
                    sidesSetRight = sidesSetRight || side == S::kBorderRightStyle;
                }
            if (field && edit.GetSideStyle(S::kRepeatBorder, st, S::kBorderBottomStyle) != kNoBorder)
                edit.Set(S::kRepeatBorder, st, S::kBorderBottomStyle, StyleEdit::StyleCode(code));
        }
        if (!any) {
            if (dropDown)
                edit.Set(borderComponent, st, S::kBorderLeftStyle, StyleEdit::StyleCode(code));
            else {
                edit.SetAllBorderStyles(borderComponent, st, code);
                sidesSetRight = true;
            }
        }
        // Dividers get the style in the normal state too, whichever state is being edited.
        if (bar && sel39)
            edit.SetAllBorderStyles(borderComponent, S::kNormal, code);
    } else if (name == PropBase::kLineThickness) {
        if (!applyBorder)
            return false;
        const double t = prop.GetValueDouble();
        if (dropDown) {
            edit.Set(borderComponent, st, S::kBorderLeftWidth, Points(t));
        } else {
            // The width of every side would draw every side: each keeps the
            // line it showed.
            int shown[std::size(kSideStyles)];
            // The styles must be read before the widths are set, because setting the widths may
            // change which sides are drawn.
            for (size_t i = 0; i < std::size(kSideStyles); ++i)
                shown[i] = edit.GetSideStyle(borderComponent, st, kSideStyles[i]);
            edit.SetAllBorderWidths(borderComponent, st, Points(t));
            edit.Set(borderComponent, st, S::kBorderWidth, Points(t));
            for (size_t i = 0; i < std::size(kSideStyles); ++i)
                edit.Set(borderComponent, st, kSideStyles[i], StyleEdit::StyleCode(shown[i]));
            if (field)
                edit.Set(S::kRepeatBorder, st, S::kBorderBottomWidth, Points(t));
        }
        // The tab and panel components give up their own border widths. A thickness chosen for the
        // active state is written to the normal state as well, so both keep the same border.
        if (panel) {
            for (S::Component tc : { S::kTab, S::kPanel })
                edit.SetAllBorderWidths(tc, st, Points(0));
            if (st == S::kChecked)
                edit.SetAllBorderWidths(borderComponent, S::kNormal, Points(t));
        }
        // The second component follows the thickness when there is one. Otherwise the effect is a
        // shadow offset by the thickness, with right and bottom margins of the same size, and at
        // least one point: 0.5 gives 1 and 3 gives 3.
        if (fillEffect != 0) {
            if (secondComponent) {
                edit.SetAllBorderWidths(*secondComponent, st, Points(t));
            } else {
                S::BoxShadow shadow = edit.FirstShadow(S::kSelf, st, S::kBoxShadow);
                shadow.offsetX = shadow.offsetY = Points(std::max(1.0, t));
                edit.SetShadow(S::kSelf, st, S::kBoxShadow, &shadow);
                edit.Set(S::kSelf, st, S::kMarginRight, Points(std::max(1.0, t)));
                edit.Set(S::kSelf, st, S::kMarginBottom, Points(std::max(1.0, t)));
            }
        }
        // The cast gives null for a null object or one that is no field. The repetition count is
        // taken without its sign, so -3 counts as repeating.
        const auto* f = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
        if (type == LO::kLine || (f && std::abs(int(f->GetRepetitionCount())) >= 2))
            mNeedsLayoutViewUpdate = true;
    } else if (name == PropBase::kLineColor) {
        if (!applyBorder)
            return false;
        const S::Color v = prop.GetValueColor();
        if (dropDown) {
            edit.Set(borderComponent, st, S::kBorderLeftColor, v);
        } else {
            // The colour is written to the four sides and to kBorderColor together, so that both
            // ways of reading it agree.
            edit.SetAllBorderColors(borderComponent, st, v);
            edit.Set(borderComponent, st, S::kBorderColor, v);
            if (field)
                edit.Set(S::kRepeatBorder, st, S::kBorderBottomColor, v);
        }
    } else if (name == PropBase::kLineCornerRadius) {
        if (!applyBorder)
            return false;
        const double r = prop.GetValueShort();
        if (panel) {
            bool tr = group.GetProp(PropBase::kLineCornerRadiusTopRight)->GetValueBool(),
                 br = group.GetProp(PropBase::kLineCornerRadiusBottomRight)->GetValueBool(),
                 tl = group.GetProp(PropBase::kLineCornerRadiusTopLeft)->GetValueBool(),
                 bl = group.GetProp(PropBase::kLineCornerRadiusBottomLeft)->GetValueBool();
            // The four flags say which corners the radius is for; none set means all of them.
            if (!tr && !br && !tl && !bl)
                tr = br = tl = bl = true;
            if (tl)
                edit.Set(c, st, S::kTabTopLeftRadius, Points(r));
            if (tr)
                edit.Set(c, st, S::kTabTopRightRadius, Points(r));
            // The tab's own top corners follow only while the default appearance is off.
            if (!edit.GetFlag(S::kSelf, S::kNormal, S::kUseDefaultAppearance)) {
                if (tr)
                    edit.Set(S::kTab, st, S::kBorderTopRightRadius, Points(r));
                if (tl)
                    edit.Set(S::kTab, st, S::kBorderTopLeftRadius, Points(r));
            }
            // On a panel the top flags round the tab and the bottom flags round the body, so each
            // bottom flag sets both the upper and the lower corner on its side.
            if (br) {
                edit.Set(S::kSelf, st, S::kBorderTopRightRadius, Points(r));
                edit.Set(S::kSelf, st, S::kBorderBottomRightRadius, Points(r));
            }
            if (bl) {
                edit.Set(S::kSelf, st, S::kBorderTopLeftRadius, Points(r));
                edit.Set(S::kSelf, st, S::kBorderBottomLeftRadius, Points(r));
            }
        } else {
            edit.SetAllCornerRadii(c, st, Points(r));
        }
        // The inner border runs inside the outer one, so its radius is smaller by the border's
        // width and never negative: radius 10 with width 3 gives 7, radius 2 with width 3 gives 0.
        if (secondComponent || partStyle)
            edit.SetAllCornerRadii(S::kInnerBorder, st,
                Points(std::max(0.0, r - double(edit.GetLength(c, st, S::kBorderTopWidth).value))));
    } else if (name == PropBase::kTextBaselineStyle) {
        const int32_t v = prop.GetValueInt();
        // The baseline takes none, solid, dashed and dotted only; the drawn effects 4 to 6, which
        // LineStyleCode would accept, are refused.
        if (v < 0 || v > 3)
            return false;
        edit.Set(S::kBaseline, st, S::kBorderBottomStyle, StyleEdit::StyleCode(LineStyleCode(v)));
    } else if (name == PropBase::kTextBaselineThickness) {
        edit.Set(S::kBaseline, st, S::kBorderBottomWidth, Points(prop.GetValueDouble()));
    } else if (name == PropBase::kTextBaselineColor) {
        edit.Set(S::kBaseline, st, S::kBorderBottomColor, prop.GetValueColor());
    } else if (name == PropBase::kTextBaselineOffset) {
        // Unlike the baseline's line, the offset is kept once for the object, in its normal state,
        // whatever state is shown.
        edit.Set(S::kSelf, S::kNormal, S::kBaselineShift, Points(prop.GetValueShort()));
    } else if (name == PropBase::kGraphicFillGradient) {
        if (icon) {
            edit.Set(S::kIcon, st, S::kIconGradient, prop.GetValueGradient());
        } else if (applyFill) {
            edit.Set(c, st, S::kBackgroundGradient, prop.GetValueGradient());
            if (panel)
                clearTabPanelTheme(st);
        }
    } else if (name == PropBase::kGraphicFillType) {
        if (bar)
            return false;
        // Type 0 leaves no fill, 1 starts as opaque white, 2 as a gradient and 3 as a picture.
        // Colour, picture and gradient are emptied first and the chosen one is written afterwards,
        // so the order of these steps has to stay.
        const int32_t f = prop.GetValueInt();
        // An icon and a drop-down button take colours and gradients, no picture.
        if ((icon || manager.IsSubObjectSelected(kDropDownButton)) && f == 3)
            return true;
        // The icon's colour lives in its text colour.
        const S::Component pc = icon ? S::kIcon : c;
        const S::Property colour = icon ? S::kTextColor : S::kBackgroundColor;
        if (icon || applyFill)
            edit.Set(pc, st, colour, S::kNoColor);
        if (!icon && applyFill) {
            edit.Set(c, st, S::kBackgroundImage, S::Image {});
            edit.Set(c, st, S::kBackgroundGradient, S::Gradient {});
        }
        if (icon)
            edit.Set(S::kIcon, st, S::kIconGradient, S::Gradient {});
        if (panel)
            clearTabPanelTheme(st);
        // Only types 0 and 1 drop the whole placement; type 3 sets its own further down.
        if ((f == 0 || f == 1) && applyFill && !icon)
            ClearPicturePlacement(edit, c, st);
        if (f == 1 && (icon || applyFill)) {
            edit.Set(pc, st, colour, S::Color { 1, 1, 1, 1, false });
        } else if (f == 2 && icon) {
            edit.Set(S::kIcon, st, S::kIconGradient, FillGradient(layout.get(), st, rect));
        } else if (f == 2 && applyFill) {
            edit.Set(c, st, S::kBackgroundGradient, FillGradient(layout.get(), st, rect));
        } else if (f == 3 && applyFill) {
            // The property carries nothing but the type number, so picture and sizing are read
            // from the selection's group.
            const int32_t sizing = group.GetProp(PropBase::kImageSizingType)->GetValueInt();
            S::Image image = group.GetProp(PropBase::kGraphicFillBackgroundImage)->GetValueImage().image;
            image.scaling = ImageScaling(sizing);
            // Size and repeat follow the picture's sizing.
            edit.Clear(c, st, S::kBackgroundSize);
            edit.Clear(c, st, S::kBackgroundRepeat);
            // Nine slices fill the whole box and need a cut instead of a position.
            if (sizing == 3)
                ResetBorderImageStyles(edit, c, st);
            else
                edit.Set(c, st, S::kBackgroundPosition, PicturePosition(sizing));
            edit.Set(c, st, S::kBackgroundImage, image);
        }
    } else if (name == PropBase::kGraphicFillGradientAngle) {
        if (icon) {
            // The icon's gradient is a property of its own, so CurrentGradient, which reads the
            // background's, cannot be used here.
            const S::Value* v = edit.Get(S::kIcon, st, S::kIconGradient);
            const auto* shown = v ? std::get_if<S::Gradient>(v) : nullptr;
            S::Gradient g = shown && !shown->stops.empty() ? *shown : FillGradient(nullptr, st, {});
            g.angle = float(prop.GetValueInt());
            g.start.set = g.end.set = false;
            edit.Set(S::kIcon, st, S::kIconGradient, g);
        } else if (applyFill) {
            S::Gradient g = CurrentGradient(edit, c, st);
            g.angle = float(prop.GetValueInt());
            // The angle takes the place of points set by hand.
            g.start.set = g.end.set = false;
            edit.Set(c, st, S::kBackgroundGradient, g);
        }
    } else if (name == PropBase::kGraphicFillGradientIsLinear) {
        if (!applyFill)
            return false;
        S::Gradient g = CurrentGradient(edit, c, st);
        // The property asks whether the gradient is linear and the style stores whether it is
        // radial, hence the negation. Either choice sets the angle back to 270.
        g.radial = !prop.GetValueBool();
        g.angle = 270;
        edit.Set(c, st, S::kBackgroundGradient, g);
    } else if (name == PropBase::kGraphicFillBackgroundImage) {
        if (!applyFill)
            return false;
        S::Image image = prop.GetValueImage().image;
        const int32_t sizing = group.GetProp(PropBase::kImageSizingType)->GetValueInt();
        // The new picture takes over the sizing now chosen in the inspector, since the picture's
        // own scaling need not match it.
        image.scaling = ImageScaling(sizing);
        if (sizing == 3)
            ResetBorderImageStyles(edit, c, st);
        edit.Set(c, st, S::kBackgroundImage, image);
        // The gradient is emptied so that the picture is the only one of the two fills left in the
        // style.
        edit.Set(c, st, S::kBackgroundGradient, S::Gradient {});
        if (partStyle)
            edit.Clear(S::kSelf, st, S::kTableBackgroundColor);
    } else if (name == PropBase::kImageSizingType) {
        if (!applyFill)
            return false;
        const int32_t z = prop.GetValueInt();
        if (z < 0 || z > 4)
            return false;
        // The object's own picture as the selection found it, else the one
        // chosen in the inspector, else the one the style shows.
        S::Image image = group.GetProp(PropBase::kGraphicFillBackgroundImage)->GetValueImage().image;
        if (object)
            if (const auto found = manager.GetObjectImages().find(object->GetKey());
                found != manager.GetObjectImages().end() && !found->second.name.empty())
                image = found->second;
        if (image.name.empty())
            if (const S::Value* shown = edit.Get(c, st, S::kBackgroundImage))
                if (const auto* i = std::get_if<S::Image>(shown))
                    image = *i;
        image.scaling = ImageScaling(z);
        constexpr auto kNoRepeat = S::BackgroundRepeat::kNoRepeat, kRepeat = S::BackgroundRepeat::kRepeat;
        // Starts from no repeat and a given size without values, which is what sizing 0 keeps. The
        // cases below change it: 1 to contain, 2 to cover, 3 to slices, and 4 to the default size
        // repeated both ways from the top left.
        edit.Set(c, st, S::kBackgroundRepeat, S::BackgroundRepeat { kNoRepeat, kNoRepeat });
        edit.Set(c, st, S::kBackgroundSize, S::BackgroundSize { S::BackgroundSize::kGiven, {}, {} });
        edit.Set(c, st, S::kBackgroundImage, image);
        if (z == 3) {
            ResetBorderImageStyles(edit, c, st);
        } else if (z == 4) {
            edit.Set(c, st, S::kBackgroundPosition, PicturePosition(z));
            edit.Clear(c, st, S::kBorderImageSlice);
            edit.Set(c, st, S::kBackgroundSize, S::BackgroundSize {});
            edit.Set(c, st, S::kBackgroundRepeat, S::BackgroundRepeat { kRepeat, kRepeat });
        } else {
            edit.Set(c, st, S::kBackgroundPosition, PicturePosition(z));
            if (z != 0)
                edit.Set(c, st, S::kBackgroundSize,
                    S::BackgroundSize { z == 2 ? S::BackgroundSize::kCover : S::BackgroundSize::kContain, {}, {} });
        }
    } else if (name == PropBase::kImageSizingSlices) {
        if (!applyFill)
            return false;
        const auto slices = SlicesOf(prop.GetValueBorderImageInfo());
        // A list that SlicesOf rejects ends here with the style untouched.
        if (!slices)
            return false;
        edit.Set(c, st, S::kBorderImageSlice, *slices);
    } else if (Named(prop, { PropBase::kOuterShadow, PropBase::kInnerShadow })) {
        if (bar)
            return false;
        const bool inner = name == PropBase::kInnerShadow;
        // An outer shadow belongs to the object itself. An inner one goes to the icon for a
        // selected drop-down button, to the contents of a popover or slide control when those are
        // shown, and to the inner border otherwise. The branch for single shadow values picks its
        // target in the same way, and the two must agree.
        const S::Component target = !inner ? S::kSelf
            : manager.IsSubObjectSelected(kDropDownButton) ? S::kIcon
            : (type == LO::kPopover || type == LO::kSlideControl) && c == S::kContents ? S::kContents
                                                                                       : S::kInnerBorder;
        // The contents of a slide control take an inner shadow in the normal state only; for other
        // states the edit is accepted and nothing changes.
        if (inner && type == LO::kSlideControl && target == S::kContents && st != S::kNormal)
            return true;
        bool kept = false, shown = false;
        const S::BoxShadow persisted = edit.FirstShadow(target, st, S::kBoxShadowPersist, &kept);
        S::BoxShadow current = edit.FirstShadow(target, st, S::kBoxShadow, &shown);
        // For the inner shadow only an inset one counts as shown, so switching it off does not
        // remove a shadow that lies outside.
        shown = shown && (!inner || current.inset);
        if (prop.GetValueBool()) {
            // A shadow switched off earlier comes back with its old colour, offsets and blur,
            // provided it is of the same kind. Otherwise the current shadow is written with its
            // inset flag changed.
            if (kept && persisted.inset == inner) {
                edit.SetShadow(target, st, S::kBoxShadow, &persisted);
            } else {
                current.inset = inner;
                edit.SetShadow(target, st, S::kBoxShadow, &current);
            }
        } else if (shown) {
            // Saved before it is removed, so that switching the shadow on again can restore it.
            edit.SetShadow(target, st, S::kBoxShadowPersist, &current);
            edit.SetShadow(target, st, S::kBoxShadow, nullptr);
        }
    } else if (Named(prop, { PropBase::kOuterShadowColor, PropBase::kOuterShadowOpacity, PropBase::kOuterShadowHOffset,
                   PropBase::kOuterShadowVOffset, PropBase::kOuterShadowBlur, PropBase::kOuterShadowSpread,
                   PropBase::kInnerShadowColor, PropBase::kInnerShadowOpacity, PropBase::kInnerShadowHOffset,
                   PropBase::kInnerShadowVOffset, PropBase::kInnerShadowBlur, PropBase::kInnerShadowSpread })) {
        if (bar)
            return false;
        const bool inner = name.starts_with("Inner");
        const S::Component target = !inner ? S::kSelf
            : manager.IsSubObjectSelected(kDropDownButton) ? S::kIcon
            : (type == LO::kPopover || type == LO::kSlideControl) && c == S::kContents ? S::kContents
                                                                                       : S::kInnerBorder;
        S::BoxShadow q = edit.FirstShadow(target, st, S::kBoxShadow);
        q.inset = inner;
        // Both prefixes, InnerShadow and OuterShadow, have eleven letters; the rest names the
        // value, so InnerShadowBlur gives Blur. Renaming these keys would break this branch.
        const std::string_view attribute = std::string_view(name).substr(inner ? 11 : 11);
        if (attribute == "Color") {
            // Opacity is a property of its own but is stored as the colour's alpha, so the old
            // alpha is carried over to the new colour.
            const float alpha = q.color.alpha;
            q.color = prop.GetValueColor();
            q.color.alpha = alpha;
        } else if (attribute == "Opacity") {
            // The inspector gives percent and the style holds a share: 75 becomes 0.75.
            q.color.alpha = float(prop.GetValueShort() / 100.0);
        } else {
            // Whatever is not matched by name is the spread. Only the number is replaced; the
            // length keeps its unit.
            S::Length* length = attribute == "HOffset" ? &q.offsetX
                : attribute == "VOffset"              ? &q.offsetY
                : attribute == "Blur"                 ? &q.blur
                                                      : &q.spread;
            length->value = float(prop.GetValueShort());
        }
        edit.SetShadow(target, st, S::kBoxShadow, &q);
    } else if (Named(prop, { PropBase::kPaddingLeft, PropBase::kPaddingTop, PropBase::kPaddingRight, PropBase::kPaddingBottom })) {
        // Ordinary objects always take padding. A bar takes it only with an icon or its dividers
        // selected, and a segment only with the segments or an icon selected.
        const bool allowed = (!segment && !bar) || (bar && (icon || sel39)) || (segment && (sel40 || icon));
        if (!allowed)
            return false;
        if (type == LO::kSlidePanel)
            return true;
        const double p = prop.GetValueDouble();
        // A field's text margins are its padding, except a container's.
        const bool margins = field && !IsContainerField(*object, window);
        const S::Component pc = margins ? S::kText
            : bar                       ? S::kButtonBarDividers
            : type == LO::kTabPanel     ? S::kTabInnerBorder
                                        : S::kInnerBorder;
        const S::Property sides[] = { margins ? S::kMarginLeft : S::kPaddingLeft, margins ? S::kMarginTop : S::kPaddingTop,
            margins ? S::kMarginRight : S::kPaddingRight, margins ? S::kMarginBottom : S::kPaddingBottom };
        size_t index = name == PropBase::kPaddingLeft ? 0 : name == PropBase::kPaddingTop ? 1 : name == PropBase::kPaddingRight ? 2 : 3;
        // Across a horizontal bar the dividers' side gaps show as its bottom and top.
        if (bar && sel39)
            index = index == 1 ? 0 : index == 3 ? 2 : index;
        // All four sides go through the unit conversion, not just the edited one, before the new
        // value is written in points.
        for (S::Property side : sides)
            ConvertLengthUnitToPoint(style, pc, st, rect, side);
        edit.Set(pc, st, sides[index], Points(p));
    } else {
        handled = false;
    }
    if (!handled)
        return false;
    // Calendar and drop-down list fields need their view updated when the line on their right side
    // changes. The static cast holds because field is true only for an object of kind kField.
    if (name == PropBase::kLineStyle && sidesSetRight && field) {
        const auto* f = static_cast<const Vireo::FieldLayoutObject*>(object);
        if (f->GetDisplayType() == Vireo::FieldLayoutObject::kCalendar
            || f->GetDisplayType() == Vireo::FieldLayoutObject::kDropDownList)
            mNeedsLayoutViewUpdate = true;
    }
    // Reached only after an accepted edit. Styling the active or alternate row of a portal also
    // switches that row style on, if it was off when the method began.
    if (portal) {
        if (currentRowOff)
            edit.Set(S::kSelf, S::kNormal, S::kUsePortalCurrentRowStyle, std::string("true"));
        if (altRowOff)
            edit.Set(S::kSelf, S::kNormal, S::kPortalAltBackground, std::string("true"));
    }
    // bodyAlternate is true only when a part was found, so part is not null here.
    if (bodyAlternate && altRowOff)
        part->SetUseAltStyling(true);
    return true;
}
