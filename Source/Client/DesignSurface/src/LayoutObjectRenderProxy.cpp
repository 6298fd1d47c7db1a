/*
 * Gives one repetition of a layout object, shown in one view, its render style, text and field
 * data. The proxy keeps the object's key and the view's ID and looks both up on use, so either
 * lookup can come back null. FetchFieldValue is the centre of the data side: it chooses between
 * find requests, the record being edited, stored fields, calculations, summaries and related
 * records, and container pages are built on it. Bits in m_cacheBits say what is still valid, and
 * the notifications for style and data changes drop cached state before they message the view.
 */
#include "DesignSurface/LayoutObjectRenderProxy.h"

#include <algorithm>
#include <cmath>

#include "DesignSurface/CursorAccessFlagGuard.h"
#include "DesignSurface/DSResources.h"
#include "DesignSurface/IRenderProxyView.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutPartBlockViewController.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/RenderStyleManager.h"
#include "DesignSurface/TextDataFetchRequest.h"
#include "DesignSurface/WebContainerContents.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBContainerStream.h"
#include "Stratum/DBFontManager.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBFile.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PlaceholderText.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutPart.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Stratum/DBError.h"
#include "text/XGraphicsTextEmulation.h"
#include "CoreText/SystemFontManager.h"
#include "Lattice/IGraphicsTextStyle.h"

// Incremented before use, so the first proxy gets 1.
uint64_t LayoutObjectRenderProxy::m_nextID = 0;

namespace {

// Streams up to this size come with the outline of a hosted movie.
constexpr uint64_t kOutlineSmallStream = 64 * 1024;

// A stored value on a host whose master stream is a movie or sound, as its
// outline: its other (small) streams whole, the master stream without its
// bytes, whose digest the host gives. False for any other value, which is
// then read whole.
bool ReadHostedMediaOutline(const Vireo::DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition,
    Vireo::DBData& out, std::string& digest)
{
    if (!proxy.GetFileUser().IsRemote())
        return false;
    std::vector<Vireo::ContainerStreamOutline> streams;
    // An error here is not reported. The caller goes on to the ordinary read, which gives its own
    // error if the value cannot be read.
    if (Vireo::ReadContainerOutline(proxy, rid, field, repetition, kOutlineSmallStream, streams) || streams.empty())
        return false;
    Vireo::DBBinaryData binary;
    // The master type is worked out from the streams a binary holds, so they all have to be set
    // before it can be asked whether this is a movie or sound.
    for (const Vireo::ContainerStreamOutline& stream : streams)
        binary.SetStream(stream.stream, stream.bytes);
    const Vireo::QuadChar master = binary.GetMasterType();
    if (!Vireo::QuadChar::IsAudioType(master) && !Vireo::QuadChar::IsVideoType(master))
        return false;
    const Vireo::DBBinaryData::StreamType type = Vireo::DBBinaryData::Type(master);
    // The master stream may come without bytes, since its digest stands for them, but the others
    // must be whole. A side stream of 100000 bytes is above the 65536 limit, so its bytes fall
    // short of its size and the outline is refused.
    for (const Vireo::ContainerStreamOutline& stream : streams) {
        if (stream.stream == type)
            digest = stream.digest;
        else if (stream.bytes.size() != stream.size)
            return false;
    }
    // The output is written only on success. The digest may already be set when a later stream
    // fails the test, so it counts only together with a true result.
    out = Vireo::DBData::Container(std::move(binary));
    return true;
}

}

namespace {

std::string ColourCSS(const igColor& c)
{
    Vireo::TNStyle::Color colour;
    colour.red = c.red;
    colour.green = c.green;
    colour.blue = c.blue;
    colour.alpha = c.alpha;
    return colour.GetCSS();
}

// What shows behind the object: its own fill where the view draws it,
// else, outside portals and tab panels, the fill of the part that holds it
// (a body row's alternate fill on even rows of a list or table).
std::string ContainerPageBackground(const LayoutObjectView& view, Vireo::TNWindowModel& window)
{
    using S = Vireo::TNStyle;
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    const Vireo::CoordRect bounds = view.GetBounds();
    const S::State state = view.GetState();
    const bool inPanel = object
        && (object->GetOwningPortal()
            || [&] {
                   // The whole chain of containers is walked, so an object nested several levels
                   // deep in a tab panel counts as well.
                   for (const Vireo::LayoutObject* c = object->GetContainerObject(); c; c = c->GetContainerObject())
                       if (c->GetKind() == Vireo::LayoutObject::kTabPanel)
                           return true;
                   return false;
               }());
    // In this branch the object's own style decides alone. If there is none the result is
    // transparent white, not the fill of the part.
    if (view.DrawBordersAndBackground(S::kSelf) || inPanel) {
        const RenderStyle* style = view.GetStyle(bounds, S::kSelf, state);
        return style ? ColourCSS(style->Background().color) : ColourCSS({ 1, 1, 1, 0 });
    }
    igColor colour { 1, 1, 1, 0 };
    const PartsView* parts = view.GetPartsView();
    const auto& layout = window.GetLayout();
    if (parts && layout && object) {
        const Vireo::LayoutObject* root = object->GetRoot();
        // The part is looked up by the top of the outermost object, so objects nested in the same
        // root take the fill of the same part. A null root means the object stands for itself.
        // Without a part, controller or style the colour stays transparent white.
        const int index = layout->GetPartList().PartAt((root ? root : object)->GetBounds().top);
        if (const LayoutPartBlockViewController* part = index >= 0 ? parts->GetPartController(int16_t(index)) : nullptr)
            if (const RenderStyle* style = part->GetStyle(part->GetHostBounds(), S::kSelf, part->GetState()))
                colour = style->Background().color;
    }
    return ColourCSS(colour);
}

// The object's text style as the layout draws it: the plain style with what
// the object's style (in the state) and its conditional formats set.
std::unique_ptr<IGraphicsTextStyle> DrawnTextStyle(const LayoutObjectView& view, Vireo::TNWindowModel& window,
    Vireo::TNStyle::State state, const Vireo::BaseCharacterStyle& formats, Vireo::BaseCharacterStyle& style)
{
    const LayoutView* lv = view.GetLayoutView();
    const IGraphicsTextStyle* plain = lv ? lv->GetPlainTextStyle() : nullptr;
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    const auto& layout = window.GetLayout();
    // A null result is an expected outcome: CreateWebContainerContents then falls back to the
    // proxy's default text style.
    if (!plain || !object || !layout)
        return nullptr;
    style = ObjectTextStyle::CharacterStyleOf(*object, layout->GetTheme(), state);
    const uint16_t mask = style.mask;
    style.Merge(formats);
    // The mask is set to the union of both sides, whatever Merge leaves in it, so an attribute set
    // by either counts as set: 0x1 and 0x4 give 0x5.
    style.mask = uint16_t(mask | formats.mask);
    return ObjectTextStyle::Apply(*plain, style);
}

// A view that is no render proxy view, or that has no object, gives kNoObjectKey. GetLayoutObject
// then returns null and SetRenderDirty does nothing.
uint32_t ObjectKeyOf(IView& view)
{
    auto* v = dynamic_cast<IRenderProxyView*>(&view);
    const Vireo::LayoutObject* object = v ? v->GetLayoutObject() : nullptr;
    return object ? object->GetKey() : Vireo::LayoutObject::kNoObjectKey;
}

}

// The view is used here only for its ID and its object's key, so the proxy may outlive it. The
// manager and the window are used throughout and must outlive the proxy.
LayoutObjectRenderProxy::LayoutObjectRenderProxy(LayoutObjectRenderProxyManager& manager,
    Vireo::TNWindowModel& window, IView& view, uint32_t repetition)
    : m_id(++m_nextID), m_repetition(repetition), m_manager(manager), m_objectKey(ObjectKeyOf(view)),
      m_window(window), m_viewID(view.GetViewID())
{
}

LayoutObjectRenderProxy::~LayoutObjectRenderProxy() = default;

IRenderProxyView* LayoutObjectRenderProxy::GetView() const
{
    return dynamic_cast<IRenderProxyView*>(IView::ViewByIDIfExists(m_viewID));
}

const Vireo::LayoutObject* LayoutObjectRenderProxy::GetLayoutObject() const
{
    const auto& layout = m_window.GetLayout();
    if (!layout || m_objectKey == Vireo::LayoutObject::kNoObjectKey)
        return nullptr;
    return layout->GetObjectStore().GetObject(m_objectKey);
}

uint8_t LayoutObjectRenderProxy::GetType() const
{
    const auto* object = GetLayoutObject();
    return object ? object->GetKind() : 0;
}

// A null object means the proxy's own. Without an object, a layout or a style from the style
// manager, the last style obtained is returned instead, so callers keep something to draw with; it
// can be null before the first success, and it may have been made for another component or state.
std::shared_ptr<RenderStyle> LayoutObjectRenderProxy::GetRenderStyle(const Vireo::CoordRect* rect,
    Vireo::TNStyle::Component component, Vireo::TNStyle::State state, const Vireo::LayoutObject* object,
    bool borrowed)
{
    if (!object)
        object = GetLayoutObject();
    const auto& layout = m_window.GetLayout();
    if (!object || !layout)
        return m_lastRenderStyle;
    RenderStyleContext context;
    context.userMode = m_window.GetUserMode();
    context.viewStyle = m_window.GetViewStyle();
    context.stateFlags = m_window.GetStateFlags();
    context.hasView = true;
    context.borrowedStyle = borrowed;
    context.fileUser = &m_window.GetFileUser();
    context.imageData = DSImageDataOf(&m_window.GetFileUser());
    bool created = false;
    auto style = m_manager.GetRenderStyleManager().GetStyleFor(*object, layout->GetTheme(), component, state, rect,
        context, &created);
    if (!style)
        return m_lastRenderStyle;
    m_lastRenderStyle = std::move(style);
    // The view is told only of a style reported as newly created, so repeated requests for an
    // existing one cause no further callbacks.
    if (created)
        if (auto* view = GetView())
            view->OnNewRenderStyleCreated(*m_lastRenderStyle, component, state);
    return m_lastRenderStyle;
}

void LayoutObjectRenderProxy::SetRenderDirty()
{
    if (m_objectKey == Vireo::LayoutObject::kNoObjectKey)
        return;
    // Styles are marked by object key, not by proxy, so the call reaches the styles of the
    // object's other repetitions and rows too.
    m_manager.GetRenderStyleManager().ObjectStyleDirtyFor(m_objectKey);
}

Vireo::BaseCharacterStyle LayoutObjectRenderProxy::GetTextDefaultStyle() const
{
    Vireo::BaseCharacterStyle style = m_textOwnStyle;
    style.Merge(m_textStyle);
    // The mask is the union of both styles, as in DrawnTextStyle, so attributes that come from
    // either one are still marked as set.
    style.mask = uint16_t(m_textOwnStyle.mask | m_textStyle.mask);
    return style;
}

const Vireo::unistring& LayoutObjectRenderProxy::GetText(bool force, bool* placeholder, bool* fetchError)
{
    // Without force the text is returned as it stands, even when it is dirty. With force a dirty
    // text is fetched before the call returns, so the two flags read below belong to the new text.
    if (IsTextDirty() && force)
        TextDataFetchRequest(*this, m_objectKey, m_viewID).ProcessImmediately();
    if (placeholder)
        *placeholder = m_cacheBits & kPlaceholderShown;
    if (fetchError)
        *fetchError = m_cacheBits & kFetchError;
    return m_text;
}

const Vireo::DBData& LayoutObjectRenderProxy::GetTextData(bool force)
{
    // Called for its fetch: the text and its data are refreshed together, so the data is current
    // only after GetText has run.
    GetText(force);
    return m_textData;
}

bool LayoutObjectRenderProxy::IsTextEmpty()
{
    return GetTextData(true).IsEmpty();
}

void LayoutObjectRenderProxy::SetTextDirty(bool dirty)
{
    // Marking the text dirty leaves kCanUseDirtyText set. Once a text has been valid, the old one
    // stays marked as usable until a new fetch replaces it.
    if (dirty)
        m_cacheBits &= uint8_t(~kTextValid);
    else
        m_cacheBits |= kTextValid | kCanUseDirtyText;
}

void LayoutObjectRenderProxy::SetFieldDataDirty()
{
    // Text and container data come from the same field, so they go stale together. The outline bit
    // only qualifies valid container data and is cleared along with it.
    m_cacheBits &= uint8_t(~(kTextValid | kContainerDataValid | kContainerDataOutline));
}

void LayoutObjectRenderProxy::SetFetchResult(bool placeholder, bool error)
{
    // Both bits are cleared first, so that a result replaces the previous one: a successful fetch
    // after a failed one must not leave kFetchError behind.
    m_cacheBits &= uint8_t(~(kPlaceholderShown | kFetchError));
    if (placeholder)
        m_cacheBits |= kPlaceholderShown;
    if (error)
        m_cacheBits |= kFetchError;
}

Vireo::DBCursor* LayoutObjectRenderProxy::GetMainCursor()
{
    // In find mode the rows are requests, not records, so there is no record cursor to give.
    if (m_window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        return nullptr;
    auto* view = GetView();
    if (!view)
        return nullptr;
    return m_manager.GetMainRecordCursor(view->GetMainRow());
}

// Makes a new cursor, owned by the caller, on the related set of the portal around the view and
// moves it to the view's portal row. Null with loading true means that the set is still being
// prepared and the caller can ask again later. Null with loading false means that there is no row
// to read, for instance in find mode or outside a portal.
std::unique_ptr<Vireo::DBCursor> LayoutObjectRenderProxy::GetPortalCursor(bool* loading) const
{
    if (loading)
        *loading = false;
    const auto* view = dynamic_cast<const IView*>(GetView());
    const IRenderProxyView* rowView = GetView();
    if (m_window.GetUserMode() == Vireo::DataEntryView::kFindMode || !view || !rowView->GetPortalRow())
        return nullptr;
    const PortalLayoutObjectView* portal = nullptr;
    // The search stops at the first portal above the view, so the nearest one supplies the set.
    for (const IView* v = view->GetParent(); v && !portal; v = v->GetParent())
        portal = dynamic_cast<const PortalLayoutObjectView*>(v);
    const Vireo::DBRowSetPtr set = portal ? portal->GetRelatedSet() : nullptr;
    if (!set)
        return nullptr;
    if (set->IsInSetup()) {
        if (loading)
            *loading = true;
        return nullptr;
    }
    auto cursor = std::make_unique<Vireo::DBCursor>(set);
    if (!cursor->Set(Vireo::DBRowKey(rowView->GetPortalRow())))
        return nullptr;
    return cursor;
}

Vireo::DBError LayoutObjectRenderProxy::FetchFieldValue(Vireo::DBData& out)
{
    // These two describe where the value of this very call is stored. They are reset first, so
    // that a failed, computed or empty result does not carry the place of an earlier value, which
    // CreateWebContainerContents would hand to a player.
    m_storedAt.reset();
    m_storedDigest.clear();
    const auto* object = GetLayoutObject();
    if (!object || object->GetKind() != Vireo::LayoutObject::kField)
        return Vireo::DBError(Vireo::DBErr::kUnsupported);
    const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
    // Fields are named "occurrence::field".
    const Vireo::unistring& name = field.GetFieldName();
    // "Orders::Total" splits into "Orders" and "Total"; the + 2 skips both colons. A name without
    // the separator counts as a missing field.
    const size_t sep = name.find(u"::");
    if (sep == Vireo::unistring::npos)
        return Vireo::DBError(Vireo::DBErr::kFieldMissing);
    const Vireo::unistring occurrence = name.substr(0, sep);
    const Vireo::unistring fieldName = name.substr(sep + 2);
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(occurrence);
    if (!alias)
        return Vireo::DBError(Vireo::DBErr::kFieldMissing);
    const uint64_t fieldID = schema.FindField(schema.GetAliasTable(alias), fieldName);
    if (!fieldID)
        return Vireo::DBError(Vireo::DBErr::kFieldMissing);
    // Field repetitions count from 1, so a proxy with repetition 0 reads the first: 0 and 1 both
    // give 1, and 3 gives 3.
    const int16_t repetition = int16_t(m_repetition ? m_repetition : 1);
    if (m_window.GetUserMode() == Vireo::DataEntryView::kFindMode) {
        const auto& layout = m_window.GetLayout();
        // Criteria on the layout's own occurrence are looked up under occurrence 0, so that alias
        // is turned into 0 here. Fields of other occurrences keep theirs.
        const uint64_t own = layout ? schema.FindTableAlias(layout->GetTableAliasKey()) : 0;
        return FetchFindCriterion(alias == own ? 0 : alias, fieldID, repetition, out);
    }
    // A field the login has no access to gives no value, only the error.
    if (Vireo::DBField(m_window.GetFileUser(), schema.GetAliasTable(alias), Vireo::HBAbstractKey::Serial(fieldID))
            .GetAccessLevel()
        < 2)
        return Vireo::DBError(Vireo::DBErr::kAccessDenied);
    Vireo::DBCursor* cursor = GetMainCursor();
    // A part outside the rows of a list (a grand summary) has no record of
    // its own: its summaries are the found set's, read at the current record.
    const bool outsideRows = !cursor && GetView() && GetView()->GetMainRow() == 0;
    if (outsideRows)
        cursor = m_manager.GetMainRecordCursor(m_window.GetCurrentRecordID());
    if (!cursor)
        return Vireo::DBError(Vireo::DBErr::kRecordMissing);
    if (alias == cursor->GetProxy().GetAlias()) {
        Vireo::DBFieldDefinition def;
        // The error tests as true on failure, so the negation means that the definition was read.
        // Summaries are handled before the outsideRows test below because, among the fields of the
        // cursor's own occurrence, they alone may use the borrowed record.
        if (!cursor->GetProxy().GetFieldDefinition(fieldID, def) && def.kind == Vireo::DBFieldDefinition::kSummary)
            return FetchSummaryValue(*cursor, fieldID, def, out);
        if (outsideRows)
            return Vireo::DBError(Vireo::DBErr::kRecordMissing);
        // An unstored calculation is evaluated and has no place in the record, so m_storedAt stays
        // empty for it.
        if (!def.IsStored())
            return FetchRecordValue(alias, cursor->GetRowID(), fieldID, repetition, out);
        // The record being edited shows the values entered but not yet committed.
        const auto* rows = dynamic_cast<const Vireo::TNEngineRowSet*>(m_window.GetRowSet().get());
        // This comes before the outline and the stored read, because both of those would give the
        // committed value instead of the one just entered.
        if (const Vireo::DBRecordCursor* edit = rows ? rows->GetEditCursor() : nullptr;
            edit && edit->IsOpen() && edit->GetRowID() == cursor->GetRowID()) {
            m_storedAt = WebContainerHostedValue { alias, cursor->GetRowID(), fieldID, repetition, true };
            return edit->GetField(fieldID, repetition, out);
        }
        m_storedAt = WebContainerHostedValue { alias, cursor->GetRowID(), fieldID, repetition };
        // The flag is raised only while GetContainerOutline runs, so other fetches read the value
        // whole. The bit set here lets GetContainerData know that the master stream's bytes are
        // missing.
        if (m_outlineWanted
            && ReadHostedMediaOutline(cursor->GetProxy(), cursor->GetRowID(), fieldID, repetition, out, m_storedDigest)) {
            m_cacheBits |= kContainerDataOutline;
            return {};
        }
        return cursor->GetField(fieldID, repetition, out);
    }
    // From here on the field belongs to another occurrence than the cursor's. This also serves
    // views outside the rows, which then show the record related to the current one.
    const uint64_t rid = RelatedRow(*cursor, alias);
    out = Vireo::DBData();
    if (!rid)
        return {}; // no related record: the field is empty
    if (m_outlineWanted
        && ReadHostedMediaOutline(Vireo::DBTableProxy(m_window.GetFileUser(), alias), rid, fieldID, repetition, out, m_storedDigest)) {
        m_storedAt = WebContainerHostedValue { alias, rid, fieldID, repetition };
        m_cacheBits |= kContainerDataOutline;
        return {};
    }
    bool stored = false;
    if (Vireo::DBError e = FetchRecordValue(alias, rid, fieldID, repetition, out, &stored))
        return e;
    // The place is recorded only after a successful read of a stored field; an evaluated
    // calculation leaves it empty.
    if (stored)
        m_storedAt = WebContainerHostedValue { alias, rid, fieldID, repetition };
    return {};
}

Vireo::DBError LayoutObjectRenderProxy::FetchRecordValue(uint64_t alias, uint64_t rid, uint64_t field,
    int16_t repetition, Vireo::DBData& out, bool* stored) const
{
    Vireo::TNFileUser& user = m_window.GetFileUser();
    Vireo::DBTableProxy proxy(user, alias);
    Vireo::DBFieldDefinition def;
    if (Vireo::DBError e = proxy.GetFieldDefinition(field, def))
        return e;
    // Everything except an unstored calculation is read from the record. The flag is raised before
    // the read, so it tells the kind of field, not whether the read succeeded.
    if (def.kind != Vireo::DBFieldDefinition::kCalculation || def.IsStored()) {
        if (stored)
            *stored = true;
        return proxy.GetField(rid, field, repetition, out);
    }
    out = Vireo::DBData();
    // The engine keeps no value of it: its formula gives it, once.
    if (repetition != 1)
        return {};
    // The formula is parsed from the occurrence kept with the definition. A context of 0 means
    // none is kept, and the occurrence being read takes its place.
    const uint64_t context = def.contexts[Vireo::DBFieldDefinition::kFormula];
    Vireo::DBCalcFormula formula;
    if (Vireo::DBError e = formula.Parse(def.calculations[Vireo::DBFieldDefinition::kFormula], context ? context : alias,
            user.GetSchema()))
        return e;
    return formula.Evaluate(user, rid, out);
}

// Without a usable break field the row set itself gives the summary at the cursor's row. Otherwise
// the group is found by walking both ways from that row while the break value stays the same, and
// the summary is accumulated over it. With break values A, B, B, B, C and the cursor at index 2,
// the group runs from 1 to 3. A missing row set, object or layout gives an empty value without an
// error.
Vireo::DBError LayoutObjectRenderProxy::FetchSummaryValue(Vireo::DBCursor& cursor, uint64_t field,
    const Vireo::DBFieldDefinition& def, Vireo::DBData& out) const
{
    out = Vireo::DBData();
    const Vireo::DBRowSetPtr& rows = cursor.GetRowSet();
    const Vireo::LayoutObject* object = GetLayoutObject();
    const auto& layout = m_window.GetLayout();
    if (!rows || !object || !layout)
        return {};
    // In a sub-summary part the summary covers the group of the row's break
    // value (a sorted set keeps a group together); elsewhere the whole set.
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    const int index = parts.PartAt(object->GetBounds().top);
    const Vireo::LayoutPart* part = index >= 0 && size_t(index) < parts.Count() ? &parts.GetPart(size_t(index)) : nullptr;
    const bool sub = part
        && (part->GetType() == Vireo::LayoutPart::kLeadingSubSummary
            || part->GetType() == Vireo::LayoutPart::kTrailingSubSummary);
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    const Vireo::unistring& breakName = sub ? part->GetBreakField() : Vireo::unistring();
    const size_t sep = breakName.find(u"::");
    // The field is looked up in the cursor's own table, so the occurrence in the name plays no
    // part. The npos test has to come first, because npos + 2 would wrap round to 1 and cut the
    // name in the wrong place.
    const uint64_t breakField = sep == Vireo::unistring::npos
        ? 0 : schema.FindField(cursor.GetProxy().GetTable(), breakName.substr(sep + 2));
    if (!breakField)
        return rows->GetSummaryAt(field, cursor.GetRowID(), out);
    Vireo::DBTableProxy& proxy = rows->GetProxy();
    Vireo::DBData key;
    if (Vireo::DBError e = proxy.GetField(cursor.GetRowID(), breakField, 1, key))
        return e;
    const int64_t at = rows->IndexOf(cursor.GetRowID());
    // The row is not in the set, so there is no group around it and the value stays empty.
    if (at < 0)
        return {};
    // Break values are compared as text. A row that cannot be read counts as outside the group,
    // and the forward walk below relies on this to stop after the last row, as it has no bound of
    // its own.
    const auto inGroup = [&](int64_t i, uint64_t& rid) {
        Vireo::DBRowKey k;
        Vireo::DBData value;
        if (!rows->GetRowAt(i, k) || proxy.GetField(k.Value(), breakField, 1, value))
            return false;
        rid = k.Value();
        return value.GetAsText() == key.GetAsText();
    };
    int64_t first = at, last = at;
    for (uint64_t rid = 0; first > 0 && inGroup(first - 1, rid);)
        --first;
    for (uint64_t rid = 0; inGroup(last + 1, rid);)
        ++last;
    const Vireo::DBSummaryDef summary = Vireo::DBSummaryDef::FromWord(def.summaryOp);
    Vireo::DBFieldDefinition source;
    if (Vireo::DBError e = proxy.GetFieldDefinition(def.summaryField, source))
        return e;
    // A running summary runs from the first record to the group's end.
    if (summary.options & Vireo::DBSummaryDef::kRunning)
        first = 0;
    // Weights apply only to an average that has the by-field option and names a field. In other
    // cases the accumulator gets a null weight.
    const bool weighted = summary.type == Vireo::DBSummaryDef::kAverage
        && (summary.options & Vireo::DBSummaryDef::kByField) && def.summaryByField;
    Vireo::DBSummaryAccumulator values(summary, source.dataType);
    for (int64_t i = first; i <= last; ++i) {
        uint64_t rid = 0;
        Vireo::DBData value, weight;
        // A running summary also takes the rows of earlier groups, which fail the group test. For
        // the group at 1 to 3 it adds rows 0 to 3, where an ordinary summary adds 1 to 3.
        if (!inGroup(i, rid) && !(summary.options & Vireo::DBSummaryDef::kRunning))
            continue;
        Vireo::DBRowKey k;
        // A row whose value or weight cannot be read is left out of the summary; it does not make
        // the whole fetch fail.
        if (!rows->GetRowAt(i, k) || proxy.GetField(k.Value(), def.summaryField, 1, value))
            continue;
        if (weighted && proxy.GetField(k.Value(), def.summaryByField, 1, weight))
            continue;
        values.Add(value, weighted ? &weight : nullptr);
    }
    Vireo::DBData whole;
    // The accumulator has seen only the rows of the loop above, so the total over the whole set is
    // read separately and handed to Result.
    if (summary.type == Vireo::DBSummaryDef::kFractionOfTotal)
        if (Vireo::DBError e = rows->GetSummary(def.summaryField, Vireo::DBSummaryDef::kTotal, whole))
            return e;
    out = values.Result(summary.type == Vireo::DBSummaryDef::kFractionOfTotal ? &whole : nullptr);
    return {};
}

uint64_t LayoutObjectRenderProxy::RelatedRow(Vireo::DBCursor& cursor, uint64_t alias) const
{
    // A portal row is a record of the portal's occurrence; a field of a
    // portal row without one is empty.
    if (auto* view = GetView(); view && view->GetPortalRow()) {
        Vireo::DBTableProxy related(m_window.GetFileUser(), alias);
        // The portal row's ID is tried directly in the field's occurrence. A record found there is
        // the answer and no relationship has to be followed.
        if (related.RecordExists(view->GetPortalRow()))
            return view->GetPortalRow();
    }
    // Without this return an empty portal row would go on to show the first related record's
    // values.
    if (const Vireo::LayoutObject* object = GetLayoutObject(); object && object->GetOwningPortal())
        return 0;
    // Otherwise the first record related to the row through the
    // relationship of the two occurrences.
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    // Zero stands for no related record, which FetchFieldValue shows as an empty field. When
    // several relationships join the two occurrences, the first one is followed.
    const std::vector<uint64_t> relationships = schema.FindRelationships(cursor.GetProxy().GetAlias(), alias);
    if (relationships.empty() || !cursor.GetRowID())
        return 0;
    Vireo::DBRowSetPtr rows;
    Vireo::DBRowKey first;
    // The order of the two tests matters: rows may be used only once Related has reported no
    // error. An empty related set fails the second test and gives 0 as well.
    if (Vireo::DBRowSet::Related(cursor.GetProxy(), cursor.GetRowID(), relationships.front(), rows)
        || !rows->GetRowAt(0, first))
        return 0;
    return first.Value();
}

Vireo::DBError LayoutObjectRenderProxy::FetchFindCriterion(uint64_t occurrence, uint64_t fieldID, int16_t repetition,
    Vireo::DBData& out)
{
    out = Vireo::DBData();
    if (!fieldID)
        return Vireo::DBError(Vireo::DBErr::kFieldMissing);
    // A field shows what the request of its row asks of it; in find mode a
    // row is known by its request's number. Without one, the current request.
    const auto& requests = m_window.GetRequestCursor().GetRequests();
    const auto* view = GetView();
    int64_t row = view ? int64_t(view->GetMainRow()) : 0;
    // Rows count from 1 and the window's cursor from 0: cursor 2 becomes row 3, which is read at
    // index 2 below.
    if (row == 0)
        row = m_window.GetCursor() + 1;
    // A row without a request, or an empty request list, gives an empty value and no error.
    if (row < 1 || row > int64_t(requests.size()))
        return {};
    // Field, repetition and occurrence must all match, with occurrence 0 for the layout's own as
    // FetchFieldValue passes it. The first match wins.
    for (const auto& criterion : requests[size_t(row - 1)].criteria)
        if (criterion.field == fieldID && criterion.repetition == repetition && criterion.occurrence == occurrence) {
            out = Vireo::DBData::Text(criterion.text);
            break;
        }
    return {};
}

// Gives the occurrence and record from which a value list is evaluated: the related record for a
// field in a portal row, otherwise the main record. Both stay 0 when there is no main cursor, as
// in find mode.
void LayoutObjectRenderProxy::GetValueListContext(uint64_t& alias, uint64_t& rid) const
{
    alias = rid = 0;
    Vireo::DBCursor* cursor = const_cast<LayoutObjectRenderProxy*>(this)->GetMainCursor();
    if (!cursor)
        return;
    if (const auto* view = GetView(); view && view->GetPortalRow()) {
        if (const Vireo::LayoutObject* object = GetLayoutObject(); object && object->GetOwningPortal()) {
            // The cast is unchecked, so the caller must make sure that the object is a field, as
            // GetValueList does before it calls.
            const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
            const Vireo::unistring& name = field.GetFieldName();
            const size_t sep = name.find(u"::");
            alias = sep == Vireo::unistring::npos ? 0 : m_window.GetFileUser().GetSchema().FindTableAlias(name.substr(0, sep));
            rid = alias ? RelatedRow(*cursor, alias) : 0;
            if (rid)
                return;
        }
    }
    // Reached also when the portal's occurrence or related record was not found. Both values are
    // overwritten, so they belong to the same record and no portal alias is left beside a main
    // row.
    alias = cursor->GetProxy().GetAlias();
    rid = cursor->GetRowID();
}

// The result is not null even without a value list: the caller gets an empty iterator and can go
// through it without a test. The exists flag tells a field without a usable list from one whose
// list has no entries.
std::unique_ptr<Vireo::DBValueListIter> LayoutObjectRenderProxy::GetValueList(bool& exists) const
{
    exists = false;
    const auto* object = GetLayoutObject();
    if (object && object->GetKind() == Vireo::LayoutObject::kField) {
        const auto& field = static_cast<const Vireo::FieldLayoutObject&>(*object);
        std::unique_ptr<Vireo::DBValueListIter> list;
        uint64_t alias = 0, rid = 0;
        GetValueListContext(alias, rid);
        // FromValueList reports failure as a true value, hence the negation. A list that cannot be
        // built is treated as no list.
        if (!field.GetValueList().empty()
            && !Vireo::DBValueListIter::FromValueList(m_window.GetFileUser(), field.GetValueList(), alias, rid, list)
            && list) {
            exists = true;
            return list;
        }
    }
    return std::make_unique<Vireo::DBValueListIter>(std::vector<Vireo::unistring> {});
}

const Vireo::DBData& LayoutObjectRenderProxy::GetContainerOutline()
{
    // Whatever is cached will do here, outline or whole, since a whole value serves anyone who
    // asks for an outline.
    if (m_cacheBits & kContainerDataValid)
        return m_containerData;
    m_outlineWanted = true;
    const Vireo::DBData& data = GetContainerData();
    // Lowered at once, because later fetches would otherwise also get a movie or sound without its
    // bytes.
    m_outlineWanted = false;
    return data;
}

const Vireo::DBData& LayoutObjectRenderProxy::GetContainerData()
{
    // An outline does not pass as the whole value, so asking for the data after
    // GetContainerOutline reads the field again.
    if ((m_cacheBits & kContainerDataValid) && !(m_cacheBits & kContainerDataOutline))
        return m_containerData;
    // Cleared before the fetch and not after it, because FetchFieldValue raises the outline bit
    // itself.
    m_cacheBits &= uint8_t(~(kContainerDataValid | kContainerDataOutline));
    // The container being edited shows its value as it stands.
    if (const Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
        active && ShowsEditedContainer(*active)) {
        m_containerData = active->GetData();
        // Only the edited mark is set; the value comes from the active object, so no occurrence,
        // row or field is given for it.
        m_storedAt = WebContainerHostedValue { .edited = true };
        m_cacheBits |= kContainerDataValid;
        return m_containerData;
    }
    m_containerData = Vireo::DBData();
    m_storedAt.reset();
    if (!FetchFieldValue(m_containerData)) {
        m_cacheBits |= kContainerDataValid;
    } else {
        // A failed fetch may have left part of a value and the outline bit behind, so both are
        // dropped. The valid bit stays clear, which makes the next call try again.
        m_containerData = Vireo::DBData();
        m_cacheBits &= uint8_t(~kContainerDataOutline);
    }
    return m_containerData;
}

// True when the active container is the one this proxy shows. Object key and repetition must
// match, with 0 taken as 1, and a container edited inside a portal does not match.
bool LayoutObjectRenderProxy::ShowsEditedContainer(const Vireo::ActiveObjectBase& active)
{
    const int16_t kind = active.GetActiveKind();
    const Vireo::LayoutObject* object = GetLayoutObject();
    if ((kind != Vireo::ActiveObjectBase::kActiveContainer && kind != Vireo::ActiveObjectBase::kActiveWebContainer)
        || !object || active.GetObjectKey() != object->GetKey() || active.GetPortalKey() != Vireo::LayoutObject::kNoObjectKey
        || active.GetRepetition() != int16_t(m_repetition ? m_repetition : 1))
        return false;
    // The other rows of a list show the same object key, so the row must also be the current
    // record. Without this test the edited value would appear in all of them.
    Vireo::DBCursor* cursor = GetMainCursor();
    return cursor && cursor->GetRowID() == m_window.GetCurrentRecordID();
}

// Collects what the page generator needs in a WebContainerLook and then makes the page. The data
// is taken as an outline, so a hosted movie or sound need not be read whole. The view may be null;
// colours and text style then come from the object and the proxy instead of from what the layout
// draws.
WebContainerPage LayoutObjectRenderProxy::CreateWebContainerContents(const Vireo::CoordRect& rect,
    const Vireo::unistring& title, const WebContainerPage& previous, const LayoutObjectView* view, bool pdfReader)
{
    bool browse = m_window.GetUserMode() == Vireo::DataEntryView::kBrowseMode;
    // The guard is a named local so that it lasts until the function returns and covers the data
    // fetch as well as the placeholder lookup.
    CursorAccessFlagGuard access(m_manager.MainCursorAccessFlags(), kContainerPageAccessFlag, browse);
    // The cached value is dropped, so a page is built from a fresh fetch each time.
    m_cacheBits &= uint8_t(~(kContainerDataValid | kContainerDataOutline));
    const Vireo::DBData& data = GetContainerOutline();
    WebContainerLook look;
    look.bounds = rect;
    look.contentWidth = rect.width;
    look.title = title;
    look.pdfReader = pdfReader;
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    if (field)
        look.pictFormat = field->GetPictFormat();
    // A player starts by itself only on a page made by a rebuild for a new layout or mode.
    const LayoutView* layoutView = view ? view->GetLayoutView() : nullptr;
    // Browse mode and the field's autoplay bit are both required. A layout view, where there is
    // one, must also have been rebuilt after a mode change, so an ordinary refresh does not start
    // the player again.
    look.autoplay = browse && (look.pictFormat & Vireo::IPictFormat::kAutoPlay)
        && (!layoutView || layoutView->GetRebuiltAfterModeChange());
    // The object's own background colour shows behind the page.
    using S = Vireo::TNStyle;
    // Without a view only a background colour set locally for the normal state is used, and only
    // if it is not none and not fully transparent. Otherwise look.background keeps its default.
    if (view)
        look.background = ContainerPageBackground(*view, m_window);
    else if (const Vireo::LayoutObject* object = GetLayoutObject())
        if (const S::Value* fill = object->GetStyle().local.Get(S::kSelf, S::kNormal, S::kBackgroundColor))
            if (const auto* colour = std::get_if<S::Color>(fill); colour && !colour->none && colour->alpha > 0)
                look.background = colour->GetCSS();
    const double scale = m_window.GetDataEntryScaleFactor();
    look.screenScale = scale > 0 ? scale : 1;
    // In a window a picture not made at its size yet is made on a later pass.
    look.deferPictures = view != nullptr;
    Vireo::BaseCharacterStyle style;
    // An empty container takes the text style of the placeholder state. The call also fills in
    // style, whose mask is needed for the face below.
    const std::unique_ptr<IGraphicsTextStyle> drawn = view
        ? DrawnTextStyle(*view, m_window, data.IsEmpty() ? S::kPlaceholder : view->GetState(), m_textStyle, style)
        : nullptr;
    if (drawn) {
        // The family, size and line height the layout draws the object's text with.
        const igColor c = drawn->GetColor();
        // Clamping comes before scaling, so that a value out of range cannot spill into the
        // neighbouring byte: 0.5 becomes 128 and 1.2 becomes 255. The bytes are packed with red on
        // top and alpha at the bottom, so 1, 0.5, 0, 1 gives 0xFF8000FF.
        auto byte = [](float f) { return uint32_t(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
        // The face counts only when the mask marks it as set; otherwise the drawn font's own face
        // is kept.
        const uint16_t face = (style.mask & Vireo::BaseCharacterStyle::kMaskFace) ? style.face : drawn->GetSelectedFace();
        look.textStyle = WebContainerTextStyle(drawn->GetPointSize(), Vireo::SystemFontManager::GetDrawingFamily(drawn->GetFontID()),
            byte(c.red) << 24 | byte(c.green) << 16 | byte(c.blue) << 8 | byte(c.alpha), face);
        static XGraphicsTextEmulation measure;
        float ascent = 0, descent = 0, leading = 0;
        measure.GetFontMetrics_ig(*drawn, ascent, descent, leading);
        // Rounded up to whole units and at least 1: an ascent of 9.2, a descent of 2.5 and no
        // leading give 12, and metrics that stay 0 give 1.
        look.fontHeight = std::max(1.0, std::ceil(double(ascent) + descent + leading));
    } else {
        style = GetTextDefaultStyle();
        Vireo::DBFontMapper fonts(m_window.GetFileUser().GetFile());
        look.textStyle = WebContainerTextStyle(style.size, fonts.GetFontName(style.font).ToUTF8(), style.color, style.face);
        // No font is measured here, so the line height is estimated from the size: 12 gives 14.4,
        // rounded up to 15.
        look.fontHeight = std::ceil(style.size * 1.2);
    }
    if (field && data.IsEmpty() && Vireo::AllowPlaceholderText(m_window, *field)) {
        Vireo::Text text;
        TextDataFetchRequest::GetFormattedPlaceholderText(m_window, GetMainCursor(), *field, text);
        if (text.GetLength())
            look.placeholder = Vireo::unistring(text.GetString());
    }
    if (data.GetKind() == Vireo::DBData::Kind::kText && !data.IsEmpty()) {
        // A file reference: the file of the first kind that is there, else the one named.
        const std::vector<Vireo::UniversalPath> list = Vireo::TextToUniversalPathList(data.GetAsText());
        const std::string base = m_window.GetFileUser().GetFile().GetPath().string();
        for (const Vireo::unistring* kind :
            { &Vireo::UniversalPath::kType_Image, &Vireo::UniversalPath::kType_Movie, &Vireo::UniversalPath::kType_File }) {
            Vireo::UniversalPath found;
            if (Vireo::FindFile(list, base, found, false, *kind)) {
                found.SetAbsoluteFrom(base);
                look.reference = WebContainerLook::Reference { found.GetPath(), true };
                break;
            }
            // A path that is merely named is remembered once and the loop goes on, so an existing
            // file of a later kind can still replace it. With no image on disk but a movie
            // present, the path kept in the first pass is overwritten in the second.
            if (!look.reference && Vireo::FindFile(list, base, found, true, *kind))
                look.reference = WebContainerLook::Reference { found.GetPath(), false };
        }
        look.missingText = Vireo::DBResource::GetResourceString(129, 1223);
    }
    look.unavailableText = Vireo::DBResource::GetResourceString(129, 1225);
    // On a host a player reads the stored value from there.
    if (m_window.GetFileUser().IsRemote() && m_storedAt && data.GetKind() == Vireo::DBData::Kind::kContainer) {
        // The place was recorded by the fetch above, so it belongs to this data. The digest is
        // added only for an outline, where it stands for the bytes left out.
        look.hosted = m_storedAt;
        if (m_cacheBits & kContainerDataOutline)
            look.hostedDigest = m_storedDigest;
    }
    WebContainerPage page = GenerateWebContainerContents(data, look, previous);
    // The generator decides whether the placeholder is shown. The answer goes into the same bit
    // that GetText reports, so both paths agree.
    if (page.placeholderShown)
        m_cacheBits |= kPlaceholderShown;
    else
        m_cacheBits &= uint8_t(~kPlaceholderShown);
    return page;
}

void LayoutObjectRenderProxy::NotifyChangeInLayoutObjectRenderStyle()
{
    // The styles are marked before any message goes out, because a message may be delivered at
    // once and its handler must not find the old style still valid.
    SetRenderDirty();
    NotifyViews_WithMessage(10001, true);
    NotifyViews_WithMessage(10006, true);
}

void LayoutObjectRenderProxy::NotifyChangeInLayoutObjectFieldData()
{
    // As with styles, the data is invalidated before the messages, so that a view refetching
    // during delivery does not get the old value.
    SetFieldDataDirty();
    NotifyViews_WithMessage(10019, true);
    NotifyViews_WithMessage(10003, true);
}

void LayoutObjectRenderProxy::NotifyRefreshObject()
{
    SetFieldDataDirty();
    NotifyViews_WithMessage(10018, true);
}

void LayoutObjectRenderProxy::NotifyChangeInLayoutObjectModel(bool immediately)
{
    // The messages go out in this order. No cached text, data or style is dropped here, so callers
    // that changed any of these need the other notifications as well.
    for (int32_t message : { 10016, 10000, 10001 })
        NotifyViews_WithMessage(message, !immediately);
}

void LayoutObjectRenderProxy::NotifyViews_WithMessage(int32_t message, bool queued)
{
    // While a script runs with window updating frozen, a message meant for the queue is sent at
    // once. Without a script runtime it stays queued.
    if (queued) {
        Vireo::ScriptRuntimeBase* runtime = m_window.GetFileUser().GetScriptRuntime();
        if (runtime && runtime->IsWindowUpdatingFrozen() && runtime->IsScriptRunning())
            queued = false;
    }
    // The view is addressed by ID, so no pointer to it is needed here. The last argument has the
    // opposite sense of queued: true asks for immediate delivery.
    IView::SendMessage(m_viewID, message, !queued);
}
