/*
 * Shows a chart, web viewer or interactive container field by hosting one child view, which
 * InstallComponentViews makes and HandleMessage keeps up to date. GetType sorts the object into
 * web viewer, chart or other, and loading, sliding and the automation texts branch on it. While
 * its content is loaded the view marks the record it shows as in use, through HoldRow and
 * ReleaseRow, and drops the mark when it leaves the top-level hierarchy. The window services and
 * sRowBeingChanged are shared by all views of the class.
 */
#include "DesignSurface/ExternalLayoutObjectView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/ChartFocusRingView.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/RenderStyle.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <filesystem>

// One value for all views; any view that reloads in HandleMessage sets it back to 0.
uint64_t ExternalLayoutObjectView::sRowBeingChanged = 0;

namespace {

ExternalLayoutObjectView::WindowServices& Services()
{
    // Built at the first call, so the services can be set or read at any point of start-up.
    static ExternalLayoutObjectView::WindowServices services;
    return services;
}

}

// Replaces the whole set: a service left empty in the new one is gone, which is why callers test a
// service before calling it.
void ExternalLayoutObjectView::SetWindowServices(WindowServices services) { Services() = std::move(services); }

const ExternalLayoutObjectView::WindowServices& ExternalLayoutObjectView::GetWindowServices() { return Services(); }

ExternalLayoutObjectView::ExternalLayoutObjectView() = default;

ExternalLayoutObjectView::~ExternalLayoutObjectView() = default;

bool ExternalLayoutObjectView::IsWebContainer() const
{
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
    return field && field->ShowsInteractiveContent();
}

bool ExternalLayoutObjectView::IsInteractiveType(Vireo::QuadChar type)
{
    return type == Vireo::QuadChar::kType_PDF || Vireo::QuadChar::IsDocumentType(type)
        || Vireo::QuadChar::IsAudioType(type) || Vireo::QuadChar::IsVideoType(type);
}

// Binary data names its own type; text is looked up as a file, first as an image, then a movie,
// then any other file. The first kind found decides. No data, no proxy or no file gives
// kType_None.
Vireo::QuadChar ExternalLayoutObjectView::GetWebContainerType() const
{
    LayoutObjectRenderProxy* proxy = GetProxy();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!IsWebContainer() || !proxy || !behavior)
        return Vireo::QuadChar::kType_None;
    const Vireo::DBData& data = proxy->GetContainerOutline();
    if (data.IsEmpty())
        return Vireo::QuadChar::kType_None;
    if (data.GetBinary().GetStreamCount() > 0)
        return data.GetBinary().GetMasterType();
    // Text is a reference to a file; it gives the file's type only when the file is there.
    const std::vector<Vireo::UniversalPath> list = Vireo::TextToUniversalPathList(data.GetAsText());
    const std::string base = behavior->GetWindow().GetFileUser().GetFile().GetPath().string();
    for (const Vireo::unistring* kind :
        { &Vireo::UniversalPath::kType_Image, &Vireo::UniversalPath::kType_Movie, &Vireo::UniversalPath::kType_File }) {
        Vireo::UniversalPath found;
        if (Vireo::FindFile(list, base, found, false, *kind)) {
            const std::string extension = std::filesystem::path(found.GetPath()).extension().string();
            // The extension comes with its dot, so ".pdf" is passed on as "pdf". A name with no
            // extension, or just a final dot, counts as a plain file.
            return extension.size() > 1 ? Vireo::QuadChar::GetTypeFromFileExtension(extension.substr(1))
                                        : Vireo::QuadChar::kType_FILE;
        }
    }
    return Vireo::QuadChar::kType_None;
}

// Goes from the window's layout to its table alias in the schema; 0 when there is no behavior or
// no layout.
uint64_t ExternalLayoutObjectView::GetTableKey() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!behavior)
        return 0;
    Vireo::TNWindowModel& window = behavior->GetWindow();
    const auto& layout = window.GetLayout();
    return layout ? window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
}

int32_t ExternalLayoutObjectView::GetType() const
{
    // Tested first because a container field is no ExternalLayoutObject and would end up as kOther
    // below.
    if (IsWebContainer())
        return kWebViewer;
    const auto* object = dynamic_cast<const Vireo::ExternalLayoutObject*>(GetLayoutObject());
    if (!object)
        return kOther;
    if (object->IsWebViewer())
        return kWebViewer;
    return object->GetComponent() == "chart" ? kChart : kOther;
}

CSSBlockView* ExternalLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    m_contents = InstallContentsComponent();
    m_child = InitChildView();
    // InitChildView may give nothing; the other methods then test m_child and leave the child's
    // work out.
    if (m_child) {
        m_child->Init(this);
        AddChild(m_child.get());
        m_child->UpdateContent(true);
        HoldRow(GetMainRow());
        // A web viewer has loaded its address: a first layout of its
        // components (a hover, a new state) does not load it again. A web
        // container's page is made again at its size.
        if (GetType() == kWebViewer && !IsWebContainer())
            m_firstUpdate = false;
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

void ExternalLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    if (!m_child)
        return;
    m_child->SetFrame(GetContentsFrame());
    // The cast of a missing behavior, or of one of another class, gives null, and then no ring is
    // told. The ring hears of the change after the child has its new frame.
    auto* behavior = dynamic_cast<ExternalBrowseLayoutObjectBehavior*>(GetBehavior());
    if (ChartFocusRingView* ring = behavior ? behavior->GetFocusRing() : nullptr)
        ring->OnObservedViewGeometryChange(*this);
}

void ExternalLayoutObjectView::ReleaseRow()
{
    LayoutObjectBehavior* behavior = GetBehavior();
    if (m_holdsRow && behavior)
        Vireo::ELOManager::MarkRowInUse(behavior->GetWindow(), m_rowInUse, false);
    // Just the mark goes; m_rowInUse keeps its number. A second call does nothing.
    m_holdsRow = false;
}

// Moves the mark to the given row. Holding 5, a call with 7 unmarks 5 and marks 7; another call
// with 7 changes nothing; a call with 0 unmarks 7 and marks none.
void ExternalLayoutObjectView::HoldRow(uint64_t row)
{
    // Must come before m_rowInUse is overwritten, as ReleaseRow unmarks the row stored there.
    if (m_rowInUse != row)
        ReleaseRow();
    LayoutObjectBehavior* behavior = GetBehavior();
    if (!m_holdsRow && behavior && row) {
        Vireo::ELOManager::MarkRowInUse(behavior->GetWindow(), row, true);
        m_holdsRow = true;
    }
    m_rowInUse = row;
}

void ExternalLayoutObjectView::HandleMessage(int32_t message)
{
    // Read before the base class handles the message, so that the test below sees whether a layout
    // was due when the message arrived.
    const bool layoutWasPending = GetFlags() & kComponentsNeedLayout;
    LayoutObjectView::HandleMessage(message);
    if (!m_child)
        return;
    // These two are passed on to the child and end here: no reload, no change of row.
    if (message == kFieldDataWillChange || message == kChartCacheFlushed) {
        m_child->OnMessage(message, {});
        return;
    }
    if (message != kModelChanged && message != kFieldDataChanged && message != kDoComponentLayout
        && message != kRefresh)
        return;
    // With no layout due, a layout message has nothing to change in the child.
    if (message == kDoComponentLayout && !layoutWasPending)
        return;
    LayoutObjectBehavior* behavior = GetBehavior();
    // Flushed before the child is told to reload further down, so the reload comes after the
    // caches are emptied. The service is optional.
    if (message == kRefresh && behavior && Services().flushAllChartCaches)
        Services().flushAllChartCaches(behavior->GetWindow(), GetTableKey());

    // A chart reloads on each message that gets this far; web content does so just for changed
    // data or a refresh, unless a case below adds a reason.
    bool reload = GetType() == kChart || message == kFieldDataChanged || message == kRefresh;
    // Works once: the first model change or due layout loads the content, later ones find the flag
    // cleared.
    if ((message == kModelChanged || message == kDoComponentLayout) && m_firstUpdate) {
        m_firstUpdate = false;
        reload = true;
    }
    // A web container in use, not in layout mode, reloads on layout if it is anchored to two
    // opposite sides, since its size then follows the window. Left with right counts, and so does
    // top with bottom; left with top does not. Documents, PDF, audio and video are left running,
    // as a reload would start them over.
    if (message == kDoComponentLayout && !reload && !IsLayoutMode() && IsWebContainer()) {
        const Vireo::LayoutObject* object = GetLayoutObject();
        const uint32_t anchors = object ? object->GetConstrainedAutoresizingFlags() : 0;
        const bool autoResizes = (anchors & (Vireo::LayoutObject::kAnchorLeft | Vireo::LayoutObject::kAnchorRight))
                == (Vireo::LayoutObject::kAnchorLeft | Vireo::LayoutObject::kAnchorRight)
            || (anchors & (Vireo::LayoutObject::kAnchorTop | Vireo::LayoutObject::kAnchorBottom))
                == (Vireo::LayoutObject::kAnchorTop | Vireo::LayoutObject::kAnchorBottom);
        reload = autoResizes && !IsInteractiveType(GetWebContainerType());
    }

    // Objects of a header, footer or navigation part follow the current
    // record: the row they showed before is no longer in use by them.
    // Each view holds at most one mark.
    const uint64_t row = GetMainRow();
    if (behavior && behavior->IsInPartOutsideOfMainScrollView() && row != m_rowInUse) {
        ReleaseRow();
        // Noted but not marked yet: without a reload the view goes on with no mark, and with one
        // HoldRow finds the same row, unheld, and marks it.
        m_rowInUse = row;
    }
    if (reload) {
        HoldRow(row);
        sRowBeingChanged = 0;
    }

    // The flag may still be set after the base class has run; then all components are laid out,
    // otherwise placing the child is enough. Either way this precedes UpdateContent, so the child
    // has its new frame when it updates.
    if (GetFlags() & kComponentsNeedLayout)
        LayoutComponentsIfNeeded(false);
    else
        AdjustContentViewsBasedOnSelfComponent();
    m_child->UpdateContent(reload);
    m_child->UpdateText();
    // A layout message that leaves no layout due asks for no redraw here.
    if (message != kDoComponentLayout || (GetFlags() & kComponentsNeedLayout))
        NeedsDisplay();
}

void ExternalLayoutObjectView::OnViewOrphanedFromTopLevelHierarchy()
{
    // Goes first, while the behavior that leads to the window can still be reached; ReleaseRow
    // needs it to unmark the row.
    ReleaseRow();
    LayoutObjectView::OnViewOrphanedFromTopLevelHierarchy();
}

void ExternalLayoutObjectView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!GetBehavior())
        return;
    // A container with no data has nothing to drag; a missing proxy counts as empty.
    if (IsWebContainer() && (!GetProxy() || GetProxy()->IsContainerDataEmpty()))
        return;
    LayoutObjectView::OnMouseDragBegin(event);
}

void ExternalLayoutObjectView::InternalClone(ExternalLayoutObjectView& clone) const
{
    InitClone(clone);
    // The one state handed over here beyond InitClone; the child view and the row mark are not
    // passed on by this method.
    clone.SetFlag(kLayoutModeText, GetFlags() & kLayoutModeText);
}

void ExternalLayoutObjectView::OnResignActive()
{
    LayoutObjectView::OnResignActive();
    if (m_child)
        m_child->OnResignActive();
}

bool ExternalLayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // An object inside a group button claims no events for itself.
    if (!object || object->GetOwningGroupButton())
        return false;
    return !IsLayoutMode();
}

// Kind other reports nothing at all, while a container that cannot shrink still reports 0 and 0.
void ExternalLayoutObjectView::InformSlideMgrOfShrinkability(DSDocSlideMgr& manager)
{
    if (GetType() == kOther)
        return;
    if (!IsWebContainer()) {
        RememberShrinkageCommon(manager, false);
        return;
    }
    double first = 0, second = 0;
    CalcContainerFieldShrinkage(first, second);
    RememberFieldShrinkage(manager, GetRepetition(), first, second, false);
}

// Writes a result just for a direction the object slides in, so the caller must set both to 0
// first. An empty container of 200 by 50 with kSlideUp alone leaves first at 0 and sets second to
// 50.
void ExternalLayoutObjectView::CalcContainerFieldShrinkage(double& first, double& second) const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    LayoutObjectRenderProxy* proxy = GetProxy();
    const LayoutObjectBehavior* behavior = GetBehavior();
    if (!object || !proxy || !behavior)
        return;
    // Web content has no size of its own to shrink to: only an empty
    // container gives up its whole frame.
    if (!proxy->IsContainerDataEmpty())
        return;
    const Vireo::CoordRect frame = behavior->GetLayoutObjectFrame();
    if (object->HasFlag(Vireo::LayoutObject::kSlideLeft))
        first = frame.width;
    if (object->HasFlag(Vireo::LayoutObject::kSlideUp))
        second = frame.height;
}

void ExternalLayoutObjectView::ApplySlideMgrAdjustments(DSDocSlideMgr& manager)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (GetType() == kOther || !object
        || !(object->GetFlags() & (Vireo::LayoutObject::kSlideLeft | Vireo::LayoutObject::kSlideUp)))
        return;
    ApplySlidingCommon(manager);
    // The slide may have changed the frame, so the components are laid out again to match it.
    LayoutComponentsIfNeeded(true);
}

namespace {

// The default resource cacher must exist before a title or description is asked for.
std::string KindName(int32_t type)
{
    return Vireo::DBResourceCacher::sDefaultResourceCacher
        ->GetResourceString(ExternalLayoutObjectView::kStrings,
            type == ExternalLayoutObjectView::kWebViewer ? ExternalLayoutObjectView::kWebViewerString
                                                         : ExternalLayoutObjectView::kChartString)
        .ToUTF8();
}

}

std::string ExternalLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    const std::string title = LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String();
    // The space is added just after a real title, so an untitled object gives the kind alone, with
    // no leading blank.
    return (title.empty() ? title : title + " ") + KindName(GetType());
}

std::string ExternalLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    // The prefix is fixed text rather than a resource string, so it stays the same whatever the
    // resources hold.
    return (GetType() == kWebViewer ? "Web Viewer: " : "Chart: ") + Automation_GetFieldName().ToUTF8();
}

std::string ExternalLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    const std::string description = LayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String();
    // Unlike the title, a description stands alone; the kind is just the fallback.
    return description.empty() ? KindName(GetType()) : description;
}

std::string ExternalLayoutObjectView::DebugStr() const
{
    return "ExternalLayoutObjectView " + LayoutObjectView::DebugStr();
}
