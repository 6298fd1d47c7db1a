#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vireo {

class unistring;
struct SubObjectTypes;

// A set of style property values, addressed by component (the part of an
// object the value applies to), state and property.
class TNStyle {
public:
    enum Component : uint8_t {
        kSelf = 0, kInnerBorder, kText, kIcon, kContents, kScrollbarTrack, kPortalRow, kPortalRowAlternate,
        kTabPanel, kScrollbarTopButton, kScrollbarBottomButton, kScrollbarThumb, kActivePortalRow, kDot,
        kButtonBarDividers,
        // A field's text baseline line and the borders drawn between its
        // repetitions.
        kBaseline, kRepeatBorder,
        // A tab panel's tab, the box inside it, its body and the box inside that.
        kTab, kTabInnerBorder, kPanel, kPanelInnerBorder,
        // The box a slide control's dots sit in.
        kDotContainer, kComponentCount
    };
    enum State : uint8_t {
        kNormal = 0, kHover, kPressed, kFocus, kChecked, kPlaceholder, kDropTarget, kDisabled, kStateCount
    };
    enum Property : uint8_t {
        kBackgroundColor = 0, kBackgroundGradient, kTextColor, kBorderColor, kBorderWidth, kBorderRadius,
        kPaddingTop, kPaddingLeft, kPaddingBottom, kPaddingRight, kFontFamily, kFontSize, kFontWeight,
        kTextAlign, kOpacity, kBackgroundImage, kIconImage,
        // A width of the component; "true" or "false" flags.
        kWidth, kUseDefaultAppearance, kOverrideWithClassicTheme,
        // "top", "middle" or "bottom": where the text sits in its box.
        kTextVerticalAlign,
        // "true" or "false": a portal's alternate rows take their own
        // background; its current row takes the active-row style.
        kPortalAltBackground, kUsePortalCurrentRowStyle,
        // Table view's grid lines: a line style code (a number as text)
        // and a colour for the top and the right edge of each cell.
        kBorderTopStyle, kBorderRightStyle, kBorderTopColor, kBorderRightColor,
        // The drawn effect as a code (a number as text: 0 none, 1 embossed,
        // 2 engraved, 4 drop shadow); box shadows as text (BoxShadow);
        // outer margins; the check mark's icon code; "true" where a field
        // draws as text only.
        kFillEffect, kBoxShadow, kMarginRight, kMarginBottom, kIconType, kTextyField,
        // The left edge's own line: a style code (a number as text: 1
        // none, 3 dotted, 4 dashed, any other solid), width and colour;
        // the button bar's dividers are drawn with them.
        kBorderLeftStyle, kBorderLeftWidth, kBorderLeftColor,
        // The other sides' lines, by the same codes as the left edge's.
        kBorderTopWidth, kBorderRightWidth, kBorderBottomStyle, kBorderBottomWidth, kBorderBottomColor,
        // Corner radii (one length for both directions), and the top
        // corners of a panel's tab.
        kBorderTopLeftRadius, kBorderTopRightRadius, kBorderBottomRightRadius, kBorderBottomLeftRadius,
        kTabTopLeftRadius, kTabTopRightRadius,
        // The colour a table view fills behind a patterned background;
        // "true" or "false" flags: vertical writing, borders drawn between
        // repetitions, the text baseline line drawn.
        kTableBackgroundColor, kTategaki, kBordersBetweenReps, kBorderBaselineEnabled,
        // How far a field's text baseline line sits below the baseline; the
        // gap between an icon and its label; the outer margins' other sides.
        kBaselineShift, kIconPadding, kMarginLeft, kMarginTop,
        // A shadow switched off, kept for when it is switched on again.
        kBoxShadowPersist,
        // A background picture's placement (BackgroundPosition, Size,
        // Repeat), the insets a picture in nine slices is cut at
        // (ImageSlices) and an icon's gradient.
        kBorderImageSlice, kBackgroundPosition, kBackgroundSize, kBackgroundRepeat, kIconGradient,
        // The text's line spacing, baseline to baseline: points, or a
        // percentage of the font's line (100% single); the space before and
        // after each paragraph, in points or a percentage of the line.
        kLineHeight, kSpaceBefore, kSpaceAfter,
        // The text's slant: "normal" or "italic" (the family's italic or
        // oblique face).
        kFontStyle, kPropertyCount
    };
    // Style types beyond the layout-object kinds, which are types of their
    // own: parts, the alternate rows of a body, the layout background, and
    // kShape for a mix of lines, rectangles and ovals.
    // The field types follow the field's control style.
    enum : uint8_t { kPart = 100, kBodyPartAlt = 101, kLayoutBackground = 102, kShape = 103,
        kFieldEditBox = 104, kFieldTextArea = 105, kFieldDropDownList = 106, kFieldDropDownCalendar = 107,
        kFieldPopUpMenu = 108, kFieldCheckboxSet = 109, kFieldRadioButtonSet = 110, kUnknown = 255 };
    // Style types by id.
    struct ObjectType {
        // The type of the id: a layout-object kind or one of the types
        // above; kUnknown for any other id.
        static uint8_t LookupInstance(uint32_t id);
        // The type whose named styles and theme style the type takes: the
        // body's alternate rows are styled as parts, a field's control
        // style types as fields.
        static uint8_t GetStylableType(uint8_t type);
        // The name the type is shown by; a field's control-style types
        // are fields. Empty for kUnknown.
        static unistring GetDisplayName(uint8_t type);
    };
    // The sub-objects each type offers to style (StyleObjectType.h).
    using SubObjectTypes = Vireo::SubObjectTypes;
    static bool IsFieldType(uint8_t type) { return type >= kFieldEditBox && type <= kFieldRadioButtonSet; }
    static bool IsPartType(uint8_t type) { return type == kPart || type == kBodyPartAlt; }
    static bool IsShapeBased(uint8_t type) { return type == kShape || (type >= 4 && type <= 7); }

    // The codes of the vertical text alignments.
    enum VerticalAlign : int { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };

    struct Color {
        float red = 0, green = 0, blue = 0, alpha = 0;
        bool none = false; // "no colour": nothing is painted

        // Accepts #rgb, #rrggbb, #rrggbbaa, rgb(r,g,b), rgba(r,g,b,a),
        // "transparent", "none" and a few colour names.
        bool InitFromCSS(std::string_view css);
        // rgba(r,g,b,a) with 0-255 channels and a 0-1 alpha, or "none".
        std::string GetCSS() const;
        friend bool operator==(const Color&, const Color&) = default;
    };
    static const Color kDefaultColor; // opaque black
    static const Color kBlackColor;
    static const Color kNoColor;

    struct Length {
        enum Unit : uint8_t { kPercent = 1, kPoints = 6 };
        float value = 0;
        Unit unit = kPoints;
        friend bool operator==(const Length&, const Length&) = default;
    };
    struct GradientStop {
        float position = 0;
        Color color;
        friend bool operator==(const GradientStop&, const GradientStop&) = default;
    };
    // Where a gradient starts or ends in the box it fills, from its top left.
    struct GradientPoint {
        float x = 0, y = 0;
        Length::Unit unit = Length::kPercent;
        bool set = false;
        friend bool operator==(const GradientPoint&, const GradientPoint&) = default;
    };
    struct Gradient {
        Gradient() = default;
        Gradient(float a, std::vector<GradientStop> s) : angle(a), stops(std::move(s)) {}
        float angle = 90; // degrees; 90 runs top to bottom
        std::vector<GradientStop> stops;
        // Rings out from the start point instead of bands along the angle.
        bool radial = false;
        // Set points take the place of the angle.
        GradientPoint start, end;
        friend bool operator==(const Gradient&, const Gradient&) = default;
    };
    // A background or icon image by name, with how it fills the box.
    struct Image {
        enum Scaling : uint8_t { kOriginal = 0, kFit = 1, kFill = 2, kTile = 3, kSlice = 4 };
        std::string name;
        Scaling scaling = kOriginal;
        friend bool operator==(const Image&, const Image&) = default;
    };
    // Where a picture in nine slices is cut: insets from its top, right,
    // bottom and left edges, in points (picture pixels) or percent of the
    // picture; fill draws the middle slice too. Text form
    // "slices:10pt 12pt 10pt 12pt fill".
    struct ImageSlices {
        Length top, right, bottom, left;
        bool fill = false;
        friend bool operator==(const ImageSlices&, const ImageSlices&) = default;
    };
    // Where a background picture sits in its box, from the top left; a
    // percentage puts that point of the picture on that point of the box,
    // so 50% centres it. Text form "position:50% 100%".
    struct BackgroundPosition {
        Length x { 0, Length::kPercent }, y { 0, Length::kPercent };
        friend bool operator==(const BackgroundPosition&, const BackgroundPosition&) = default;
    };
    // The size a background picture is drawn at. kAuto follows the
    // picture's own scaling; a given width or height of zero keeps the
    // picture's own. Text form "size:auto", "size:contain", "size:cover",
    // "size:40pt 50%".
    struct BackgroundSize {
        enum Kind : uint8_t { kAuto = 0, kContain, kCover, kGiven };
        Kind kind = kAuto;
        Length width, height;
        friend bool operator==(const BackgroundSize&, const BackgroundSize&) = default;
    };
    // How a background picture repeats across and down. kAuto follows the
    // picture's own scaling. Text form "repeat:repeat no-repeat".
    struct BackgroundRepeat {
        enum Mode : uint8_t { kAuto = 0, kRepeat = 1, kSpace = 2, kRound = 3, kNoRepeat = 4 };
        Mode x = kAuto, y = kAuto;
        friend bool operator==(const BackgroundRepeat&, const BackgroundRepeat&) = default;
    };
    // One shadow of the kBoxShadow list, kept as text: offsets, blur and
    // spread in points, then the colour, "inset" last:
    // "2pt 2pt 0pt 0pt rgba(0,0,0,1) inset"; shadows are separated by ";".
    struct BoxShadow {
        Length offsetX, offsetY, blur, spread;
        Color color = Color { 0, 0, 0, 1, false };
        bool inset = false;
        friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
    };
    // The shadows of a text; none for "none", empty or malformed text.
    static std::vector<BoxShadow> ParseBoxShadows(std::string_view text);
    static std::string FormatBoxShadows(const std::vector<BoxShadow>& shadows);

    using Value = std::variant<Color, Gradient, Length, std::string, Image, ImageSlices, BackgroundPosition,
        BackgroundSize, BackgroundRepeat>;

    void Set(Component c, State s, Property p, Value v) { m_values.insert_or_assign(KeyOf(c, s, p), std::move(v)); }
    // Removes the value.
    void Clear(Component c, State s, Property p) { m_values.erase(KeyOf(c, s, p)); }
    const Value* Get(Component c, State s, Property p) const;
    bool Has(Component c, State s, Property p) const { return m_values.count(KeyOf(c, s, p)) != 0; }
    bool IsEmpty() const { return m_values.empty(); }
    // Values of o replace those here.
    void Merge(const TNStyle& o);

    // Every value in key order, for writers.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const auto& [k, v] : m_values)
            f(Component(k >> 16), State((k >> 8) & 0xFF), Property(k & 0xFF), v);
    }

    friend bool operator==(const TNStyle&, const TNStyle&) = default;

    // The vertical text alignment code, -1 when the style sets none; any
    // code other than 1 and 2 is stored as top.
    int GetTextVerticalAlign(Component c, State s) const;
    void SetTextVerticalAlign(Component c, State s, int code);

    static const char* ComponentName(Component c);
    static const char* StateName(State s);
    static const char* PropertyName(Property p);
    static std::optional<Component> ComponentFromName(std::string_view n);
    static std::optional<State> StateFromName(std::string_view n);
    static std::optional<Property> PropertyFromName(std::string_view n);

    // Textual form of a value ("color:rgba(...)", "length:4pt", ...) and back.
    static std::string ValueToText(const Value& v);
    static std::optional<Value> ValueFromText(std::string_view text);

private:
    static uint32_t KeyOf(Component c, State s, Property p) { return (uint32_t(c) << 16) | (uint32_t(s) << 8) | p; }
    std::map<uint32_t, Value> m_values;
};

}
