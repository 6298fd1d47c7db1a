#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"
#include "Trellis/GuideList.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/ScriptTriggerList.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNTheme.h"
#include "Trellis/ThemeDef.h"
#include "Trellis/ThemeMetadata.h"

#include <cstdint>

namespace Vireo {

class TNThemeMember;

// A designed layout: its parts, its objects and its theme.
class TNLayout : public RefCountedObj {
public:
    using Key = uint32_t;
    static constexpr int kMaxCoordinate = 32000;
    enum Access : uint8_t { kNoAccess = 1, kViewOnly = 2, kFullAccess = 3 };
    enum ViewStyles : uint8_t { kFormView = 0x1, kListView = 0x2, kTableView = 0x4 };

    TNLayout() : m_baseTheme(TNTheme::Modern()), m_theme(m_baseTheme), m_themeName(TNTheme::kModernName) {}

    Key GetKey() const { return m_key; }
    void SetKey(Key k) { m_key = k; }
    const unistring& GetName() const { return m_name; }
    void SetName(unistring n) { m_name = std::move(n); }
    int16_t GetLayoutWidth() const { return m_width; }
    void SetLayoutWidth(int16_t w) { m_width = w; }
    // The explicit width layout mode drags, kept within the coordinate space.
    void SetBaseWidth(double width);
    // The least width that still holds every object: the rightmost right
    // edge of the top-level objects, 0 without any.
    double CalcMinLayoutWidth() const;
    // The parts' heights added, at most the coordinate limit.
    int GetLayoutHeight() const;
    bool GetAutoresize() const { return m_autoresize; }
    void SetAutoresize(bool a) { m_autoresize = a; }
    // What a new autoresize view size changed: the size (anchored objects
    // move and resize), only the scale, or nothing.
    enum AutoresizeChange : uint8_t { kAutoresizeSizeChanged = 0, kAutoresizeScaleChanged = 1, kAutoresizeUnchanged = 2 };
    // The view size anchored objects follow (a height of -1: unbounded, as
    // on paper) at the given scale.
    AutoresizeChange SetAutoresizeViewSize(const CoordSize& size, double scale)
    {
        const AutoresizeChange change = !(size == m_autoresizeSize) ? kAutoresizeSizeChanged
            : scale != m_autoresizeScale                             ? kAutoresizeScaleChanged
                                                                     : kAutoresizeUnchanged;
        m_autoresizeSize = size;
        m_autoresizeScale = scale;
        return change;
    }
    const CoordSize& GetAutoresizeViewSize() const { return m_autoresizeSize; }
    double GetAutoresizeScale() const { return m_autoresizeScale; }
    // The table occurrence the layout shows records of.
    const unistring& GetTableAliasKey() const { return m_table; }
    void SetTableAlias(unistring t) { m_table = std::move(t); }
    uint8_t GetLayoutAccess() const { return m_access; }
    void SetLayoutAccess(uint8_t a) { m_access = a; }
    // The view styles a user may switch to: the flag word's view bits.
    uint8_t GetAllowedViews() const;
    void SetAllowedViews(uint8_t v);
    // The layout's script triggers, one an event.
    void GetScriptTriggerIDs(std::vector<uint16_t>& out) const { m_triggers.GetScriptTriggerIDs(out); }
    const ScriptTrigger* GetScriptTrigger(uint16_t id, bool includeEmpty = true) const
    {
        return m_triggers.GetScriptTrigger(id, includeEmpty);
    }
    void SetScriptTrigger(const ScriptTrigger& t) { m_triggers.SetScriptTrigger(t); }
    void RemoveScriptTrigger(uint16_t id) { m_triggers.RemoveScriptTrigger(id); }
    const ScriptTriggerList& GetScriptTriggers() const { return m_triggers; }

    // Bits of the same flag word as LayoutFlags below, named for printing.
    // kColumns lays the body out in columns; kDownFirst fills each column
    // before the next (layout mode then draws the column band over every
    // part from the header to the footer). Facing pages take both bits of
    // kFacingPages: kFixedMargins and the facing bit 0x80.
    // kPartLabelColumn: the part labels of layout mode take a column at the
    // left; kTextRuler: the text ruler shows while a text is edited.
    enum PrintFlags : uint32_t { kFacingPages = 0xC0, kDownFirst = 0x100, kColumns = 0x400, kPartLabelColumn = 0x800,
        kTextRuler = 0x1000 };
    uint32_t GetPrintFlags() const { return m_printFlags; }
    void SetPrintFlags(uint32_t f) { m_printFlags = f; }

    // The layout's flag word; a stored 0 stands for kDefaultLayoutFlags.
    // kNoFormView, kNoListView and kNoTableView take a view away;
    // kDefaultViewList with kDefaultViewTable opens in table view;
    // kTableColumnsAdded: the table view added columns to the layout.
    enum LayoutFlags : uint32_t { kNoFormView = 0x2, kNoListView = 0x4, kNoTableView = 0x8, kShowFieldBorders = 0x20,
        kFixedMargins = 0x40, kDefaultViewList = 0x200, kDefaultViewTable = 0x4000, kQuickFindDisabled = 0x8000,
        kTableHeader = 0x100000, kTableResizeColumns = 0x200000, kTableReorderColumns = 0x400000,
        kCustomRowHeight = 0x1000000, kTableColumnsAdded = 0x4000000 };
    static constexpr uint32_t kDefaultLayoutFlags = 0xF30801;
    uint32_t GetLayoutFlags() const { return m_printFlags; }
    void SetLayoutFlags(uint32_t flags, bool) { m_printFlags = flags; }
    // The word with a stored 0 read as the default.
    uint32_t GetEffectiveLayoutFlags() const { return m_printFlags ? m_printFlags : kDefaultLayoutFlags; }
    // The view a window opens in: 0 form, 1 list, 2 table.
    int16_t GetDefaultView() const;

    int16_t GetColumnCount() const { return m_columns; }
    void SetColumnCount(int16_t n) { m_columns = n; }
    // The width of one printed column: the width set for it, or the
    // layout's width divided among them.
    double GetColumnWidth() const
    {
        if (m_columnWidth > 0)
            return m_columnWidth;
        return m_columns > 0 ? double(m_width) / m_columns : double(m_width);
    }
    void SetColumnWidth(double width) { m_columnWidth = width; }
    double GetStoredColumnWidth() const { return m_columnWidth; }
    // Left and top margins, and (right - left) and (bottom - top).
    const CoordRect& GetFixedMargins() const { return m_fixedMargins; }
    void SetFixedMargins(const CoordRect& margins) { m_fixedMargins = margins; }
    // Rows of table view this tall (points) with kCustomRowHeight.
    int16_t GetCustomRowHeight() const { return m_rowHeight; }
    void SetCustomRowHeight(int16_t height) { m_rowHeight = height; }
    // The height of table view's column headers (points); 0 when none was
    // set, for the window to choose.
    int16_t GetTableHeaderSize() const { return m_tableHeaderSize; }
    void SetTableHeaderSize(int16_t size) { m_tableHeaderSize = size; }
    // Grid lines of table view: their border style and colour.
    const ObjectStyle& GetTableViewGridStyle() const { return m_gridStyle; }
    void SetTableViewGridStyle(const ObjectStyle& style) { m_gridStyle = style; }
    // The menu set the layout installs; 0 leaves the file's default.
    uint32_t GetMenuSetKey() const { return m_menuSetKey; }
    void SetMenuSetKey(uint32_t key) { m_menuSetKey = key; }
    // The layout's flags as a member of the layout catalog.
    enum MemberFlags : uint32_t { kNotInLayoutsMenu = 0x8 };
    uint32_t GetMemberFlags() const { return m_memberFlags; }
    void SetMemberFlags(uint32_t flags) { m_memberFlags = flags; }

    const LayoutPartList& GetPartList() const { return m_parts; }
    LayoutPartList& GetPartList() { return m_parts; }
    const GuideList& GetGuideList() const { return m_guides; }
    GuideList& GetGuideList() { return m_guides; }
    const LayoutObjectStore& GetObjectStore() const { return m_objects; }
    LayoutObjectStore& GetObjectStore() { return m_objects; }
    int GetBodyHeight() const { return m_parts.GetBodyHeight(); }
    // The width of the body's empty column for a new field; 0 without one.
    int16_t GetCreateNewFieldColumnWidth() const;
    // Set while the table view lays out columns of its own: they never
    // widen the layout. Not stored.
    bool GetLoadTableLayout() const { return m_loadTableLayout; }
    void SetLoadTableLayout(bool load) { m_loadTableLayout = load; }

    // The theme as the layout sees it: the built-in theme with the styles
    // stored in the file's theme and the layout's own style changes.
    const TNTheme& GetTheme() const { return *m_theme; }
    const std::string& GetThemeName() const { return m_themeName; }
    // The built-in themes are keyed by their names.
    const std::string& GetThemeKey() const { return m_themeName; }
    // The theme's metadata with the values this layout set over it (a copy).
    ThemeMetadata Metadata() const;
    void SetMetadata(ThemeMetadata metadata) { m_themeMetadata = std::move(metadata); }
    // The values this layout set, stored with it.
    const ThemeMetadata& GetOwnMetadata() const { return m_themeMetadata; }
    std::string GetMetadataValue(int category, const std::string& name) const;
    bool IsClassicTheme() const { return m_theme->IsClassic(); }
    // Switches to a built-in theme by name; error 1 for an unknown one, and
    // the layout keeps its theme. Every object's style is marked changed.
    // The stored styles of the old theme and the layout's changes go.
    Error OnThemeChange(const std::string& name);
    // The named styles the file's theme member holds.
    const ThemeDef& GetThemeStyles() const { return m_themeStyles; }
    void SetThemeStyles(ThemeDef styles);

    // Style changes not yet saved into the theme.
    const ThemeDef& GetLocalStyles() const { return m_localStyles; }
    void SetLocalStyles(ThemeDef styles);
    bool HasLocalStyles() const { return !m_localStyles.IsEmpty(); }
    // The style's own values become part of its named style (for no name,
    // of its type's style); error 1 when it has none.
    Error RedefineStyle(const ObjectStyle& style, uint8_t type);
    // A new named style of a type from the style's resolved values; error
    // 13 when the name is in use for the type, 1 for an empty name.
    Error CreateStyle(const std::string& name, uint8_t type, const ObjectStyle& from);
    // Writes the theme's styles with the layout's changes into the open
    // member; the layout keeps its changes until ThemeSaved.
    Error SaveTheme(TNThemeMember& theme) const;
    // After the member was committed: the changes are the theme's now.
    void ThemeSaved();
    // Drops the changes; every object's style is marked changed.
    void RevertThemeChanges();

    // The layout's background and the box around it.
    const ObjectStyle& GetBackgroundStyle() const { return m_backgroundStyle; }
    ObjectStyle& BackgroundStyle() { return m_backgroundStyle; }
    void SetBackgroundStyle(const ObjectStyle& style) { m_backgroundStyle = style; }
    const ObjectStyle& GetBoxStyle() const { return m_boxStyle; }
    ObjectStyle& BoxStyle() { return m_boxStyle; }

    // Equal in everything stored (a flag word of 0 as the default it
    // stands for); flags in ignored do not count.
    bool SameAs(const TNLayout& o, uint32_t ignored = 0) const;

private:
    Key m_key = 0;
    unistring m_name;
    int16_t m_width = 600;
    bool m_autoresize = true;
    CoordSize m_autoresizeSize;
    double m_autoresizeScale = 1;
    unistring m_table;
    uint8_t m_access = kFullAccess;
    bool m_loadTableLayout = false;
    ScriptTriggerList m_triggers;
    uint32_t m_printFlags = 0;
    int16_t m_columns = 1;
    double m_columnWidth = 0;
    CoordRect m_fixedMargins;
    int16_t m_rowHeight = 0;
    int16_t m_tableHeaderSize = 0;
    ObjectStyle m_gridStyle;
    uint32_t m_menuSetKey = 0;
    uint32_t m_memberFlags = 0;
    LayoutPartList m_parts;
    LayoutObjectStore m_objects;
    GuideList m_guides;
    void RebuildTheme();
    void MarkAllStylesChanged();

    RefCountedObjPtr<TNTheme> m_baseTheme;
    RefCountedObjPtr<TNTheme> m_theme;
    std::string m_themeName;
    ThemeDef m_themeStyles;
    ThemeDef m_localStyles;
    ThemeMetadata m_themeMetadata;
    ObjectStyle m_backgroundStyle;
    ObjectStyle m_boxStyle;
};

}
