#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <string>

namespace Vireo {
class LayoutObject;
class ScriptTrigger;
class TNFileUser;
class TNLayout;
class TNWindowModel;
}
class IImage;
class IView;
class LayoutObjectView;

// Decides which layout-mode badges an object view (or the layout view)
// carries, where each one is drawn and what its tooltip says. Rectangles
// are in the badge view's coordinates: the object view's plus 10.
class LayoutBadgeMgr {
public:
    enum Badges : uint16_t {
        kTooltip = 0x0001, kScriptTrigger = 0x0002, kQuickFind = 0x0004, kConditionalFormatting = 0x0008,
        kNoPrint = 0x0010, kSlideUp = 0x0020, kSlideLeft = 0x0040, kButton = 0x0080, kSlideDown = 0x0100,
        kSlideRight = 0x0200, kProgrammaticAppearance = 0x0400, kPopover = 0x0800, kPlaceholder = 0x1000
    };
    // The window's show-badge settings: a badge shows when its "show" flag
    // is set or its "hide" flag is clear.
    enum WindowFlags : uint32_t {
        kShowButtons = 0x800, kShowSliding = 0x1000, kShowNoPrint = 0x2000, kShowTooltips = 0x4000,
        kHideScriptTriggers = 0x8000, kHideHideConditions = 0x800000, kShowPopovers = 0x1000000,
        kHideQuickFind = 0x10000000, kHideConditionalFormatting = 0x20000000, kHidePlaceholders = 0x80000000
    };
    enum QuickFindBehavior : int { kQuickFindNone = 0, kQuickFindGrey = 1, kQuickFindGreen = 2, kQuickFindYellow = 3 };

    static constexpr Vireo::CoordRect smallIconRect { 0, 0, 7, 7 };
    static constexpr Vireo::CoordRect largeIconRect { 0, 0, 12, 12 };
    static constexpr double kArrowSize = 9;

    explicit LayoutBadgeMgr(IView& view);
    void Init();

    IView& GetView() const { return m_view; }
    Vireo::TNWindowModel* GetWindowModel() const { return m_window; }
    uint16_t GetBadges() const { return m_badges; }
    bool Has(uint16_t badge) const { return (m_badges & badge) != 0; }
    int32_t GetCornerCount() const { return m_cornerCount; }
    int32_t GetArrowCount() const { return m_arrowCount; }

    bool UseLargeIcon(bool forceSmall) const;
    // The icon of the first present badge among the bits; null for none.
    const char* GetIconResName(uint16_t badges, bool forceSmall) const;
    Vireo::CoordRect GetCornerIconSize(bool forceSmall) const;
    // Loaded once by name and kept; null when the resource is missing.
    static IImage* GetImage(const std::string& name);

    static Vireo::CoordPoint GetLayoutBadgeCorner(const IView& view);
    Vireo::CoordRect GetBadgeRect(const IView& view) const;
    Vireo::CoordRect GetRectForGroupLayoutObject() const;
    Vireo::CoordRect GetRectForBadge(uint16_t badge) const;
    Vireo::CoordRect GetRectForAllCornerBadges() const;
    Vireo::CoordRect GetLabelBadgeRect() const;
    // The slide-left or slide-up arrow; shown says which arrow the
    // object's rotation turns it into.
    Vireo::CoordRect GetRectForOtherBadge(uint16_t badge, uint16_t& shown) const;

    // Tooltip texts, empty when the badge is absent.
    Vireo::unistring GetTooltipTooltip() const;
    Vireo::unistring GetQuickFindTooltip() const;
    Vireo::unistring GetConditionalFormattingTooltip() const;
    Vireo::unistring GetButtonTooltip() const;
    Vireo::unistring GetLayoutScriptTriggerTooltip() const;
    Vireo::unistring GetObjectScriptTriggerTooltip() const;
    Vireo::unistring GetHideConditionTooltip() const;
    Vireo::unistring GetPlaceholderTextTooltip() const;
    // The fixed texts of the no-print, popover and slide badges.
    static Vireo::unistring GetPlainTooltip(uint16_t badge);
    // Appends "event : script" for one trigger.
    static void ProcessScriptTriggerText(Vireo::TNFileUser& file, const Vireo::ScriptTrigger& trigger,
        Vireo::unistring& text);
    int GetQuickFindBehavior() const;

private:
    LayoutObjectView* GetObjectView() const;
    const Vireo::LayoutObject* GetObject() const;
    void InitObjectBadges(LayoutObjectView& view);
    void Add(uint16_t badge, bool shown, bool present);
    bool IsTabPanel() const;
    Vireo::unistring ScriptTriggerTooltip(const Vireo::TNLayout* layout) const;

    IView& m_view;
    Vireo::TNWindowModel* m_window = nullptr;
    uint16_t m_badges = 0;
    int32_t m_cornerCount = 0;
    int32_t m_arrowCount = 0;
};
