#pragma once

#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/WebContainerContents.h"
#include "Lattice/IView.h"
#include "Plinth/CharacterStyle.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vireo {
class ActiveObjectBase;
class DBCursor;
struct DBFieldDefinition;
class DBValueListIter;
class LayoutObject;
class TNWindowModel;
}
class IRenderProxyView;
class LayoutObjectRenderProxyManager;
class LayoutObjectView;

// What one layout object view needs to draw its object in one repetition
// and row: resolved styles, the display text and the container data. The
// proxy reaches its view only by id.
class LayoutObjectRenderProxy {
public:
    enum CacheBits : uint8_t {
        kTextValid = 0x02,
        kContainerDataValid = 0x04,
        kPlaceholderShown = 0x08,
        kFetchError = 0x10,
        kCanUseDirtyText = 0x20,
        // The container data held is an outline (GetContainerOutline).
        kContainerDataOutline = 0x40,
    };
    // Engine access flag held on the main cursor while a container page is made.
    static constexpr uint32_t kContainerPageAccessFlag = 0x4000;

    LayoutObjectRenderProxy(LayoutObjectRenderProxyManager& manager, Vireo::TNWindowModel& window,
        IView& view, uint32_t repetition);
    ~LayoutObjectRenderProxy();
    LayoutObjectRenderProxy(const LayoutObjectRenderProxy&) = delete;
    LayoutObjectRenderProxy& operator=(const LayoutObjectRenderProxy&) = delete;

    uint64_t GetID() const { return m_id; }
    uint32_t GetRepetition() const { return m_repetition; }
    uint32_t GetObjectKey() const { return m_objectKey; }
    IView::ViewID GetViewID() const { return m_viewID; }
    LayoutObjectRenderProxyManager& GetManager() const { return m_manager; }
    Vireo::TNWindowModel& GetWindow() const { return m_window; }
    // The view while it lives.
    IRenderProxyView* GetView() const;

    // Styles and frames.
    std::shared_ptr<RenderStyle> GetRenderStyle(const Vireo::CoordRect* rect, Vireo::TNStyle::Component component,
        Vireo::TNStyle::State state, const Vireo::LayoutObject* object = nullptr, bool borrowed = false);
    void SetRenderDirty();

    const Vireo::LayoutObject* GetLayoutObject() const;
    uint8_t GetType() const;

    // Text of the object in the view's row. Without force an invalid text
    // is answered as it stands (possibly stale); with force it is fetched.
    const Vireo::unistring& GetText(bool force, bool* placeholder = nullptr, bool* fetchError = nullptr);
    const Vireo::DBData& GetTextData(bool force);
    bool IsTextEmpty();
    // The stored text, never fetching (the fetch itself fills these).
    Vireo::unistring& GetTextFromTextProxy() { return m_text; }
    Vireo::DBData& GetTextDataFromTextProxy() { return m_textData; }
    // What the fetch's formats change of the text's style (its mask says which members).
    const Vireo::BaseCharacterStyle& GetTextCFStyle() const { return m_textStyle; }
    Vireo::BaseCharacterStyle& GetTextCFStyleFromTextProxy() { return m_textStyle; }
    // The text's default style: the object's own type under what the
    // formats changed; its mask says which members it sets.
    Vireo::BaseCharacterStyle GetTextDefaultStyle() const;
    // The paragraph alignment of the object's style: 0 none, 1 left,
    // 2 centre, 3 right, 4 justified.
    int32_t GetTextAlignment() const { return m_textAlignment; }
    // The line spacing and paragraph spacing of the object's style; its
    // mask says which members it sets.
    const Vireo::ParagraphStyle& GetTextSpacing() const { return m_textSpacing; }
    // How far the object's style lowers its whole text.
    int16_t GetTextBaselineShift() const { return m_textBaselineShift; }
    void SetTextOwnStyle(const Vireo::BaseCharacterStyle& style, int32_t alignment,
        const Vireo::ParagraphStyle& spacing, int16_t baselineShift)
    {
        m_textOwnStyle = style;
        m_textAlignment = alignment;
        m_textSpacing = spacing;
        m_textBaselineShift = baselineShift;
    }
    bool IsTextDirty() const { return !(m_cacheBits & kTextValid); }
    void SetTextDirty(bool dirty);
    void ClearTextCache() { m_cacheBits &= uint8_t(~(kTextValid | kCanUseDirtyText)); }
    bool CanUseDirtyText() const { return m_cacheBits & kCanUseDirtyText; }
    void SetFieldDataDirty();
    void SetFetchResult(bool placeholder, bool error);
    uint8_t GetCacheBits() const { return m_cacheBits; }

    // Cursors and data.
    // The manager's cursor on the view's main row, or null in find mode
    // and when the window's records are not the engine's.
    Vireo::DBCursor* GetMainCursor();
    // A cursor of the caller's own on the related record of the view's
    // portal row, over its portal's related set; none outside portal rows
    // and in find mode. loading tells that the set is still being read.
    std::unique_ptr<Vireo::DBCursor> GetPortalCursor(bool* loading = nullptr) const;
    // The values of a field object's value list; exists tells whether the
    // file holds the list. Empty for other objects.
    std::unique_ptr<Vireo::DBValueListIter> GetValueList(bool& exists) const;
    // The record a list of related values is read for: the portal row's or
    // the window's current one.
    void GetValueListContext(uint64_t& alias, uint64_t& rid) const;
    // The container field's value for the view's row and repetition.
    const Vireo::DBData& GetContainerData();
    bool IsContainerDataEmpty() { return GetContainerData().IsEmpty(); }
    // The value as far as its type and its page need it: on a host a stored
    // movie or sound comes without the bytes of its master stream (the
    // player reads them from the host), anything else whole.
    const Vireo::DBData& GetContainerOutline();
    // The page of an interactive container at the bounds; browse mode holds
    // the cursor's access flag while the data is read. The object's view
    // gives what shows behind the page and whether a player starts itself.
    // A PDF is shown as itself where the engine shows PDFs, else as its icon.
    WebContainerPage CreateWebContainerContents(const Vireo::CoordRect& rect, const Vireo::unistring& title,
        const WebContainerPage& previous = {}, const LayoutObjectView* view = nullptr, bool pdfReader = false);

    // Portal views set this when they dropped their related set.
    bool NeedsRelatedSet() const { return m_needsRelatedSet; }
    void SetNeedsRelatedSet(bool needs) { m_needsRelatedSet = needs; }

    // From the manager.
    void NotifyChangeInLayoutObjectRenderStyle();
    void NotifyChangeInLayoutObjectFieldData();
    void NotifyRefreshObject();
    void NotifyChangeInLayoutObjectModel(bool immediately);
    void NotifyViews_WithMessage(int32_t message, bool queued);

    // The last id given; ids count up from 1 for the program's life.
    static uint64_t m_nextID;

private:
    // The field's stored value in the view's row, or an error; in find mode
    // its criterion in the current find request.
    // Whether this proxy shows the container the active object edits.
    bool ShowsEditedContainer(const Vireo::ActiveObjectBase& active);
    Vireo::DBError FetchFieldValue(Vireo::DBData& out);
    // The criterion on a field of the occurrence (0 the layout's own).
    Vireo::DBError FetchFindCriterion(uint64_t occurrence, uint64_t fieldID, int16_t repetition, Vireo::DBData& out);
    // The record of another occurrence the view's row shows: its portal row,
    // else the first related record; 0 for none.
    uint64_t RelatedRow(Vireo::DBCursor& cursor, uint64_t alias) const;
    // A field of the record of the occurrence: an unstored calculation is
    // evaluated there, in its own formula's context.
    // stored: whether the value was read as stored.
    Vireo::DBError FetchRecordValue(uint64_t alias, uint64_t rid, uint64_t field, int16_t repetition,
        Vireo::DBData& out, bool* stored = nullptr) const;
    // A summary field over the found set, or in a sub-summary part over the
    // records of the row's group.
    Vireo::DBError FetchSummaryValue(Vireo::DBCursor& cursor, uint64_t field, const Vireo::DBFieldDefinition& def,
        Vireo::DBData& out) const;

    uint64_t m_id;
    uint32_t m_repetition;
    LayoutObjectRenderProxyManager& m_manager;
    uint32_t m_objectKey;
    Vireo::TNWindowModel& m_window;
    IView::ViewID m_viewID;
    std::shared_ptr<RenderStyle> m_lastRenderStyle;
    bool m_needsRelatedSet = false;
    uint8_t m_cacheBits = kCanUseDirtyText;
    Vireo::unistring m_text;
    Vireo::DBData m_textData;
    Vireo::BaseCharacterStyle m_textStyle { .mask = 0 };
    Vireo::BaseCharacterStyle m_textOwnStyle { .mask = 0 };
    int32_t m_textAlignment = 0;
    Vireo::ParagraphStyle m_textSpacing { .mask = 0 };
    int16_t m_textBaselineShift = 0;
    Vireo::DBData m_containerData;
    // Where the value fetched last is stored (the record's or a related
    // record's), or that it is an edited value not yet stored.
    std::optional<WebContainerHostedValue> m_storedAt;
    // FetchFieldValue takes a hosted movie's outline in place of its bytes;
    // the host's digest of them.
    bool m_outlineWanted = false;
    std::string m_storedDigest;

    friend class TextDataFetchRequest;
};
