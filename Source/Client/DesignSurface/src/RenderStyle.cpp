/*
 * Turns the style values of one component, with its context and rectangle, into what is needed to
 * draw it: lengths, borders, radii, background layers, border image, shadow and content rectangle.
 * The constructor does this through SetFromStyle, whose steps build on each other: border widths
 * are settled before the layers and the content rectangle that are measured from them. SetRect
 * later carries a finished style to another rectangle, shifting the layers for a move and building
 * them again for a new size. Stored pictures are found by key through the context's imageData.
 */
#include "DesignSurface/RenderStyle.h"

#include "DesignSurface/SVGCacheMgr.h"
#include "DesignSurface/SVGImage.h"
#include "DesignSurface/SVGRenderStyle.h"

#include <algorithm>
#include <cmath>

namespace {

const BorderValue kOutline { igColor::kBlack, 0.25, 5 };
const igColor kTransparentWhite { 1, 1, 1, 0 };

BorderValue ToBorder(const StyleValues::Side& s) { return { s.color, s.width, s.style }; }

// Pixels per unit of an SVG picture cut into slices.
constexpr double kSVGSlicePixels = 4;

// An SVG picture's own size: its width and height, else its view box.
Vireo::CoordSize SVGNaturalSize(const SVGImage& svg)
{
    // A size given as a fraction is no size of the picture's own, so the view box is used instead.
    // A zero result means there is no size to go by, and BuildBorderImage then gives up.
    const SVGShapeGroup* root = svg.GetRoot();
    if (!root)
        return {};
    if (!root->sizeIsFraction && root->width > 0 && root->height > 0)
        return { root->width, root->height };
    if (root->hasViewBox)
        return { root->viewBoxWidth, root->viewBoxHeight };
    return {};
}

bool IsBoxComponent(Vireo::TNStyle::Component c)
{
    using T = Vireo::TNStyle;
    return c == T::kSelf || c == T::kInnerBorder || c == T::kTabPanel || c == T::kTab || c == T::kTabInnerBorder
        || c == T::kPanel || c == T::kPanelInnerBorder || c == T::kPortalRow || c == T::kPortalRowAlternate
        || c == T::kActivePortalRow;
}

}

RenderStyle::RenderStyle(const Vireo::CoordRect& rect, const StyleValues& values, Vireo::TNStyle::Component component,
    RenderBoxShape shape, const RenderStyleContext& context)
    : m_values(values), m_component(component), m_context(context), m_rect(rect), m_shape(shape)
{
    // SetFromStyle reads the members set in the list above, so they have to be in place first.
    SetFromStyle();
}

bool RenderStyle::ScaleRadii(Vireo::CoordSize& tl, Vireo::CoordSize& tr, Vireo::CoordSize& br, Vireo::CoordSize& bl,
    const Vireo::CoordRect& r)
{
    // One factor serves all four corners, so their proportions stay. In a box 100 wide, top radii
    // of 80 and 80 give 100 / 160 = 0.625, and both become 50 wide; the other corners shrink by
    // the same factor.
    double f = 1;
    auto limit = [&f](double total, double sum) {
        double q = total / sum;
        // A side without radii gives an infinite quotient, or NaN if the side is also zero long;
        // neither lowers the factor.
        if (!std::isnan(q))
            f = std::min(f, q);
    };
    limit(r.width, tl.width + tr.width);
    limit(r.width, bl.width + br.width);
    limit(r.height, tl.height + bl.height);
    limit(r.height, tr.height + br.height);
    if (f >= 1)
        return false;
    for (Vireo::CoordSize* s : { &tl, &tr, &br, &bl }) {
        s->width *= f;
        s->height *= f;
    }
    // After the multiplication rounding may leave a pair slightly longer than its side, so the
    // second radius of each pair is held to what the first leaves.
    tr.width = std::min(tr.width, r.width - tl.width);
    br.width = std::min(br.width, r.width - bl.width);
    bl.height = std::min(bl.height, r.height - tl.height);
    br.height = std::min(br.height, r.height - tr.height);
    return true;
}

void RenderStyle::ReadRadii()
{
    if (m_shape == kRenderBoxOval)
        return;
    // The radii are taken from the style values each time, not from the last scaled ones, so a box
    // that shrinks and grows again gets its full radii back.
    for (int i = 0; i < 4; ++i)
        m_borders.radii[i] = { m_values.radii[size_t(i)], m_values.radii[size_t(i)] };
    // The array runs top left, top right, bottom left, bottom right, while ScaleRadii takes the
    // corners clockwise; hence 3 before 2.
    m_radiiScaled = ScaleRadii(m_borders.radii[0], m_borders.radii[1], m_borders.radii[3], m_borders.radii[2], m_rect);
}

void RenderStyle::SetFromStyle()
{
    using T = Vireo::TNStyle;
    m_builtWithoutView = !m_context.hasView;
    StyleConverter c(m_rect, m_values);
    StyleConverter repeat(m_rect, m_context.repeatBorder);
    // Boxes fill their host from edge to edge; contents fill their box.
    BlockLayoutValues& layout = m_blockLayout;
    if (IsBoxComponent(m_component)) {
        layout.position = 3;
        layout.floatValue = 3;
        layout.clear = 4;
        layout.boxSizing = 1;
        m_width = m_height = {};
        m_left = m_top = m_right = m_bottom = { 0, RenderLength::kFixed };
    } else if (m_component == T::kContents && !m_context.isPortal && !m_context.isSlideControl
        && !m_context.isPopover) {
        layout.position = m_values.position;
        layout.floatValue = 3;
        layout.clear = 4;
        layout.boxSizing = 1;
        m_width = m_height = { 100, RenderLength::kPercent };
        m_left = m_top = m_right = m_bottom = {};
    } else {
        layout.position = m_values.position;
        layout.floatValue = m_values.floatValue;
        layout.clear = m_values.clear;
        layout.boxSizing = m_values.boxSizing;
        m_width = c.GetValueRenderLength(m_values.width);
        m_height = c.GetValueRenderLength(m_values.height);
        m_top = c.GetValueRenderLength(m_values.offsets[0]);
        m_right = c.GetValueRenderLength(m_values.offsets[1]);
        m_bottom = c.GetValueRenderLength(m_values.offsets[2]);
        m_left = c.GetValueRenderLength(m_values.offsets[3]);
    }
    for (int i = 0; i < 4; ++i) {
        m_margin[i] = c.GetValueRenderLength(m_values.margins[size_t(i)]);
        // The four values run top, right, bottom, left, so the odd indexes are the ones measured
        // along the width.
        m_marginPoints[i] = c.ConvertLength(m_values.margins[size_t(i)], i % 2 == 1);
        m_padding[i] = c.GetValueRenderLength(m_values.paddings[size_t(i)]);
    }
    m_iconColor = m_values.iconColor;
    m_iconGradient = m_values.iconGradient;

    // The outline modes are for an object's own field style with a view and no borrowed style.
    // They replace the style for the component itself and its inner border; other components still
    // read theirs. With both flags set the boxed form wins.
    bool outlineModes = m_context.isObjectStyle && m_context.isField && m_context.hasView && !m_context.borrowedStyle;
    bool boxed = outlineModes && (m_context.layoutViewFlags & 0x4000);
    bool underlined = outlineModes && (m_context.layoutViewFlags & 0x800);
    bool tableView = m_context.viewStyle == 2 && m_context.userMode != 2;
    bool readStyle = true;
    if (boxed || underlined) {
        if (m_component == T::kSelf) {
            if (boxed)
                m_borders.left = m_borders.right = m_borders.top = m_borders.bottom = kOutline;
            else if (tableView)
                m_borders.bottom = kOutline;
            m_background.color = kTransparentWhite;
            // SetRect checks this mark, so that a resize does not bring back the layers, border
            // image and radii skipped here.
            m_outlineOverride = true;
            readStyle = false;
        } else if (m_component == T::kInnerBorder) {
            m_background.color = kTransparentWhite;
            if (boxed)
                m_repeatBorder = kOutline;
            m_outlineOverride = true;
            readStyle = false;
        }
    }
    if (readStyle) {
        ReadRadii();
        m_borders.top = ToBorder(m_values.sides[0]);
        m_borders.right = ToBorder(m_values.sides[1]);
        m_borders.bottom = ToBorder(m_values.sides[2]);
        m_borders.left = ToBorder(m_values.sides[3]);
        // Kept as the style gives it, before the steps below may scale or replace the top border.
        m_styledTopBorder = m_borders.top;
        m_repeatBorder = ToBorder(m_context.repeatBorder.sides[2]);
        // This may scale the border widths, which the picture layers use to find the padding box,
        // so it comes before they are built.
        AdjustBordersAndPadding(c);
        m_background.color = m_values.backgroundColor;
        BuildBackgroundFillLayers(c);
        BuildBorderImage();
    }
    ComputeContentRect(c);
    m_graphicFillType = c.GetGraphicFillType();
    m_hasShadow = m_values.shadow.kind == 1;
    if (m_hasShadow) {
        m_shadow = c.Convert(m_values.shadow);
        m_shadowRaised = m_context.selfComponent.fillEffect == 4;
    }
    if (m_context.isObjectStyle && m_context.userMode == 2
        && (m_component == T::kSelf || (m_component == T::kInnerBorder && m_context.isField))) {
        // The component itself gets the fallback borders whatever its effect, an inner border just
        // for effects 1 and 2. For other effects only a repeat border of style 1 is replaced, and
        // then under state flag 512.
        int32_t effect = m_context.selfComponent.fillEffect;
        if (m_component == T::kSelf || effect == 1 || effect == 2)
            GetDrawSettings();
        else if ((m_context.stateFlags & 512) && m_repeatBorder.style == 1)
            m_repeatBorder = { igColor::kBlack, 1, 5 };
    }
    if (m_context.isPart)
        ApplyPartBorders();
    // These come after the general lengths because they override them: the track is fixed at 12,
    // and the contents or text get a right offset of 0.
    if (m_context.hasScrollBar) {
        if (m_component == T::kScrollbarTrack)
            m_width = { 12, RenderLength::kFixed };
        if ((m_context.isPortal && m_component == T::kContents) || (m_context.isField && m_component == T::kText))
            m_right = { 0, RenderLength::kFixed };
    }
    m_sizeDependent = c.DependsOnRect() || repeat.DependsOnRect();
}

void RenderStyle::BuildBackgroundFillLayers(const StyleConverter& c)
{
    // The method also runs on a resize, so the old layers have to go first or they would pile up.
    m_background.ClearFillLayers();
    // A button's icon comes from the context and takes the place of the style's background images.
    if (m_component == Vireo::TNStyle::kIcon && m_context.isButton) {
        StyleValues::Image icon;
        icon.kind = StyleValues::Image::kStored;
        icon.key = m_context.iconKey;
        m_background.AddFillLayer(StoredImageLayer(icon, true));
        return;
    }
    // The index also picks the gradient from the converter, so entries that yield no layer must
    // still be counted.
    for (size_t i = 0; i < m_values.backgroundImages.size(); ++i) {
        const StyleValues::Image& image = m_values.backgroundImages[i];
        if (image.kind == StyleValues::Image::kStored) {
            m_background.AddFillLayer(StoredImageLayer(image, false));
            continue;
        }
        if (image.kind != StyleValues::Image::kGradient)
            continue;
        auto layer = std::make_unique<FillLayer>();
        layer->SetGradient(std::make_unique<GradientData>(c.GetValueGradient(i)));
        layer->originRect = layer->clipRect = m_rect;
        m_background.AddFillLayer(std::move(layer));
    }
}

int32_t RenderStyle::IconPositionCode(int32_t textAlign, int32_t verticalAlign)
{
    // Codes run from 2 to 10, three for each horizontal place, with the vertical one added:
    // textAlign 2 with verticalAlign 1 gives 9. An unknown alignment gives 0, which
    // StoredImageLayer places at the top left.
    if (verticalAlign < 0 || verticalAlign > 2)
        return 0;
    switch (textAlign) {
    case 2:
        return 8 + verticalAlign;
    case 3:
        return 5 + verticalAlign;
    case 1:
    case 4:
        return 2 + verticalAlign;
    default:
        return 0;
    }
}

std::unique_ptr<IImage> RenderStyle::CreateImage(const Vireo::DBBinaryData* data, Vireo::CoordSize& size)
{
    // The size is cleared first, so it stays zero when there is no data or the picture does not
    // decode. The BMP stream is looked at only when there is no PNG stream.
    size = {};
    if (!data)
        return nullptr;
    std::unique_ptr<IImage> image;
    if (const std::vector<uint8_t>* png = data->GetStream(Vireo::DBBinaryData::Type("PNGf")))
        image = IImage::CreateFromEncodedRawBits(png->data(), png->size());
    else if (const std::vector<uint8_t>* bmp = data->GetStream(Vireo::DBBinaryData::Type("BMPf")))
        image = IImage::CreateFromEncodedRawBits(bmp->data(), bmp->size(), Vireo::QuadChar::kType_BMP);
    if (image)
        size = { double(image->GetPixelWidth()), double(image->GetPixelHeight()) };
    return image;
}

std::unique_ptr<FillLayer> RenderStyle::StoredImageLayer(const StyleValues::Image& image, bool iconMode)
{
    // Null comes back for a missing lookup, key, data or picture. For an SVG the natural size
    // stays zero, which turns off the steps below that need the picture's shape.
    if (!m_context.imageData || image.key.empty())
        return nullptr;
    const Vireo::DBBinaryData* data = m_context.imageData(image.key);
    if (!data)
        return nullptr;
    auto layer = std::make_unique<FillLayer>();
    Vireo::CoordSize natural;
    if (data->HasStream(SVGCacheMgr::SVGStreamType())) {
        const SVGImage* svg = SVGCacheMgr::sharedInstance().GenerateAndCacheSVGImage(*data, m_context.fileUser);
        if (!svg)
            return nullptr;
        layer->SetSVGImage(svg);
    } else {
        auto bitmap = CreateImage(data, natural);
        if (!bitmap)
            return nullptr;
        layer->SetImage(std::move(bitmap));
    }
    // Background box 2 is the padding box, box 1 the border box.
    Vireo::CoordRect padding { m_rect.left + m_borders.BorderLeftWidth(), m_rect.top + m_borders.BorderTopWidth(),
        m_rect.width - m_borders.BorderLeftWidth() - m_borders.BorderRightWidth(),
        m_rect.height - m_borders.BorderTopWidth() - m_borders.BorderBottomWidth() };
    if (!iconMode) {
        // A positive size wins, as a share of the padding box if in percent: 50 percent of 200 is
        // 100. Zero or less stands for the picture's natural size.
        auto given = [](double v, bool percent, double box, double own) {
            return v > 0 ? (percent ? box * v / 100 : v) : own;
        };
        double w = given(image.width, image.widthInPercent, padding.width, natural.width);
        double h = given(image.height, image.heightInPercent, padding.height, natural.height);
        // Fitted inside the box or covering it, in the picture's shape.
        if ((image.sizeKind == 3 || image.sizeKind == 4) && natural.width > 0 && natural.height > 0) {
            const double across = padding.width / natural.width, down = padding.height / natural.height;
            // A picture of 100 by 50 in a box of 200 by 200 has the factors 2 and 4. Kind 3 takes
            // 2 and gives 200 by 100, inside the box; kind 4 takes 4 and gives 400 by 200, which
            // covers it.
            const double scale = image.sizeKind == 3 ? std::min(across, down) : std::max(across, down);
            w = natural.width * scale;
            h = natural.height * scale;
        }
        layer->width = w;
        layer->height = h;
        // A percentage applies to the room the picture leaves, so 50 centres it: 200 - 80 leaves
        // 120, and the offset is 60. For a picture wider than the box the room is negative, and it
        // sticks out equally on both sides.
        auto at = [](double v, bool percent, double room) { return percent ? room * v / 100 : v; };
        layer->x = image.x + at(image.positionX, image.positionXInPercent, padding.width - w);
        layer->y = image.y + at(image.positionY, image.positionYInPercent, padding.height - h);
        layer->originRect = padding;
        // The picture is placed from the padding box but clipped to the whole rectangle, so it can
        // show beneath the borders.
        layer->clipRect = m_rect;
        layer->repeatX = image.repeatX;
        layer->repeatY = image.repeatY;
        return layer;
    }
    double s = m_context.iconSize;
    int32_t code = IconPositionCode(m_context.selfComponent.textAlign, m_context.selfComponent.verticalAlign);
    // Undoes the packing of IconPositionCode: code 9 gives 0.5 across and (7 % 3) * 0.5 = 0.5
    // down, the middle of the box.
    double fx = code >= 8 ? 0.5 : code >= 5 ? 1 : 0;
    double fy = code == 0 ? 0 : ((code - 2) % 3) * 0.5;
    layer->width = layer->height = s;
    layer->x = (padding.width - s) * fx;
    layer->y = (padding.height - s) * fy;
    layer->originRect = padding;
    layer->clipRect = m_rect;
    layer->repeatX = layer->repeatY = 4;
    // The square slot is narrowed to the bitmap's shape and the icon centred in it. For a slot of
    // 32, a bitmap of 16 by 32 has the ratio 0.5, so it gets a width of 16 and moves 8 to the
    // right.
    if (layer->GetImage() && natural.height > 0) {
        double r = natural.width / natural.height;
        if (r < 1) {
            double w = r * layer->width;
            layer->x += (layer->width - w) / 2;
            layer->width = w;
        } else if (r > 1) {
            double h = layer->height / r;
            layer->y += (layer->height - h) / 2;
            layer->height = h;
        }
    }
    return layer;
}

void RenderStyle::BuildBorderImage()
{
    // Cleared before the early returns, so a style without a usable picture keeps no border image
    // from an earlier build.
    m_borders.ImagedBox() = {};
    const StyleValues::BorderImage& b = m_values.borderImage;
    if (m_values.borderImageKind == 0 || b.key.empty() || !m_context.imageData)
        return;
    Vireo::CoordSize natural;
    // An SVG picture is drawn at its own size, a few pixels to its unit,
    // and cut as a bitmap is; the insets stay in the picture's units.
    double pixelsPerUnit = 1;
    std::unique_ptr<IImage> image;
    const Vireo::DBBinaryData* data = m_context.imageData(b.key);
    if (data && data->HasStream(SVGCacheMgr::SVGStreamType())) {
        const SVGImage* svg = SVGCacheMgr::sharedInstance().GenerateAndCacheSVGImage(*data, m_context.fileUser);
        natural = svg ? SVGNaturalSize(*svg) : Vireo::CoordSize {};
        if (natural.width <= 0 || natural.height <= 0)
            return;
        pixelsPerUnit = kSVGSlicePixels;
        const SVGRenderStyle rs(*this);
        image = svg->RenderAsBitmapImage({ natural.width * pixelsPerUnit, natural.height * pixelsPerUnit }, &rs);
    } else {
        image = CreateImage(data, natural);
    }
    if (!image || natural.width <= 0 || natural.height <= 0)
        return;
    // Insets in picture pixels, each pair kept within the picture and the box.
    auto inset = [](const StyleValues::Length& l, double along) {
        // Percentages are of the picture's own side, and the result is held between zero and that
        // side.
        return std::clamp(l.unit == StyleValues::Length::kPercent ? along * l.value / 100 : l.value, 0.0, along);
    };
    double top = inset(b.slices[0], natural.height), right = inset(b.slices[1], natural.width),
           bottom = inset(b.slices[2], natural.height), left = inset(b.slices[3], natural.width);
    auto fit = [](double& a, double& b, double limit) {
        // Both insets shrink by one factor when together they exceed the limit: 20 and 20 within
        // 30 become 15 and 15. The second test keeps a zero sum out of the division.
        if (a + b > limit && a + b > 0) {
            const double f = limit / (a + b);
            a *= f;
            b *= f;
        }
    };
    fit(left, right, natural.width);
    fit(top, bottom, natural.height);
    IGraphics::ImagedBox& box = m_borders.ImagedBox();
    // The slices count pixels of the bitmap, and the widths below count units of the box. An SVG
    // 30 wide with insets of 15 is drawn 120 pixels wide and cut at 60; in a box 20 wide both
    // border widths are then fitted to 10.
    box.slice = { left * pixelsPerUnit, top * pixelsPerUnit, right * pixelsPerUnit, bottom * pixelsPerUnit };
    double dl = left, dt = top, dr = right, db = bottom;
    fit(dl, dr, m_rect.width);
    fit(dt, db, m_rect.height);
    box.widths = { dl, dt, dr, db };
    box.repeatH = box.repeatV = 0;
    box.fill = b.fill;
    box.image = std::move(image);
}

void RenderStyle::ApplyPartBorders()
{
    const BorderValue line { igColor::kBlack, 1, 5 };
    if (m_context.userMode != 3 && m_context.userMode != 4) {
        // In a core table view the line takes the place of a border of style 1 alone; under the
        // classic theme in view style 1 it replaces whatever border is there.
        if (m_context.coreTableView) {
            if (m_context.isHeaderPart && m_borders.bottom.style == 1)
                m_borders.bottom = line;
            if (m_context.isFooterPart && m_borders.top.style == 1)
                m_borders.top = line;
        } else if (m_context.classicTheme && m_context.viewStyle == 1 && m_context.userMode != 2) {
            if (m_context.isHeaderPart)
                m_borders.bottom = line;
            if (m_context.isFooterPart)
                m_borders.top = line;
        }
    }
    // The part itself carries the shadow set on its inner border, converted with the inner
    // border's values and this rectangle.
    if (m_component == Vireo::TNStyle::kSelf && m_context.innerBorderComponent.shadow.kind == 1) {
        StyleConverter c(m_rect, m_context.innerBorderComponent);
        m_hasShadow = true;
        m_shadow = c.Convert(m_context.innerBorderComponent.shadow);
    }
}

void RenderStyle::GetDrawSettings()
{
    BorderValue fallback { igColor::kBlack, 1.0, 5 };
    // The order matters when both state flags are set: a field that is not a pop-up menu gets
    // black before the grey for text boxes is considered. With neither case the borders stay as
    // styled.
    if ((m_context.stateFlags & 512) && m_context.isField && !m_context.isPopUpMenuField)
        fallback.color = igColor::kBlack;
    else if ((m_context.stateFlags & 1024) && m_context.isTextBox)
        fallback.color = { 0.8f, 0.8f, 0.8f, 1 };
    else
        return;
    SetForBorderStyleNone(fallback, m_borders);
}

void RenderStyle::AdjustBordersAndPadding(const StyleConverter&)
{
    if (m_component != Vireo::TNStyle::kInnerBorder || !m_context.isTextBox)
        return;
    const StyleValues& self = m_context.selfComponent;
    bool centred = self.textAlign == 2 || self.verticalAlign == 1;
    auto fixed = [](double v) { return RenderLength { v, RenderLength::kFixed }; };
    if (self.fillEffect == 1 || self.fillEffect == 2) {
        // The widths are fitted to the box first, because the paddings below are made from them.
        ScaleWidthsToFit(m_borders.left.width, m_borders.right.width, m_rect.width);
        ScaleWidthsToFit(m_borders.top.width, m_borders.bottom.width, m_rect.height);
        if (centred) {
            // The negative padding cancels the border in ComputeContentRect: a border of 3 and a
            // padding of -3 add up to 0, so centred text is placed in the whole box.
            m_padding[0] = fixed(-m_borders.top.width);
            m_padding[1] = fixed(-m_borders.right.width);
            m_padding[2] = fixed(-m_borders.bottom.width);
            m_padding[3] = fixed(-m_borders.left.width);
        }
    } else if (self.fillEffect == 4 && centred) {
        // For effect 4 just the right and bottom borders are cancelled; the top and left ones
        // still move the contents in.
        m_padding[0] = fixed(0);
        m_padding[1] = fixed(-m_borders.right.width);
        m_padding[2] = fixed(-m_borders.bottom.width);
        m_padding[3] = fixed(0);
    }
}

void RenderStyle::ComputeContentRect(const StyleConverter& c)
{
    auto points = [&](const RenderLength& l, bool horizontal) {
        if (l.type == RenderLength::kFixed)
            return l.value;
        if (l.type == RenderLength::kPercent)
            return c.ConvertLength({ l.value, StyleValues::Length::kPercent, false }, horizontal);
        // A length that is neither fixed nor in percent adds nothing.
        return 0.0;
    };
    double l = m_borders.BorderLeftWidth() + points(m_padding[3], true);
    double t = m_borders.BorderTopWidth() + points(m_padding[0], false);
    double r = m_borders.BorderRightWidth() + points(m_padding[1], true);
    double b = m_borders.BorderBottomWidth() + points(m_padding[2], false);
    // With borders of 2 and paddings of 5, a rectangle 100 wide gives contents 86 wide, starting 7
    // in. Where borders and paddings exceed the box, the size stops at zero.
    m_contentRect = { m_rect.left + l, m_rect.top + t, std::max(0.0, m_rect.width - l - r),
        std::max(0.0, m_rect.height - t - b) };
}

void RenderStyle::SetRect(const Vireo::CoordRect& rect)
{
    // Both the size test and the shift need the old rectangle, so they are worked out before it is
    // overwritten.
    bool sameSize = rect.width == m_rect.width && rect.height == m_rect.height;
    double dx = rect.left - m_rect.left, dy = rect.top - m_rect.top;
    m_rect = rect;
    StyleConverter c(m_rect, m_values);
    AdjustBordersAndPadding(c);
    ComputeContentRect(c);
    if (!m_outlineOverride) {
        // Layers follow the box: a move shifts them, a new size places them again.
        if (sameSize)
            m_background.OffsetFillLayers(dx, dy);
        else {
            BuildBackgroundFillLayers(c);
            BuildBorderImage();
        }
    }
    if (!sameSize && m_shape != kRenderBoxOval && !m_outlineOverride)
        ReadRadii();
}

float RenderStyle::RepeatBorderWidth() const
{
    // With a border image the width counts whatever the style; without one, styles 1 and 2 take no
    // room.
    if (m_borders.ImagedBox().image || (m_repeatBorder.style != 1 && m_repeatBorder.style != 2))
        return float(m_repeatBorder.width);
    return 0;
}

void RenderStyle::SetCachedFrame(const Vireo::CoordRect& frame, const Vireo::CoordSize& size)
{
    // Created on first use and overwritten afterwards, so a style that caches no frame carries
    // just a null pointer.
    if (!m_cachedFrame)
        m_cachedFrame = std::make_unique<CachedFrame>();
    m_cachedFrame->frame = frame;
    m_cachedFrame->size = size;
}
