/*
 * Builds the two built-in themes and answers style lookups against a theme. Build puts a full base
 * style under kind 0, then smaller styles for single layout kinds and field controls, and last the
 * named styles. GetKindStyle drops back to kind 0 for a kind without an entry, while FindKindStyle
 * and GetNamedStyle return null when nothing matches. Classic and Modern each build their theme on
 * first use and hand out the same object from then on.
 */
#include "Trellis/TNTheme.h"

#include "Trellis/ContainmentStyle.h"
#include "Trellis/LayoutPart.h"

namespace Vireo {

namespace {

using S = TNStyle;

// Channels run from 0 to 255 and are scaled to 0 to 1, so Rgb(51, 51, 51) gives 0.2 each; a is
// passed on unscaled and is opaque at 1.
S::Color Rgb(int r, int g, int b, float a = 1) { return S::Color { r / 255.f, g / 255.f, b / 255.f, a, false }; }
S::Length Pt(float v) { return S::Length { v, S::Length::kPoints }; }

// Every property of every component in the normal state, so that lookups
// through the theme always end with a value.
S DefaultStyle(bool classic)
{
    S s;
    // A property added to TNStyle needs a value in this loop too, or a lookup that falls through
    // to the base style could end without one. Only text colour, font family and font size depend
    // on the theme here; values that differ by component come after the loop.
    for (int c = 0; c < S::kComponentCount; ++c) {
        auto comp = S::Component(c);
        s.Set(comp, S::kNormal, S::kBackgroundColor, S::kNoColor);
        s.Set(comp, S::kNormal, S::kBackgroundGradient, S::Gradient {});
        s.Set(comp, S::kNormal, S::kTextColor, classic ? Rgb(0, 0, 0) : Rgb(51, 51, 51));
        s.Set(comp, S::kNormal, S::kBorderColor, S::kNoColor);
        s.Set(comp, S::kNormal, S::kBorderWidth, Pt(0));
        s.Set(comp, S::kNormal, S::kBorderRadius, Pt(0));
        for (auto p : { S::kPaddingTop, S::kPaddingLeft, S::kPaddingBottom, S::kPaddingRight })
            s.Set(comp, S::kNormal, p, Pt(0));
        s.Set(comp, S::kNormal, S::kFontFamily, std::string(classic ? "DejaVu Serif" : "DejaVu Sans"));
        s.Set(comp, S::kNormal, S::kFontSize, Pt(classic ? 12 : 13));
        s.Set(comp, S::kNormal, S::kFontWeight, std::string("normal"));
        s.Set(comp, S::kNormal, S::kFontStyle, std::string("normal"));
        s.Set(comp, S::kNormal, S::kTextAlign, std::string("left"));
        s.Set(comp, S::kNormal, S::kOpacity, S::Length { 100, S::Length::kPercent });
        s.Set(comp, S::kNormal, S::kBackgroundImage, S::Image {});
        s.Set(comp, S::kNormal, S::kIconImage, S::Image {});
        s.Set(comp, S::kNormal, S::kWidth, Pt(0));
        s.Set(comp, S::kNormal, S::kUseDefaultAppearance, std::string("true"));
        s.Set(comp, S::kNormal, S::kOverrideWithClassicTheme, std::string("false"));
        s.SetTextVerticalAlign(comp, S::kNormal, S::kAlignTop);
        s.Set(comp, S::kNormal, S::kPortalAltBackground, std::string("false"));
        s.Set(comp, S::kNormal, S::kUsePortalCurrentRowStyle, std::string("false"));
        // Table view's grid: solid lines of the border colour.
        s.Set(comp, S::kNormal, S::kBorderTopStyle, std::string("1"));
        s.Set(comp, S::kNormal, S::kBorderRightStyle, std::string("1"));
        s.Set(comp, S::kNormal, S::kBorderTopColor, Rgb(192, 192, 192));
        s.Set(comp, S::kNormal, S::kBorderRightColor, Rgb(192, 192, 192));
        s.Set(comp, S::kNormal, S::kFillEffect, std::string("0"));
        s.Set(comp, S::kNormal, S::kBoxShadow, std::string("none"));
        s.Set(comp, S::kNormal, S::kBoxShadowPersist, std::string("none"));
        // A line height of 0 is the font's own line (single spacing).
        for (auto p : { S::kMarginLeft, S::kMarginTop, S::kMarginRight, S::kMarginBottom, S::kBaselineShift,
                 S::kIconPadding, S::kLineHeight, S::kSpaceBefore, S::kSpaceAfter })
            s.Set(comp, S::kNormal, p, Pt(0));
        s.Set(comp, S::kNormal, S::kIconType, std::string("0"));
        s.Set(comp, S::kNormal, S::kTextyField, std::string("false"));
        s.Set(comp, S::kNormal, S::kBorderLeftStyle, std::string("2"));
        s.Set(comp, S::kNormal, S::kBorderLeftWidth, Pt(0));
        s.Set(comp, S::kNormal, S::kBorderLeftColor, S::kNoColor);
        for (auto p : { S::kBorderTopWidth, S::kBorderRightWidth, S::kBorderBottomWidth, S::kBorderTopLeftRadius,
                 S::kBorderTopRightRadius, S::kBorderBottomRightRadius, S::kBorderBottomLeftRadius, S::kTabTopLeftRadius,
                 S::kTabTopRightRadius })
            s.Set(comp, S::kNormal, p, Pt(0));
        s.Set(comp, S::kNormal, S::kBorderBottomStyle, std::string("1"));
        s.Set(comp, S::kNormal, S::kBorderBottomColor, S::kNoColor);
        s.Set(comp, S::kNormal, S::kTableBackgroundColor, S::kNoColor);
        for (auto p : { S::kTategaki, S::kBordersBetweenReps, S::kBorderBaselineEnabled })
            s.Set(comp, S::kNormal, p, std::string("false"));
        // A picture sits at the top left and is sized and repeated as its
        // scaling says; in nine slices without insets it is stretched.
        s.Set(comp, S::kNormal, S::kBorderImageSlice, S::ImageSlices { {}, {}, {}, {}, true });
        s.Set(comp, S::kNormal, S::kBackgroundPosition, S::BackgroundPosition {});
        s.Set(comp, S::kNormal, S::kBackgroundSize, S::BackgroundSize {});
        s.Set(comp, S::kNormal, S::kBackgroundRepeat, S::BackgroundRepeat {});
        s.Set(comp, S::kNormal, S::kIconGradient, S::Gradient {});
    }
    // These have to follow the loop, which gives every component kNoColor as its background and
    // would overwrite them.
    s.Set(S::kPortalRowAlternate, S::kNormal, S::kBackgroundColor, classic ? Rgb(238, 238, 238) : Rgb(245, 247, 250));
    s.Set(S::kScrollbarTrack, S::kNormal, S::kBackgroundColor, Rgb(230, 230, 230));
    return s;
}

// The scroll bars of fields, portals and text views: the plain look in
// the classic theme, styled boxes otherwise.
S ScrollbarStyle(bool classic)
{
    S s;
    if (classic) {
        s.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(255, 255, 255));
        s.Set(S::kSelf, S::kNormal, S::kUseDefaultAppearance, std::string("true"));
        return s;
    }
    s.Set(S::kSelf, S::kNormal, S::kUseDefaultAppearance, std::string("false"));
    s.Set(S::kSelf, S::kNormal, S::kWidth, Pt(12));
    s.Set(S::kSelf, S::kNormal, S::kBackgroundColor, Rgb(242, 243, 245));
    s.Set(S::kSelf, S::kDisabled, S::kBackgroundColor, Rgb(250, 250, 250));
    // Both end buttons share one set of colours that darkens with use: red is 228 at rest, 210
    // under the pointer and 170 when pressed.
    for (auto button : { S::kScrollbarTopButton, S::kScrollbarBottomButton }) {
        s.Set(button, S::kNormal, S::kBackgroundColor, Rgb(228, 230, 234));
        s.Set(button, S::kHover, S::kBackgroundColor, Rgb(210, 214, 220));
        s.Set(button, S::kPressed, S::kBackgroundColor, Rgb(170, 176, 186));
        s.Set(button, S::kNormal, S::kTextColor, Rgb(90, 96, 106));
    }
    s.Set(S::kScrollbarThumb, S::kNormal, S::kBackgroundColor, Rgb(186, 191, 199));
    s.Set(S::kScrollbarThumb, S::kNormal, S::kBorderRadius, Pt(4));
    return s;
}

// Makes the common starting style of a kind: one fill, and one border, radius and padding for all
// sides, in points. Only the normal state of kSelf is filled in, so callers add text settings and
// other states to the result.
S Boxed(S::Color fill, S::Color border, float width, float radius, float padding)
{
    S s;
    s.Set(S::kSelf, S::kNormal, S::kBackgroundColor, fill);
    s.Set(S::kSelf, S::kNormal, S::kBorderColor, border);
    s.Set(S::kSelf, S::kNormal, S::kBorderWidth, Pt(width));
    s.Set(S::kSelf, S::kNormal, S::kBorderRadius, Pt(radius));
    for (auto p : { S::kPaddingTop, S::kPaddingLeft, S::kPaddingBottom, S::kPaddingRight })
        s.Set(S::kSelf, S::kNormal, p, Pt(padding));
    return s;
}

// A button bar, its segments divided by solid lines of the colour.
S ButtonBar(S bar, S::Color divider)
{
    // bar arrived by value, so the dividers go into a copy and the button style passed by Build
    // stays as it was.
    bar.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftWidth, Pt(1));
    bar.Set(S::kButtonBarDividers, S::kNormal, S::kBorderLeftColor, divider);
    return bar;
}

// A tab panel, its labels centred on their tabs.
S TabPanel(S panel)
{
    panel.Set(S::kText, S::kNormal, S::kTextAlign, std::string("center"));
    return panel;
}

// The icon component of a field's control style: its icon type, and in the
// modern theme a box of its own around the check marks.
S FieldIcon(const char* iconType, bool box, bool radio)
{
    // box is false in the classic theme, where the icon type is all that is set. radio matters
    // only when box is true: it lets an icon type other than "6" have the drawn frame, and it
    // makes that frame round.
    S s;
    s.Set(S::kIcon, S::kNormal, S::kIconType, std::string(iconType));
    s.Set(S::kIcon, S::kChecked, S::kIconType, std::string(iconType));
    if (!box)
        return s;
    s.Set(S::kIcon, S::kNormal, S::kUseDefaultAppearance, std::string("false"));
    // In the modern theme the arrow and calendar icons stop here, with the default appearance off
    // but no frame. Only radio buttons and icon type "6" go on.
    if (!radio && std::string(iconType) != "6")
        return s;
    s.Set(S::kIcon, S::kNormal, S::kBackgroundColor, Rgb(255, 255, 255));
    s.Set(S::kIcon, S::kNormal, S::kBorderColor, Rgb(96, 102, 112));
    s.Set(S::kIcon, S::kNormal, S::kBorderWidth, Pt(1));
    // A radius of 100 points is far more than half the 12-point width set below, which asks for a
    // fully round radio button; a check box gets slightly rounded corners of 2.
    s.Set(S::kIcon, S::kNormal, S::kBorderRadius, Pt(radio ? 100 : 2));
    s.Set(S::kIcon, S::kNormal, S::kTextColor, Rgb(51, 51, 51));
    s.Set(S::kIcon, S::kHover, S::kBorderColor, Rgb(64, 128, 230));
    s.Set(S::kIcon, S::kPressed, S::kBorderColor, Rgb(40, 90, 170));
    s.Set(S::kIcon, S::kPressed, S::kBackgroundColor, Rgb(214, 228, 250));
    s.Set(S::kIcon, S::kNormal, S::kWidth, Pt(12));
    return s;
}

// Layout-object kinds as the layout numbers them.
enum : uint8_t {
    // These names are easily confused with those of TNStyle: kText here is a layout kind, while
    // S::kText is a component, so the S:: prefix must be kept. Build gives kText no style, so
    // GetKindStyle answers for it with the base style.
    kField = 1, kText = 2, kGraphic = 3, kLine = 4, kRect = 5, kRoundRect = 6, kOval = 7, kPortal = 9, kButton = 10,
    kTab = 11, kTabPanel = 12, kExternal = 13, kPopoverButton = 14, kPopover = 15, kSlide = 16, kSlidePanel = 17,
    kButtonBar = 18
};

RefCountedObjPtr<TNTheme> Build(bool classic)
{
    auto theme = MakeRefCounted<TNTheme>(classic ? TNTheme::kClassicName : TNTheme::kModernName, classic);
    // Kind 0 is the entry GetKindStyle falls back to. Without it, a kind with no style of its own
    // would get an empty one.
    theme->SetKindStyle(0, DefaultStyle(classic));
    if (classic) {
        theme->SetKindStyle(kField, Boxed(Rgb(255, 255, 255), Rgb(0, 0, 0), 1, 0, 2));
        // One button style serves three kinds. Its grey goes from 221 to 187 when checked and to
        // 153 when pressed, and disabled text turns from the base black to grey.
        S button = Boxed(Rgb(221, 221, 221), Rgb(0, 0, 0), 1, 4, 3);
        button.Set(S::kSelf, S::kPressed, S::kBackgroundColor, Rgb(153, 153, 153));
        button.Set(S::kSelf, S::kChecked, S::kBackgroundColor, Rgb(187, 187, 187));
        button.Set(S::kText, S::kNormal, S::kTextAlign, std::string("center"));
        button.Set(S::kText, S::kDisabled, S::kTextColor, Rgb(150, 150, 150));
        theme->SetKindStyle(kButton, button);
        theme->SetKindStyle(kPopoverButton, button);
        theme->SetKindStyle(kButtonBar, ButtonBar(button, Rgb(0, 0, 0)));
        theme->SetKindStyle(kPortal, Boxed(Rgb(255, 255, 255), Rgb(0, 0, 0), 1, 0, 0));
        theme->SetKindStyle(kTab, Boxed(Rgb(221, 221, 221), Rgb(0, 0, 0), 1, 0, 0));
        theme->SetKindStyle(kTabPanel, TabPanel(Boxed(Rgb(255, 255, 255), Rgb(0, 0, 0), 1, 0, 0)));
        // Shapes have an outline and no fill; only the round rectangle gets a radius, 8 points.
        for (uint8_t k : { kLine, kRect, kRoundRect, kOval })
            theme->SetKindStyle(k, Boxed(S::kNoColor, Rgb(0, 0, 0), 1, k == kRoundRect ? 8.f : 0.f, 0));
    } else {
        S field = Boxed(Rgb(255, 255, 255), Rgb(204, 209, 217), 1, 3, 4);
        // Focus changes the border colour alone; the width is left at 1, so the box keeps its
        // size.
        field.Set(S::kSelf, S::kFocus, S::kBorderColor, Rgb(64, 128, 230));
        field.Set(S::kText, S::kPlaceholder, S::kTextColor, Rgb(160, 160, 160));
        theme->SetKindStyle(kField, field);
        S button = Boxed(Rgb(64, 128, 230), Rgb(48, 102, 190), 1, 4, 4);
        S::Gradient g { 90, { { 0, Rgb(90, 150, 240) }, { 1, Rgb(64, 128, 230) } } };
        button.Set(S::kSelf, S::kNormal, S::kBackgroundGradient, g);
        button.Set(S::kSelf, S::kHover, S::kBackgroundColor, Rgb(80, 140, 240));
        button.Set(S::kSelf, S::kPressed, S::kBackgroundColor, Rgb(40, 90, 170));
        // A checked segment and a disabled button show a flat fill.
        for (auto state : { S::kChecked, S::kDisabled })
            button.Set(S::kSelf, state, S::kBackgroundGradient, S::Gradient {});
        // Checked uses the same fill as pressed, so a selected bar segment looks held down.
        button.Set(S::kSelf, S::kChecked, S::kBackgroundColor, Rgb(40, 90, 170));
        button.Set(S::kSelf, S::kDisabled, S::kBackgroundColor, Rgb(196, 210, 235));
        button.Set(S::kText, S::kDisabled, S::kTextColor, Rgb(240, 244, 250));
        button.Set(S::kText, S::kNormal, S::kTextColor, Rgb(255, 255, 255));
        button.Set(S::kText, S::kNormal, S::kTextAlign, std::string("center"));
        theme->SetKindStyle(kButton, button);
        theme->SetKindStyle(kPopoverButton, button);
        theme->SetKindStyle(kButtonBar, ButtonBar(button, Rgb(48, 102, 190)));
        S portal = Boxed(Rgb(255, 255, 255), Rgb(204, 209, 217), 1, 0, 0);
        portal.Set(S::kPortalRow, S::kHover, S::kBackgroundColor, Rgb(232, 240, 252));
        // The active row is a component of its own, not a state of kPortalRow, so its colour is
        // set in the normal state.
        portal.Set(S::kActivePortalRow, S::kNormal, S::kBackgroundColor, Rgb(214, 228, 250));
        theme->SetKindStyle(kPortal, portal);
        theme->SetKindStyle(kTab, Boxed(Rgb(240, 242, 245), Rgb(204, 209, 217), 1, 4, 0));
        theme->SetKindStyle(kTabPanel, TabPanel(Boxed(Rgb(255, 255, 255), Rgb(204, 209, 217), 1, 0, 6)));
        S popover = Boxed(Rgb(255, 255, 255), Rgb(180, 186, 196), 1, 6, 8);
        popover.Set(S::kText, S::kNormal, S::kTextAlign, std::string("center"));
        theme->SetKindStyle(kPopover, popover);
        for (uint8_t k : { kLine, kRect, kRoundRect, kOval })
            theme->SetKindStyle(k, Boxed(S::kNoColor, Rgb(150, 150, 150), 1, k == kRoundRect ? 8.f : 0.f, 0));
    }
    // Lists and menus show the arrow, calendars the calendar; check boxes
    // the classic cross or the modern tick, radio buttons their dot.
    const bool box = !classic;
    // Field controls share the one-byte kind key with the layout kinds above, so their numbers
    // must not coincide with any of those. These styles touch only the icon component, not the
    // field's own box.
    theme->SetKindStyle(S::kFieldDropDownList, FieldIcon("2", box, false));
    theme->SetKindStyle(S::kFieldPopUpMenu, FieldIcon("2", box, false));
    theme->SetKindStyle(S::kFieldDropDownCalendar, FieldIcon("3", box, false));
    theme->SetKindStyle(S::kFieldCheckboxSet, FieldIcon(classic ? "4" : "6", box, false));
    theme->SetKindStyle(S::kFieldRadioButtonSet, FieldIcon("5", box, true));
    // Slides and graphics get an explicit invisible box rather than no entry, so FindKindStyle
    // returns a style for them instead of null.
    theme->SetKindStyle(kSlide, Boxed(S::kNoColor, S::kNoColor, 0, 0, 0));
    theme->SetKindStyle(kSlidePanel, Boxed(S::kNoColor, S::kNoColor, 0, 0, 0));
    theme->SetKindStyle(kExternal, Boxed(Rgb(255, 255, 255), Rgb(128, 128, 128), 1, 0, 0));
    theme->SetKindStyle(kGraphic, Boxed(S::kNoColor, S::kNoColor, 0, 0, 0));
    S title;
    title.Set(S::kText, S::kNormal, S::kFontSize, Pt(classic ? 18 : 20));
    title.Set(S::kText, S::kNormal, S::kFontWeight, std::string("bold"));
    theme->SetNamedStyle("Title", title);
    theme->SetNamedStyle("kScrollbar", ScrollbarStyle(classic));
    // The styles new fields and texts take in portals and, as the fallback,
    // in sub-summaries; the modern theme has one for each part as well.
    // Summary texts are bold.
    S bold;
    bold.Set(S::kText, S::kNormal, S::kFontWeight, std::string("bold"));
    // Registering an empty style still matters: GetNamedStyle then returns a style that changes
    // nothing, where an absent name would give null.
    for (int id : { ContainmentStyle::kPortalContainer, ContainmentStyle::kPortalEditBox })
        theme->SetNamedStyle(ContainmentStyle::GetStyleNameString(id), S {});
    for (int id : { ContainmentStyle::kLeadingSummary, ContainmentStyle::kTrailingSummary })
        theme->SetNamedStyle(ContainmentStyle::GetStyleNameString(id), bold);
    if (!classic) {
        using Part = LayoutPart;
        for (uint8_t part : { Part::kTitleHeader, Part::kHeader, Part::kLeadingGrandSummary, Part::kLeadingSubSummary,
                 Part::kFooter, Part::kTitleFooter, Part::kTopNavigation }) {
            // Only the two leading summary parts are bold, and only under the name asked for with
            // false; the name asked for with true gets an empty style in every listed part.
            const bool summary = part == Part::kLeadingGrandSummary || part == Part::kLeadingSubSummary;
            theme->SetNamedStyle(ContainmentStyle::GetTextObjectStyleNameForPart(*theme, part, false), summary ? bold : S {});
            theme->SetNamedStyle(ContainmentStyle::GetTextObjectStyleNameForPart(*theme, part, true), S {});
        }
    }
    theme->SetMetadataValue(0, "kVerticalFieldSpacing", "2");
    return theme;
}

}

// There is always a style to refer to: the kind's own, else that of kind 0, else a static empty
// one when the theme has no base. The first two live inside the theme, so it must outlive the
// reference.
const TNStyle& TNTheme::GetKindStyle(uint8_t kind) const
{
    auto it = m_kinds.find(kind);
    if (it != m_kinds.end())
        return it->second;
    static const TNStyle empty;
    auto def = m_kinds.find(0);
    return def != m_kinds.end() ? def->second : empty;
}

// Tells a kind with its own style from one that would only get the base, a difference GetKindStyle
// hides.
const TNStyle* TNTheme::FindKindStyle(uint8_t kind) const
{
    auto it = m_kinds.find(kind);
    return it == m_kinds.end() ? nullptr : &it->second;
}

const TNStyle* TNTheme::GetNamedStyle(const std::string& name) const
{
    auto it = m_named.find(name);
    return it == m_named.end() ? nullptr : &it->second;
}

// Custom styles, looked up by name and type, come before the theme's plain named styles, which
// take no account of type. An empty name is offered to the custom styles alone and otherwise gives
// null.
const TNStyle* TNTheme::GetNamedStyle(const std::string& name, uint8_t type) const
{
    if (const TNStyle* style = m_styles.GetCustomStyle(name, type))
        return style;
    return name.empty() ? nullptr : GetNamedStyle(name);
}

// The static is built once, on the first call, even when several threads arrive together. Every
// caller shares this one theme, so a change made through the pointer is seen by all of them.
RefCountedObjPtr<TNTheme> TNTheme::Classic()
{
    static RefCountedObjPtr<TNTheme> theme = Build(true);
    return theme;
}

RefCountedObjPtr<TNTheme> TNTheme::Modern()
{
    static RefCountedObjPtr<TNTheme> theme = Build(false);
    return theme;
}

// Only the theme asked for gets built. An unknown name gives null, which callers must test for
// before use.
RefCountedObjPtr<TNTheme> TNTheme::FindBuiltIn(const std::string& name)
{
    if (name == kClassicName)
        return Classic();
    if (name == kModernName)
        return Modern();
    return nullptr;
}

}
