/*
 * Flattens an object's style, resolved against its theme, component and state, into the plain
 * StyleValues that StyleConverter reads. FromStyle does the work in one pass: background color,
 * gradient and picture, then borders, corners, spacing, effects, icon and text alignment. The
 * helpers above it translate single model values and supply defaults where a property is missing.
 * Several results are bare integer codes that StyleConverter tests for, so both must change
 * together.
 */
#include "DesignSurface/StyleValues.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A color of none keeps its channels but becomes fully transparent.
igColor ToColor(const Vireo::TNStyle::Color& c) { return { c.red, c.green, c.blue, c.none ? 0.f : c.alpha }; }

// Start and end positions (percent of the box) of a CSS-style angle.
void PositionsForAngle(double angle, StyleValues::Position& start, StyleValues::Position& end)
{
    double rad = angle * M_PI / 180;
    double dx = std::cos(rad), dy = std::sin(rad);
    // Stretches the direction until its longer part is 50, so the line through the centre ends on
    // the edge of the box. An angle of 90 runs from (50, 0) to (50, 100), and 45 from (0, 0) to
    // (100, 100). The divisor cannot be 0, as sine and cosine are never both 0.
    double scale = 50 / std::max(std::fabs(dx), std::fabs(dy));
    start = { 50 - dx * scale, 50 - dy * scale, false };
    end = { 50 + dx * scale, 50 + dy * scale, false };
}

// Any unit other than percent is taken as points, and isAuto keeps its default.
StyleValues::Length ToLength(const Vireo::TNStyle::Length& l)
{
    StyleValues::Length out;
    out.value = l.value;
    out.unit = l.unit == Vireo::TNStyle::Length::kPercent ? StyleValues::Length::kPercent : StyleValues::Length::kPoints;
    return out;
}

StyleValues::Gradient ToGradient(const Vireo::TNStyle::Gradient& g)
{
    StyleValues::Gradient out;
    out.kind = g.radial ? StyleValues::Gradient::kRadial : StyleValues::Gradient::kLinear;
    // The model's angles run from the x axis (90 is top to bottom); the
    // box painter's classes count from the top, as CSS does.
    out.angle = std::fmod(g.angle + 90, 360.0);
    // Takes the model's angle, not the shifted one: for a model angle of 90, out.angle is 180
    // while the positions run from the top edge to the bottom.
    PositionsForAngle(g.angle, out.start, out.end);
    // Points set on the gradient replace what the angle gives.
    for (auto [from, to] : { std::pair { &g.start, &out.start }, { &g.end, &out.end } })
        if (from->set)
            *to = { from->x, from->y, from->unit != Vireo::TNStyle::Length::kPercent };
    for (const auto& s : g.stops)
        out.stops.push_back({ s.position, ToColor(s.color) });
    return out;
}

// Reads a property as type T. An unset property and one holding another type both give a default
// T, so callers need no null checks.
template <typename T>
T Resolved(const Vireo::BaseStyleConverter& c, Vireo::TNStyle::Property p)
{
    const Vireo::TNStyle::Value* v = c.Resolve(p);
    const T* t = v ? std::get_if<T>(v) : nullptr;
    return t ? *t : T {};
}

// A picture's placement: the separate size, position and repeat where they
// are set, else what its scaling says.
void PlacePicture(const Vireo::BaseStyleConverter& c, const Vireo::TNStyle::Image& picture, StyleValues::Image& img,
    int32_t& sizeKind)
{
    using P = Vireo::TNStyle;
    const auto repeat = Resolved<P::BackgroundRepeat>(c, P::kBackgroundRepeat);
    // The fallback for each axis that has no repeat of its own: 1 for a tiled picture, 4 for any
    // other scaling.
    const int32_t byScaling = picture.scaling == P::Image::kTile ? 1 : 4;
    img.repeatX = repeat.x == P::BackgroundRepeat::kAuto ? byScaling : repeat.x;
    img.repeatY = repeat.y == P::BackgroundRepeat::kAuto ? byScaling : repeat.y;
    const auto size = Resolved<P::BackgroundSize>(c, P::kBackgroundSize);
    // An explicit contain or cover wins over the picture's scaling. A given size fills in width
    // and height and leaves sizeKind at its default, and only without a size does the scaling
    // decide.
    switch (size.kind) {
    case P::BackgroundSize::kContain: img.sizeKind = 3; break;
    case P::BackgroundSize::kCover: img.sizeKind = 4; break;
    case P::BackgroundSize::kGiven:
        img.width = size.width.value;
        img.height = size.height.value;
        img.widthInPercent = size.width.unit == P::Length::kPercent;
        img.heightInPercent = size.height.unit == P::Length::kPercent;
        break;
    default:
        img.sizeKind = picture.scaling == P::Image::kFit ? 3 : picture.scaling == P::Image::kFill ? 4 : 0;
    }
    // The kind is copied out to the style's backgroundSizeKind too, because GetImageSizingType
    // reads it there and not from the image.
    sizeKind = img.sizeKind;
    const auto at = Resolved<P::BackgroundPosition>(c, P::kBackgroundPosition);
    img.positionX = at.x.value;
    img.positionY = at.y.value;
    img.positionXInPercent = at.x.unit == P::Length::kPercent;
    img.positionYInPercent = at.y.unit == P::Length::kPercent;
}

}

StyleValues StyleValues::FromStyle(const Vireo::ObjectStyle& style, const Vireo::TNTheme& theme, uint8_t kind,
    Vireo::TNStyle::Component component, Vireo::TNStyle::State state, uint8_t controlType)
{
    using P = Vireo::TNStyle;
    Vireo::BaseStyleConverter c(style, theme, kind, component, state, controlType);
    StyleValues v;
    Vireo::TNStyle::Color bg = c.GetColor(P::kBackgroundColor);
    v.backgroundColor = ToColor(bg);
    // A fully transparent color does not count as a fill, so GetGraphicFillType gives 0 for it
    // when there is no picture or gradient.
    v.backgroundHasColorFill = !bg.none && bg.alpha > 0;
    Vireo::TNStyle::Gradient g = c.GetGradient(P::kBackgroundGradient);
    // The gradient is added before any picture. With both set it is therefore the first image, the
    // one StyleConverter takes the fill type from.
    if (!g.stops.empty()) {
        Image img;
        img.kind = Image::kGradient;
        img.gradient = ToGradient(g);
        v.backgroundImages.push_back(std::move(img));
    }
    // A picture by its name (a theme resource or the file's): placed,
    // sized and repeated as the style says, or drawn in nine slices.
    const Vireo::TNStyle::Image themed = c.GetImage(P::kBackgroundImage);
    // A sliced picture becomes the border image and is not added to backgroundImages, so size,
    // position and repeat are not read for it.
    if (!themed.name.empty() && themed.scaling == Vireo::TNStyle::Image::kSlice) {
        const auto slices = Resolved<P::ImageSlices>(c, P::kBorderImageSlice);
        v.borderImageKind = 1;
        v.borderImage.key = themed.name;
        v.borderImage.slices
            = { ToLength(slices.top), ToLength(slices.right), ToLength(slices.bottom), ToLength(slices.left) };
        v.borderImage.fill = slices.fill;
    } else if (!themed.name.empty()) {
        Image img;
        img.kind = Image::kStored;
        img.key = themed.name;
        PlacePicture(c, themed, img, v.backgroundSizeKind);
        v.backgroundRepeatX = img.repeatX;
        v.backgroundRepeatY = img.repeatY;
        v.backgroundImages.push_back(std::move(img));
    }
    // Each side's and corner's own value, else the one for every side.
    struct SideKeys {
        P::Property style, width, color;
    };
    // The order top, right, bottom, left must match v.sides, since both are indexed by i.
    constexpr SideKeys kSides[] = { { P::kBorderTopStyle, P::kBorderTopWidth, P::kBorderTopColor },
        { P::kBorderRightStyle, P::kBorderRightWidth, P::kBorderRightColor },
        { P::kBorderBottomStyle, P::kBorderBottomWidth, P::kBorderBottomColor },
        { P::kBorderLeftStyle, P::kBorderLeftWidth, P::kBorderLeftColor } };
    for (size_t i = 0; i < v.sides.size(); ++i) {
        const P::Value* cv = c.ResolveSide(kSides[i].color, P::kBorderColor);
        const P::Value* wv = c.ResolveSide(kSides[i].width, P::kBorderWidth);
        const P::Value* sv = c.ResolveSide(kSides[i].style, P::kBorderWidth);
        // get_if gives null for a value of another type, so a mistyped value is treated like an
        // unset one: no color, or width 0.
        const P::Color* color = cv ? std::get_if<P::Color>(cv) : nullptr;
        const P::Length* width = wv ? std::get_if<P::Length>(wv) : nullptr;
        const std::string* code = sv ? std::get_if<std::string>(sv) : nullptr;
        const P::Color border = color ? *color : P::kNoColor;
        const float w = width ? width->value : 0;
        Side& side = v.sides[i];
        side.color = ToColor(border);
        side.width = w;
        // A side counts as drawn, style 5, only with both a width above 0 and a color; otherwise
        // it is 1.
        side.style = (w > 0 && !border.none) ? 5 : 1;
        // A code refines a side that is drawn but cannot bring back one that is not: with width 0
        // the style stays 1 whatever the code says. Text that does not start with a number gives
        // 0.
        if (code && side.style != 1)
            side.style = std::atoi(code->c_str());
    }
    // The corners run row by row, not clockwise as the sides do, and this order fixes what each
    // index of v.radii means.
    constexpr P::Property kCorners[] = { P::kBorderTopLeftRadius, P::kBorderTopRightRadius, P::kBorderBottomLeftRadius,
        P::kBorderBottomRightRadius };
    for (size_t i = 0; i < v.radii.size(); ++i) {
        const P::Value* rv = c.ResolveSide(kCorners[i], P::kBorderRadius);
        const P::Length* radius = rv ? std::get_if<P::Length>(rv) : nullptr;
        v.radii[i] = radius ? radius->value : 0;
    }
    v.paddings = { ToLength(c.GetLength(P::kPaddingTop)), ToLength(c.GetLength(P::kPaddingRight)),
        ToLength(c.GetLength(P::kPaddingBottom)), ToLength(c.GetLength(P::kPaddingLeft)) };
    v.margins[1] = ToLength(c.GetLength(P::kMarginRight));
    v.margins[2] = ToLength(c.GetLength(P::kMarginBottom));
    const std::string effect = c.GetText(P::kFillEffect);
    // Only a single digit is accepted: "4" gives 4, while "12" and an empty text give 0, which
    // means no effect to GetLineStyleType.
    v.fillEffect = effect.size() == 1 && effect[0] >= '0' && effect[0] <= '9' ? effect[0] - '0' : 0;
    const auto shadows = Vireo::TNStyle::ParseBoxShadows(c.GetText(P::kBoxShadow));
    // Only the first shadow of the list is kept. With no shadows, v.shadow keeps its defaults.
    if (!shadows.empty()) {
        const auto& first = shadows.front();
        v.shadow.kind = 1;
        v.shadow.color = ToColor(first.color);
        v.shadow.offsetX = ToLength(first.offsetX);
        v.shadow.offsetY = ToLength(first.offsetY);
        v.shadow.blur = ToLength(first.blur);
        v.shadow.spread = ToLength(first.spread);
        v.shadow.inset = first.inset;
    }
    // The icon is a component with a style of its own, so it needs a second converter. Its color
    // is the text color resolved for that component.
    Vireo::BaseStyleConverter icon(style, theme, kind, P::kIcon, state, controlType);
    v.iconColor = ToColor(icon.GetColor(P::kTextColor));
    if (const P::Gradient ig = icon.GetGradient(P::kIconGradient); !ig.stops.empty())
        v.iconGradient = ToGradient(ig);
    std::string align = c.GetText(P::kTextAlign);
    // Left is the default: an empty or unknown alignment also gives 1.
    v.textAlign = align == "center" ? 2 : align == "right" ? 3 : align == "justify" ? 4 : 1;
    return v;
}
