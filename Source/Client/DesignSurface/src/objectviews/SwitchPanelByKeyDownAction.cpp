/*
 * Switches a tab or slide panel, either at once or as an action that runs later. Request goes
 * through the window's data entry and, if a trigger has to run first, hands the script runtime an
 * action holding keys and a view ID. PerformAction looks those up again and switches through the
 * view, or in the model when no matching view is left.
 */
#include "DesignSurface/SwitchPanelByKeyDownAction.h"

#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

bool SwitchPanelByKeyDownAction::RequestForView(LayoutObjectView& panelView, Vireo::ScriptRuntimeBase* runtime)
{
    LayoutObjectBehavior* behavior = panelView.GetBehavior();
    const Vireo::LayoutObject* object = panelView.GetLayoutObject();
    if (!behavior || !object)
        return false;
    // The panel changes through the window's data entry, which keeps the
    // edit of the field being left.
    return Request(behavior->GetWindow(), object->GetKey(), panelView.GetViewID(), runtime);
}

// Writes the active panel straight to the object store, without going through data entry. It
// reports true even when the window has no layout and nothing was stored.
bool SwitchPanelByKeyDownAction::StoreActivePanel(const LayoutObjectView& panelView)
{
    const LayoutObjectBehavior* behavior = panelView.GetBehavior();
    const Vireo::LayoutObject* object = panelView.GetLayoutObject();
    if (!behavior || !object)
        return false;
    if (const auto& layout = behavior->GetWindow().GetLayout())
        layout->GetObjectStore().SetActivePanel(object->GetContainer(), object->GetKey());
    return true;
}

bool SwitchPanelByKeyDownAction::Request(Vireo::TNWindowModel& window, Vireo::LayoutObject::Key panel,
    IView::ViewID panelView, Vireo::ScriptRuntimeBase* runtime, bool leaveActiveObject)
{
    constexpr int16_t kTriggerPending = 3000;
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // A true result from ExitObject ends the request before the panel is touched.
    if (leaveActiveObject && entry.ExitObject(true))
        return false;
    const Vireo::Error error = entry.SelectPanel(panel);
    // Keys and an ID are captured instead of pointers, since the layout and its views may be gone
    // when the action runs.
    if (error.Code() == kTriggerPending && runtime && window.GetLayout())
        runtime->CaptureTriggerAction(
            std::make_unique<SwitchPanelByKeyDownAction>(window.GetLayout()->GetKey(), panel, panelView), nullptr, true);
    return !error;
}

void SwitchPanelByKeyDownAction::ShowInView(IView* view)
{
    if (auto* slide = dynamic_cast<DotPanelLayoutObjectView*>(view))
        slide->MakePanelActive(false);
    else if (auto* tab = dynamic_cast<TabPanelLayoutObjectView*>(view))
        tab->MakePanelActive(false);
}

void SwitchPanelByKeyDownAction::PerformAction(Vireo::TNWindowModel& window)
{
    const auto& layout = window.GetLayout();
    // The window may show another layout by now, and the panel key has meaning only in the one it
    // was taken from.
    if (!layout || layout->GetKey() != m_layoutKey)
        return;
    const Vireo::LayoutObject* object = layout->GetObjectStore().GetObject(m_panel);
    if (!object || (object->GetKind() != Vireo::LayoutObject::kTabPanel && object->GetKind() != Vireo::LayoutObject::kSlidePanel))
        return;
    IView* view = IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(m_panelView);
    // The view counts only if it still shows this very object; otherwise the model path below is
    // used.
    if (auto* slide = dynamic_cast<DotPanelLayoutObjectView*>(view); slide && slide->GetLayoutObject() == object) {
        slide->SwitchToPanel(nullptr);
        return;
    }
    if (auto* tab = dynamic_cast<TabPanelLayoutObjectView*>(view); tab && tab->GetLayoutObject() == object) {
        tab->SwitchToPanel();
        return;
    }
    // Without its view the switch is made in the model; views follow it when next built.
    (void)window.GetDataEntryModel().SelectPanel(m_panel);
}
