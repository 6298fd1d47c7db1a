/*
 * Turns the style of a layout object into values in a property group for the inspector.
 * SetStyleProps covers the most ground: it asks the window's selection managers which component,
 * state and sub-object are being edited, then adds line, corner, padding, shadow and state values.
 * It leaves the fill to SetGraphicFillProps, which passes gradients on to SetGradientProps. Style
 * reads go through a StyleReader, which resolves a property for one component and state, and whose
 * Classifier answers questions about fill and line types. Besides the group, the selection
 * manager's table of object images is written to.
 */
#include "layoutmode/LayoutObjectAnalyzer.h"

#include "layoutmode/LayoutCommands.h"
#include "layoutmode/PropFormatter.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/StyleConverter.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/BaseStyleConverter.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNTheme.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using S = Vireo::TNStyle;
using LO = Vireo::LayoutObject;

// The inspector's sub-objects the readers ask about.
enum SubObject : int32_t {
    // These numbers are passed to IsSubObjectSelected, so they have to agree with the ids the
    // selection manager uses.
    kIconSubObject = 36, kDropDownButton = 37, kSegmentSubObject = 38, kDividers = 39, kBarSubObject = 40,
    kSegmentIcon = 41
};

// Line-style types of the drawn effects, and the border style of no line.
constexpr int32_t kEmbossed = 4, kEngraved = 5, kDropShadow = 6;
// A border style code, which is a different numbering from the line-style types above: 5 is
// engraved as a line-style type but solid as a border style.
constexpr int32_t kNoBorder = 1;

// The sides in the order the style converter numbers them.
enum Side : int { kTopSide = 0, kRightSide = 1, kBottomSide = 2, kLeftSide = 3 };
// Groups the properties of one side so that a Side value can pick all three at once.
struct SideProperties {
    S::Property style, width, color;
};
// Indexed directly by Side, so the rows must stay in the order top, right, bottom, left.
constexpr SideProperties kSides[] = { { S::kBorderTopStyle, S::kBorderTopWidth, S::kBorderTopColor },
    { S::kBorderRightStyle, S::kBorderRightWidth, S::kBorderRightColor },
    { S::kBorderBottomStyle, S::kBorderBottomWidth, S::kBorderBottomColor },
    { S::kBorderLeftStyle, S::kBorderLeftWidth, S::kBorderLeftColor } };

// Converts to an integer type without leaving its range, because casting a NaN or an out-of-range
// double to an integer is undefined. As int16_t, 40000 becomes 32767.
template <typename T>
T Clamped(double v)
{
    // Infinity is caught here too, so it gives 0 and not the largest value.
    if (!std::isfinite(v))
        return 0;
    return T(std::clamp(v, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max())));
}

// A stored number truncated toward zero.
int16_t Truncated(float v) { return Clamped<int16_t>(std::trunc(double(v))); }

// One style read for any component and state the way the layout draws it:
// through its named style and theme, relative lengths against the bounds.
class StyleReader {
public:
    // The bounds are copied, but the style and the theme are kept by reference, so both must
    // outlive the reader.
    StyleReader(const Vireo::ObjectStyle& style, uint8_t type, const Vireo::CoordRect& bounds, const TNDocWindow& window)
        : m_style(style), m_type(type), m_bounds(bounds), m_theme(ThemeOf(window))
    {
    }

    // Each read builds a new converter, so the reader keeps no state between calls and can be
    // asked about components and states in any order.
    Vireo::BaseStyleConverter At(S::Component c, S::State s) const { return { m_style, m_theme, m_type, c, s }; }
    S::Color Color(S::Component c, S::State s, S::Property p) const { return At(c, s).GetColor(p); }
    S::Length Length(S::Component c, S::State s, S::Property p) const { return At(c, s).GetLength(p); }
    S::Gradient Gradient(S::Component c, S::State s, S::Property p) const { return At(c, s).GetGradient(p); }
    S::Image Image(S::Component c, S::State s, S::Property p) const { return At(c, s).GetImage(p); }
    // Read from the object itself, whatever component is being edited. Text that does not begin
    // with a number gives 0, which SetStyleProps treats as no special effect.
    int FillEffect(S::State s) const { return std::atoi(At(S::kSelf, s).GetText(S::kFillEffect).c_str()); }

    // A length of the property in points, resolved against the bounds as
    // the style property "as" is.
    double Converted(S::Component c, S::State s, S::Property p, S::Property as) const
    {
        // The length is read from p but converted by the rule for "as". The dividers of a
        // horizontal bar rely on this: their right padding is resolved as a bottom padding.
        return StyleConverter(m_bounds, StyleValues()).Convert(Length(c, s, p), as);
    }
    double Converted(S::Component c, S::State s, S::Property p) const { return Converted(c, s, p, p); }

    float Width(S::Component c, S::State s, Side side) const
    {
        // The side's own width is looked up together with the width shared by all sides. A missing
        // value, or one that is not a length, counts as 0. The number is returned as stored,
        // without the conversion against the bounds that Converted does.
        const S::Value* v = At(c, s).ResolveSide(kSides[side].width, S::kBorderWidth);
        const auto* length = v ? std::get_if<S::Length>(v) : nullptr;
        return length ? length->value : 0;
    }
    S::Color SideColor(S::Component c, S::State s, Side side) const
    {
        // A missing value, or one that is not a colour, gives kNoColor.
        const S::Value* v = At(c, s).ResolveSide(kSides[side].color, S::kBorderColor);
        const auto* color = v ? std::get_if<S::Color>(v) : nullptr;
        return color ? *color : S::kNoColor;
    }
    // A side's border style code; where only the line of every side is
    // set, a drawn one is solid.
    int32_t BorderStyle(S::Component c, S::State s, Side side) const
    {
        const S::Value* v = At(c, s).ResolveSide(kSides[side].style, S::kBorderWidth);
        if (const auto* code = v ? std::get_if<std::string>(v) : nullptr)
            return std::atoi(code->c_str());
        // Used when no style code is stored as text. A side 2 wide with a colour gives 5, while a
        // side of width 0, or one without a colour, gives kNoBorder.
        constexpr int32_t kSolid = 5;
        return Width(c, s, side) > 0 && !SideColor(c, s, side).none ? kSolid : kNoBorder;
    }
    S::Length Radius(S::Component c, S::State s, S::Property corner) const
    {
        // Without a stored length the result is a default Length. SetStyleProps takes a value of 0
        // to mean a square corner.
        const S::Value* v = At(c, s).ResolveSide(corner, S::kBorderRadius);
        const auto* length = v ? std::get_if<S::Length>(v) : nullptr;
        return length ? *length : S::Length {};
    }
    std::vector<S::BoxShadow> Shadows(S::Component c, S::State s) const
    {
        // The whole list is returned in stored order; AddShadow shows just its first entry.
        return S::ParseBoxShadows(At(c, s).GetText(S::kBoxShadow));
    }

    // The classifications of the component and state: fill, image sizing
    // and line-style types by side.
    StyleConverter Classifier(S::Component c, S::State s) const
    {
        // Starts from the values of the style and then replaces the four side styles with the
        // results of BorderStyle, so that line types are judged by the same codes that decide
        // whether a side counts as drawn.
        StyleValues values = StyleValues::FromStyle(m_style, m_theme, m_type, c, s);
        for (int side = kTopSide; side <= kLeftSide; ++side)
            values.sides[size_t(side)].style = BorderStyle(c, s, Side(side));
        // A sliced background image is drawn as the border image.
        const S::Image image = Image(c, s, S::kBackgroundImage);
        // An image without a name counts as no image, so the slice setting alone does not turn on
        // the border image.
        if (!image.name.empty() && image.scaling == S::Image::kSlice)
            values.borderImageKind = 1;
        return StyleConverter(m_bounds, std::move(values));
    }

private:
    static const Vireo::TNTheme& ThemeOf(const TNDocWindow& window)
    {
        // A window without a layout has no theme of its own, so the Modern theme is used instead.
        const auto& layout = window.GetLayout();
        return layout ? layout->GetTheme() : *Vireo::TNTheme::Modern();
    }

    const Vireo::ObjectStyle& m_style;
    uint8_t m_type;
    Vireo::CoordRect m_bounds;
    const Vireo::TNTheme& m_theme;
};

// The order of the tests matters: the cast gives null for no object or for another kind of object,
// which guards the dereference, and def is read only once ResolveField has succeeded.
bool IsContainerField(const TNDocWindow& window, const LO* object)
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    Vireo::DBFieldDefinition def;
    return field && Vireo::ActiveObjectBase::ResolveField(window, *field, def)
        && def.dataType == Vireo::DBDataType::kContainer;
}

// The answers about the examined object; all false without one.
struct ObjectFacts {
    // Leaves the defaults in place when there is no object, so callers can ask their questions
    // without a null check of their own.
    explicit ObjectFacts(const LO* object)
    {
        if (!object)
            return;
        kind = object->GetKind();
        // Panels are the single tabs or slides, containers the controls that hold them.
        // SetStyleProps treats the two groups differently for corners and border sides.
        panel = kind == LO::kTabPanel || kind == LO::kSlidePanel;
        container = kind == LO::kTabControl || kind == LO::kSlideControl;
        segment = PropFormatter::IsSegment(*object);
        bar = kind == LO::kSegmentedBar;
    }
    bool Is(uint8_t k) const { return kind == k; }
    uint8_t kind = 0;
    bool panel = false, container = false, segment = false, bar = false;
};

// Adds one shadow's values under either the outer or the inner keys. Values are added even without
// a shadow, so the switch and its details always arrive together.
void AddShadow(PropGroup& group, const std::vector<S::BoxShadow>& shadows, bool inner)
{
    // No shadow reads as the list's empty entry.
    const bool any = !shadows.empty();
    // Only the first shadow of the list is shown; later ones have no effect on the group.
    const S::BoxShadow shadow = any ? shadows.front() : S::BoxShadow {};
    struct Keys {
        PropBase::Key on, color, opacity, h, v, blur, spread;
    };
    static constexpr Keys kOuter { PropBase::kOuterShadow, PropBase::kOuterShadowColor, PropBase::kOuterShadowOpacity,
        PropBase::kOuterShadowHOffset, PropBase::kOuterShadowVOffset, PropBase::kOuterShadowBlur,
        PropBase::kOuterShadowSpread };
    static constexpr Keys kInner { PropBase::kInnerShadow, PropBase::kInnerShadowColor, PropBase::kInnerShadowOpacity,
        PropBase::kInnerShadowHOffset, PropBase::kInnerShadowVOffset, PropBase::kInnerShadowBlur,
        PropBase::kInnerShadowSpread };
    const Keys& k = inner ? kInner : kOuter;
    // The inner switch also requires the first shadow to be inset. If it is not, the switch is
    // added as off, though the colour and sizes below still come from that shadow.
    group.GetProp(k.on)->AddValueBool(any && (!inner || shadow.inset));
    group.GetProp(k.color)->AddValueColor(shadow.color);
    // Alpha becomes a percentage, so 0.5 gives 50. Rounding is needed because a float such as 0.29
    // is stored slightly low and truncating it would show 28.
    group.GetProp(k.opacity)->AddValueShort(Clamped<int16_t>(std::round(double(shadow.color.alpha) * 100.0)));
    // Offsets and sizes drop their fraction toward zero, so 2.7 gives 2 and -2.7 gives -2.
    group.GetProp(k.h)->AddValueShort(Truncated(shadow.offsetX.value));
    group.GetProp(k.v)->AddValueShort(Truncated(shadow.offsetY.value));
    group.GetProp(k.blur)->AddValueShort(Truncated(shadow.blur.value));
    group.GetProp(k.spread)->AddValueShort(Truncated(shadow.spread.value));
}

}

void LayoutObjectAnalyzer::SetGradientProps(PropGroup& group, const Vireo::TNStyle::Gradient& gradient)
{
    // One without stops is none.
    group.GetProp(PropBase::kGraphicFillGradientIsLinear)->AddValueBool(!gradient.stops.empty() && !gradient.radial);
    // Rounds to the nearest whole degree with halves going up: 44.5 gives 45 and -0.5 gives 0.
    const int32_t angle = Clamped<int32_t>(std::floor(double(gradient.angle) + 0.5));
    // A full turn is shown as 0, so 359.6 rounds to 360 and then reads 0. Other angles outside the
    // circle, such as -90, pass through unchanged.
    group.GetProp(PropBase::kGraphicFillGradientAngle)->AddValueInt(angle == 360 ? 0 : angle);
    group.GetProp(PropBase::kGraphicFillGradient)->AddValueGradient(gradient);
}

// Adds the fill type, colour and image sizing, then the details of the one kind of fill that
// applies. The object may be null: the facts are then all false and the casts give null.
void LayoutObjectAnalyzer::SetGraphicFillProps(PropGroup& group, const Vireo::ObjectStyle& style, uint8_t styleType,
    Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::CoordRect& bounds,
    TNDocWindow& window, const Vireo::LayoutObject* object)
{
    SelectionPropMgr& manager = window.GetSelectionPropMgr();
    const ObjectFacts facts(object);
    // Nothing at all is added in these cases, so the group's fill properties stay as the caller
    // left them.
    if (facts.bar
        || (facts.segment && (manager.IsSubObjectSelected(kSegmentSubObject) || manager.IsSubObjectSelected(kDividers))))
        return;
    const StyleReader reader(style, styleType, bounds, window);
    const bool icon = manager.IsSubObjectSelected(kIconSubObject) || manager.IsSubObjectSelected(kSegmentIcon);
    // A button shows an icon's fill only when it has an icon.
    if (icon && dynamic_cast<const Vireo::ButtonLayoutObject*>(object)
        && reader.Image(component, state, S::kIconImage).name.empty())
        return;
    group.GetProp(PropBase::kDisableImageFill)
        ->AddValueBool(manager.IsSubObjectSelected(kDropDownButton) || manager.IsSubObjectSelected(kIconSubObject)
            || manager.IsSubObjectSelected(kSegmentIcon));
    group.GetProp(PropBase::kIsIconSubObjectSelected)->AddValueBool(icon);

    // An icon is drawn in its text colour or its gradient (its background
    // gradient in styles written before icons had one of their own).
    const StyleConverter classifier = reader.Classifier(component, state);
    const S::Color color = reader.Color(component, state, icon ? S::kTextColor : S::kBackgroundColor);
    S::Gradient iconGradient = icon ? reader.Gradient(component, state, S::kIconGradient) : S::Gradient {};
    if (icon && iconGradient.stops.empty())
        iconGradient = reader.Gradient(component, state, S::kBackgroundGradient);
    int32_t fill = classifier.GetGraphicFillType();
    // The classifier judges the background, so its answer is replaced for an icon. A gradient wins
    // over a colour: with stops the type is 2, with a visible colour 1, and with a colour of alpha
    // 0 it is 0. As 3 cannot result, an icon never enters the sliced image branch below.
    if (icon)
        fill = !iconGradient.stops.empty() ? 2 : !color.none && color.alpha > 0 ? 1 : 0;
    group.GetProp(PropBase::kGraphicFillType)->AddValueInt(fill);
    group.GetProp(PropBase::kFillColor)->AddValueColor(color);
    const int32_t sizing = classifier.GetImageSizingType();
    group.GetProp(PropBase::kImageSizingType)->AddValueInt(sizing);

    const Vireo::TNFileUser* file = &window.GetFileUser();
    auto addImage = [&](const S::Image& image) {
        // Without an object there is no key to file the image under, so the image goes to the
        // group alone.
        if (object)
            manager.GetObjectImages().emplace(object->GetKey(), image);
        group.GetProp(PropBase::kGraphicFillBackgroundImage)->AddValueImage(PropImageData { image, file });
    };
    constexpr int32_t kImageFill = 3, kSlicedImage = 3;
    // A sliced image is complete with its picture and slices, so the gradient and plain picture
    // steps are skipped.
    if (fill == kImageFill && sizing == kSlicedImage) {
        addImage(reader.Image(component, state, S::kBackgroundImage));
        const S::Value* v = reader.At(component, state).Resolve(S::kBorderImageSlice);
        const auto* slices = v ? std::get_if<S::ImageSlices>(v) : nullptr;
        BorderImageInfoValue info;
        // Listed as top, right, bottom, left. Without stored slices the default info is still
        // added.
        if (slices)
            info.slices = { slices->top, slices->right, slices->bottom, slices->left };
        group.GetProp(PropBase::kImageSizingSlices)->AddValueBorderImageInfo(info);
        return;
    }
    // Returns before the background is looked at, so that a background picture is not reported as
    // the icon's fill. The icon's gradient is added even when it has no stops, unlike the
    // background's.
    if (icon) {
        SetGradientProps(group, iconGradient);
        return;
    }
    // The background's first image decides: its gradient, else its picture.
    if (const S::Gradient gradient = reader.Gradient(component, state, S::kBackgroundGradient); !gradient.stops.empty())
        SetGradientProps(group, gradient);
    else if (const S::Image image = reader.Image(component, state, S::kBackgroundImage); !image.name.empty())
        addImage(image);
}

void LayoutObjectAnalyzer::SetStyleProps(TNDocWindow& window, PropGroup& group, const Vireo::LayoutObject* object,
    const Vireo::ObjectStyle& style, uint8_t styleType, const Vireo::CoordRect& bounds)
{
    // The window must already have a selection view manager, since the result is dereferenced
    // straight away.
    SelectionViewManager& view = *window.GetSelectionViewManager();
    SelectionPropMgr& manager = window.GetSelectionPropMgr();
    // Each key asked for must exist in the group, because the result is dereferenced without a
    // test.
    auto prop = [&group](PropBase::Key key) -> Prop& { return *group.GetProp(key); };
    auto chosen = [&manager](int32_t subObject) { return manager.IsSubObjectSelected(subObject); };

    const S::Component c = view.GetComponent();
    const S::State s = view.GetState(object);
    const ObjectFacts o(object);
    const bool field = o.Is(LO::kField), line = o.Is(LO::kLine), oval = o.Is(LO::kOval), portal = o.Is(LO::kPortal);
    const bool slide = o.Is(LO::kSlideControl), popover = o.Is(LO::kPopover);
    const bool placeholder = s == S::kPlaceholder;
    const bool icon = chosen(kIconSubObject) || chosen(kSegmentIcon);
    // Not the same question as dropDownButton on the next line. This one limits the border reads
    // to the left side, while dropDownButton turns off the baseline, corners, padding and outer
    // shadow.
    const bool dropDown = manager.IsDropDownButtonSubComponentSelected(object);
    const bool dropDownButton = chosen(kDropDownButton), dividers = chosen(kDividers);
    const bool partChosen = window.GetSelectedPartIndex() != -1;
    const StyleReader reader(style, styleType, bounds, window);
    const int effect = reader.FillEffect(s);
    // The component whose lines are shown. With effect 2 it is the inner border for any object;
    // with effect 1 only for fields and portals, so a button with effect 1 keeps c. Line thickness
    // and the drawn effects below are still read from c.
    const S::Component b = effect == 2 || (effect == 1 && (field || portal)) ? S::kInnerBorder : c;

    if (field && !icon && !dropDownButton && !placeholder) {
        const StyleConverter baseline = reader.Classifier(S::kBaseline, s);
        // The baseline is stored as the bottom border of its own component, so its style, width
        // and colour are all read from that side.
        prop(PropBase::kTextBaselineStyle).AddValueInt(baseline.GetTextBaselineStyleType(kBottomSide));
        prop(PropBase::kTextBaselineThickness).AddValueDouble(reader.Width(S::kBaseline, s, kBottomSide));
        prop(PropBase::kTextBaselineColor).AddValueColor(reader.SideColor(S::kBaseline, s, kBottomSide));
        // The offset belongs to the whole object, whatever is edited.
        prop(PropBase::kTextBaselineOffset)
            .AddValueShort(Truncated(reader.Length(S::kSelf, S::kNormal, S::kBaselineShift).value));
    }

    bool borderImage = false;
    if (!o.bar && !line && !placeholder) {
        const StyleConverter k = reader.Classifier(c, s);
        // The same pair of codes that SetGraphicFillProps tests for a sliced image; the two tests
        // must be changed together.
        borderImage = k.GetGraphicFillType() == 3 && k.GetImageSizingType() == 3;
        SetGraphicFillProps(group, style, styleType, c, s, bounds, window, object);
    }

    // For these selections only the state values at the end are added. The fill step above leaves
    // them out as well, either here or by the early return in SetGraphicFillProps.
    const bool stateOnly = (o.bar && chosen(kBarSubObject))
        || (o.segment && (chosen(kSegmentSubObject) || dividers)) || placeholder;
    if (!stateOnly) {
        if (!icon) {
            bool skipBorders = false;
            Prop& thickness = prop(PropBase::kLineThickness);
            thickness.AddValueDouble(reader.Width(c, s, kLeftSide));
            // Each remaining side is added as a value of its own, so unequal sides are not reduced
            // to one of them.
            if (!dropDown)
                for (Side side : { kTopSide, kRightSide, kBottomSide })
                    thickness.AddValueDouble(reader.Width(c, s, side));

            int32_t t = 0;
            // The drawn effects are recognised by the top side alone. A drop-down selection keeps
            // 0, so all three hide flags below become true; with type 4 only the embossed flag is
            // false.
            if (!dropDown)
                t = reader.Classifier(c, s).GetLineStyleType(kTopSide);
            prop(PropBase::kLineStyleHideEmbossed).AddValueBool(t != kEmbossed);
            prop(PropBase::kLineStyleHideEngraved).AddValueBool(t != kEngraved);
            prop(PropBase::kLineStyleHideShadow).AddValueBool(t != kDropShadow);
            Prop& lineStyle = prop(PropBase::kLineStyle);
            if (t == kEmbossed || t == kEngraved || t == kDropShadow) {
                // An effect covers the whole outline, so one value stands for all sides.
                lineStyle.AddValueInt(t);
            } else {
                bool added = false;
                auto addType = [&](int32_t type) {
                    // Type 0 is held back here so that a side without a type does not count beside
                    // sides that have one. It is added once further down if no side supplied a
                    // type.
                    if (type != 0) {
                        lineStyle.AddValueInt(type);
                        added = true;
                    }
                };
                const StyleConverter inBorder = reader.Classifier(b, s);
                if (!dropDown)
                    for (Side side : { kTopSide, kRightSide, kBottomSide })
                        addType(inBorder.GetLineStyleType(side));
                addType(inBorder.GetLineStyleType(kLeftSide));
                if (field && !dropDownButton)
                    addType(reader.Classifier(S::kRepeatBorder, s).GetLineStyleType(kBottomSide));
                if (!added || !lineStyle.GetApplicable())
                    lineStyle.AddValueInt(0);
            }

            if (borderImage) {
                // With a border image neither line colour nor corner radii are added. An oval then
                // loses its side settings too, while a rectangle keeps them.
                skipBorders = line || oval;
            } else {
                Prop& color = prop(PropBase::kLineColor);
                color.AddValueColor(reader.SideColor(b, s, kLeftSide));
                if (!dropDown)
                    for (Side side : { kTopSide, kRightSide, kBottomSide })
                        color.AddValueColor(reader.SideColor(b, s, side));

                if (!line && !oval && !dropDownButton && !dividers) {
                    // In reading order: the two top corners, then bottom right and left.
                    std::array<S::Length, 4> radii;
                    // Marks the corners whose radius is not 0; these become the per-corner flags.
                    std::array<bool, 4> set {};
                    enum { kTL, kTR, kBR, kBL };
                    if (o.panel) {
                        // A tab or slide panel has separate properties for its top corners, read
                        // from the object itself. The bottom corners use the ordinary ones for
                        // every object.
                        radii[kTL] = reader.Radius(S::kSelf, s, S::kTabTopLeftRadius);
                        radii[kTR] = reader.Radius(S::kSelf, s, S::kTabTopRightRadius);
                    } else {
                        radii[kTR] = reader.Radius(c, s, S::kBorderTopRightRadius);
                        radii[kTL] = reader.Radius(c, s, S::kBorderTopLeftRadius);
                    }
                    radii[kBR] = reader.Radius(c, s, S::kBorderBottomRightRadius);
                    radii[kBL] = reader.Radius(c, s, S::kBorderBottomLeftRadius);
                    const auto order = o.panel ? std::array { kTL, kTR, kBR, kBL } : std::array { kTR, kTL, kBR, kBL };
                    Prop& radius = prop(PropBase::kLineCornerRadius);
                    bool any = false;
                    // Square corners are left out, so radii of 8, 8, 0 and 0 add 8 twice and set
                    // only the flags of the two rounded corners. A radius of 0.5 counts as rounded
                    // although its added value is 0.
                    for (int i : order)
                        if (!(radii[size_t(i)].value == 0)) {
                            radius.AddValueShort(Truncated(radii[size_t(i)].value));
                            set[size_t(i)] = any = true;
                        }
                    const std::pair<PropBase::Key, int> corners[] = { { PropBase::kLineCornerRadiusTopLeft, kTL },
                        { PropBase::kLineCornerRadiusTopRight, kTR }, { PropBase::kLineCornerRadiusBottomLeft, kBL },
                        { PropBase::kLineCornerRadiusBottomRight, kBR } };
                    // When all corners are square, a single 0 is added and the corner flags get no
                    // value.
                    if (any)
                        for (auto [key, i] : corners)
                            prop(key).AddValueBool(set[size_t(i)]);
                    else
                        radius.AddValueShort(0);
                    const bool noCorners = (slide && c == S::kDot) || (portal && c != S::kSelf);
                    // Must come after the radii are added, since GetMixed depends on them. With
                    // mixed radii the per-corner flags are made inapplicable, while the radius
                    // itself stays applicable unless noCorners holds.
                    if (radius.GetMixed() || noCorners)
                        for (auto [key, i] : corners)
                            prop(key).SetApplicable(false);
                    if (noCorners)
                        radius.SetApplicable(false);
                }
            }

            // A slide control is also a container, so it is let in first; otherwise it would be
            // shut out along with the tab control.
            if (slide || !(o.panel || o.container || skipBorders || dividers)) {
                auto drawn = [&](S::Component component, Side side) {
                    return reader.BorderStyle(component, s, side) != kNoBorder;
                };
                prop(PropBase::kFieldBorderLeft).AddValueBool(drawn(b, kLeftSide));
                if (!dropDown) {
                    prop(PropBase::kFieldBorderTop).AddValueBool(drawn(b, kTopSide));
                    prop(PropBase::kFieldBorderBottom).AddValueBool(drawn(b, kBottomSide));
                    prop(PropBase::kFieldBorderRight).AddValueBool(drawn(b, kRightSide));
                    prop(PropBase::kFieldBorderAll)
                        .AddValueBool(drawn(b, kLeftSide) && drawn(b, kTopSide) && drawn(b, kBottomSide)
                            && drawn(b, kRightSide));
                }
                if (field && !dropDownButton)
                    prop(PropBase::kFieldBorderBetweenReps).AddValueBool(drawn(S::kRepeatBorder, kBottomSide));
                // The popover's own sides get their values above but are then made inapplicable.
                // The setting for all sides together is not touched.
                if (popover && c == S::kSelf)
                    for (PropBase::Key key : { PropBase::kFieldBorderTop, PropBase::kFieldBorderLeft,
                             PropBase::kFieldBorderBottom, PropBase::kFieldBorderRight })
                        prop(key).SetApplicable(false);
            }
        }

        // Padding. The stand-in offsets of a slide control's and a
        // popover's contents are their padding.
        auto pad = [&](PropBase::Key key, S::Component component, S::Property p, S::Property as) {
            prop(key).AddValueDouble(reader.Converted(component, s, p, as));
        };
        // Left, top, right and bottom; a margin resolves as the padding of its side.
        auto pad4 = [&](S::Component component, const std::array<S::Property, 4>& properties) {
            // The keys, the properties passed in and kAs share one index, so all three must keep
            // the order left, top, right, bottom. For a text field, index 0 reads the left margin,
            // resolves it as left padding and adds it under the left key.
            const PropBase::Key keys[] = { PropBase::kPaddingLeft, PropBase::kPaddingTop, PropBase::kPaddingRight,
                PropBase::kPaddingBottom };
            constexpr S::Property kAs[] = { S::kPaddingLeft, S::kPaddingTop, S::kPaddingRight, S::kPaddingBottom };
            for (size_t i = 0; i < 4; ++i)
                pad(keys[i], component, properties[i], kAs[i]);
        };
        if (slide) {
            pad(PropBase::kPaddingLeft, S::kContents, S::kPaddingLeft, S::kPaddingLeft);
            pad(PropBase::kPaddingRight, S::kContents, S::kPaddingRight, S::kPaddingRight);
            pad(PropBase::kPaddingTop, S::kContents, S::kPaddingTop, S::kPaddingTop);
            // The bottom padding comes from the dot container, while the other three sides come
            // from the contents.
            pad(PropBase::kPaddingBottom, S::kDotContainer, S::kPaddingBottom, S::kPaddingBottom);
        } else if (popover) {
            pad(PropBase::kPaddingLeft, S::kContents, S::kPaddingLeft, S::kPaddingLeft);
            pad(PropBase::kPaddingRight, S::kContents, S::kPaddingRight, S::kPaddingRight);
            pad(PropBase::kPaddingBottom, S::kContents, S::kPaddingBottom, S::kPaddingBottom);
            // The top padding comes from the text component, while the other three sides come from
            // the contents.
            pad(PropBase::kPaddingTop, S::kText, S::kPaddingTop, S::kPaddingTop);
        } else if (o.bar) {
            if (dividers) {
                const auto* bar = dynamic_cast<const Vireo::SegmentedBarLayoutObject*>(object);
                using P = PropBase;
                // If the object is not a segmented bar layout object, the cast gives null and the
                // horizontal case applies.
                if (bar && bar->IsVertical()) {
                    prop(P::kPaddingLeft).SetApplicable(true);
                    prop(P::kPaddingRight).SetApplicable(true);
                    pad(P::kPaddingLeft, S::kButtonBarDividers, S::kPaddingLeft, S::kPaddingLeft);
                    pad(P::kPaddingRight, S::kButtonBarDividers, S::kPaddingRight, S::kPaddingRight);
                } else {
                    // Across a horizontal bar the dividers' side gaps show as its bottom and top.
                    prop(P::kPaddingBottom).SetApplicable(true);
                    prop(P::kPaddingTop).SetApplicable(true);
                    pad(P::kPaddingBottom, S::kButtonBarDividers, S::kPaddingRight, S::kPaddingBottom);
                    pad(P::kPaddingTop, S::kButtonBarDividers, S::kPaddingLeft, S::kPaddingTop);
                }
            } else if (!chosen(kSegmentIcon)) {
                // Apart from its dividers and the segment icon, a bar has no padding to show.
                for (PropBase::Key key : { PropBase::kPaddingLeft, PropBase::kPaddingTop, PropBase::kPaddingRight,
                         PropBase::kPaddingBottom })
                    prop(key).SetApplicable(false);
            }
        } else if ((o.Is(LO::kButton) || o.Is(LO::kPopoverButton)) && icon) {
            using B = Vireo::ButtonLayoutObject;
            const auto* button = dynamic_cast<const B*>(object);
            // An object of another class is treated as label only. No key is then chosen, and
            // nothing is added.
            const uint8_t at = button ? button->GetIconPosition() : uint8_t(B::kLabelOnly);
            // The gap lies on the label's side of the icon.
            const PropBase::Key key = at == B::kIconAbove ? PropBase::kPaddingBottom
                : at == B::kIconBelow                     ? PropBase::kPaddingTop
                : at == B::kIconLeft                      ? PropBase::kPaddingRight
                : at == B::kIconRight                     ? PropBase::kPaddingLeft
                                                          : nullptr;
            if (key) {
                prop(key).SetApplicable(true);
                pad(key, S::kIcon, S::kIconPadding, S::kIconPadding);
            }
        } else if (!(o.Is(LO::kGroup) || line || oval || o.Is(LO::kRectangle) || o.Is(LO::kRoundedRectangle) || portal
                       || icon || partChosen || dropDownButton || dividers)) {
            constexpr std::array kPaddings { S::kPaddingLeft, S::kPaddingTop, S::kPaddingRight, S::kPaddingBottom };
            // Must be tested before the plain field case, because a container field is a field too
            // but keeps its padding on the inner border.
            if (IsContainerField(window, object))
                pad4(S::kInnerBorder, kPaddings);
            else if (field)
                // A field's text margins are its padding.
                pad4(S::kText, { S::kMarginLeft, S::kMarginTop, S::kMarginRight, S::kMarginBottom });
            else
                pad4(o.Is(LO::kTabPanel) ? S::kTabInnerBorder : S::kInnerBorder, kPaddings);
        }

        if (!icon) {
            // Decides which shadows apply before either is added; the branches below narrow the
            // outer choice but never turn it back on.
            bool outer = !partChosen && !line && !(portal && c != S::kSelf) && !dropDownButton && !dividers;
            bool inner = true;
            S::Component innerComponent = S::kInnerBorder;
            if (slide) {
                outer = outer && c == S::kSelf;
                // A slide control shows its inner shadow only while its contents are edited in the
                // normal state.
                inner = c == S::kContents && s == S::kNormal;
                innerComponent = S::kContents;
            } else if (popover) {
                outer = outer && c == S::kSelf;
                inner = c == S::kContents;
                innerComponent = S::kContents;
            } else if (o.bar || line || o.Is(LO::kTabPanel) || (portal && c != S::kSelf)) {
                inner = false;
            } else {
                // A drop-down button takes its inner shadow from the icon component. A segment has
                // no outer shadow.
                innerComponent = dropDownButton ? S::kIcon : S::kInnerBorder;
                if (!dropDownButton && o.segment)
                    outer = false;
            }
            // The outer shadow is read from the object itself whatever component is edited; only
            // the inner one depends on the choice above.
            if (outer)
                AddShadow(group, reader.Shadows(S::kSelf, s), false);
            if (inner)
                AddShadow(group, reader.Shadows(innerComponent, s), true);
        }
    }

    // Added for every selection, including those that skip everything above, so the state and
    // component being edited are always reported.
    prop(PropBase::kObjectStateType).AddValueInt(view.GetStateSelectedIndex());
    prop(PropBase::kObjectState).AddValueState(s);
    prop(PropBase::kObjectSubComponent).AddValueComponent(c);
    // Does not depend on the object or its style: it tells whether a copied style is at hand.
    prop(PropBase::kObjectStyleCopied).AddValueBool(LayoutCommands::HasCopiedStyle());
}
