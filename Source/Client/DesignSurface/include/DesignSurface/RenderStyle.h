#pragma once

#include "DesignSurface/StyleConverter.h"

#include "Stratum/DBBinaryData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vireo {
class DBFileUser;
}

// What a render style needs to know of the window and object it serves.
struct RenderStyleContext {
    int32_t userMode = 0;        // 0 browse, 1 find, 2 layout, 3 preview, 4 printing
    int32_t viewStyle = 0;       // 0 form, 1 list, 2 table
    uint32_t stateFlags = 0;     // of the window model: 512 field outlines, 1024 text outlines
    bool hasView = false;        // built for a layout view
    uint32_t layoutViewFlags = 0; // 0x4000 boxed fields, 0x800 underlined fields
    bool borrowedStyle = false;
    bool isField = false, isPopUpMenuField = false, isTextBox = false, isPortal = false;
    bool isSlideControl = false, isPopover = false; // their contents take lengths from the style
    bool isObjectStyle = true;
    StyleValues repeatBorder;    // the repeat-border component's values
    StyleValues selfComponent;   // the self component's values, for fill effect and alignment
    // Stored images: the file that shows them and its container data by key.
    const Vireo::DBFileUser* fileUser = nullptr;
    std::function<const Vireo::DBBinaryData*(const std::string& key)> imageData;
    // The icon of a button object (kinds 10 and 14), drawn by its icon component.
    bool isButton = false;
    std::string iconKey;
    int32_t iconSize = 16;
    // Part styles.
    // A portal or field that shows a scroll bar.
    bool hasScrollBar = false;
    bool isPart = false, isHeaderPart = false, isFooterPart = false, coreTableView = false, classicTheme = false;
    StyleValues innerBorderComponent; // of a part: its shadow replaces the part's
};

// The resolved drawing style of one component of one object in one state,
// for one box rect.
class RenderStyle {
public:
    RenderStyle(const Vireo::CoordRect& rect, const StyleValues& values, Vireo::TNStyle::Component component,
        RenderBoxShape shape, const RenderStyleContext& context);

    // Moves the style to a new rect; radii are rescaled when the size changes.
    void SetRect(const Vireo::CoordRect& rect);
    // Background-position code of a button icon: 2 to 4 left, 5 to 7 right,
    // 8 to 10 centred, each top, middle, bottom; 0 for an unknown alignment.
    static int32_t IconPositionCode(int32_t textAlign, int32_t verticalAlign);
    // Decodes a stored bitmap; null when the data holds none.
    static std::unique_ptr<IImage> CreateImage(const Vireo::DBBinaryData* data, Vireo::CoordSize& size);
    static bool ScaleRadii(Vireo::CoordSize& tl, Vireo::CoordSize& tr, Vireo::CoordSize& br, Vireo::CoordSize& bl,
        const Vireo::CoordRect& rect);
    float RepeatBorderWidth() const;
    void SetCachedFrame(const Vireo::CoordRect& frame, const Vireo::CoordSize& size);

    const Vireo::CoordRect& GetRect() const { return m_rect; }
    const Vireo::CoordRect& GetContentRect() const { return m_contentRect; }
    BorderData& Borders() { return m_borders; }
    const BorderData& Borders() const { return m_borders; }
    const BorderValue& StyledTopBorder() const { return m_styledTopBorder; }
    const BorderValue& RepeatBorder() const { return m_repeatBorder; }
    BackgroundData& Background() { return m_background; }
    const BackgroundData& Background() const { return m_background; }
    const RenderLength& Width() const { return m_width; }
    const RenderLength& Height() const { return m_height; }
    const RenderLength& PaddingLeft() const { return m_padding[3]; }
    const RenderLength& Right() const { return m_right; }
    const igColor& IconColor() const { return m_iconColor; }
    const StyleValues::Gradient& IconGradient() const { return m_iconGradient; }
    int32_t GraphicFillType() const { return m_graphicFillType; }
    bool HasShadow() const { return m_hasShadow; }
    bool ShadowIsRaised() const { return m_shadowRaised; }
    const ShadowData& Shadow() const { return m_shadow; }
    RenderBoxShape BoxShape() const { return m_shape; }
    bool IsSizeDependent() const { return m_sizeDependent; }
    bool BuiltWithoutView() const { return m_builtWithoutView; }
    bool HasOutlineOverride() const { return m_outlineOverride; }
    bool RadiiScaled() const { return m_radiiScaled; }
    Vireo::TNStyle::Component GetComponent() const { return m_component; }

    // Box-model values of the block layout: lengths by
    // side (0 top, 1 right, 2 bottom, 3 left), the layout enumerations in the
    // solution model's numbering, and the used margins a layout stores.
    struct BlockLayoutValues {
        int32_t position = 0;   // 2 relative, 3 absolute, 4 fixed
        int32_t floatValue = 3; // 1 left, 3 none, else right
        int32_t clear = 1;      // 1 none, 2 left, 3 right, 4 both
        int32_t boxSizing = 1;  // 0 content box, 1 border box
        Vireo::Coord usedMargins[4] {};
    };
    BlockLayoutValues& BlockLayout() { return m_blockLayout; }
    const BlockLayoutValues& BlockLayout() const { return m_blockLayout; }
    const RenderLength& Left() const { return m_left; }
    const RenderLength& Top() const { return m_top; }
    const RenderLength& Bottom() const { return m_bottom; }
    const RenderLength& MarginLength(int side) const { return m_margin[side]; }
    const RenderLength& PaddingLength(int side) const { return m_padding[side]; }
    void SetWidthLength(const RenderLength& l) { m_width = l; }
    void SetHeightLength(const RenderLength& l) { m_height = l; }
    void SetOffsetLengths(const RenderLength& left, const RenderLength& top, const RenderLength& right,
        const RenderLength& bottom) { m_left = left; m_top = top; m_right = right; m_bottom = bottom; }
    void SetMarginLength(int side, const RenderLength& l) { m_margin[side] = l; }
    void SetPaddingLength(int side, const RenderLength& l) { m_padding[side] = l; }

private:
    void SetFromStyle();
    void AdjustBordersAndPadding(const StyleConverter& c);
    void ComputeContentRect(const StyleConverter& c);
    void ReadRadii();
    void BuildBackgroundFillLayers(const StyleConverter& c);
    // A picture in nine slices becomes the imaged border box.
    void BuildBorderImage();
    std::unique_ptr<FillLayer> StoredImageLayer(const StyleValues::Image& image, bool iconMode);
    void ApplyPartBorders();
    void GetDrawSettings();

    StyleValues m_values;
    Vireo::TNStyle::Component m_component;
    RenderStyleContext m_context;
    Vireo::CoordRect m_rect, m_contentRect;
    BorderData m_borders;
    BorderValue m_styledTopBorder, m_repeatBorder;
    BackgroundData m_background;
    RenderLength m_width, m_height, m_left, m_right, m_top, m_bottom;
    RenderLength m_margin[4], m_padding[4]; // top, right, bottom, left
    Vireo::Coord m_marginPoints[4] {};
    igColor m_iconColor = igColor::kBlack;
    StyleValues::Gradient m_iconGradient;
    int32_t m_graphicFillType = 0;
    bool m_hasShadow = false, m_shadowRaised = false;
    ShadowData m_shadow;
    RenderBoxShape m_shape;
    bool m_sizeDependent = false, m_builtWithoutView = true, m_outlineOverride = false, m_radiiScaled = false;
    struct CachedFrame {
        Vireo::CoordRect frame;
        Vireo::CoordSize size;
    };
    std::unique_ptr<CachedFrame> m_cachedFrame;
    BlockLayoutValues m_blockLayout;
};
