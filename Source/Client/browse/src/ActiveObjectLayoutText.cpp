// Layout mode: the text of a text object edited in place by the window's
// active object, and the hooks through which layout mode starts it.
#include "browse/ActiveObject.h"

#include "browse/ActiveObjectView.h"
#include "browse/BRWS.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XKeyState.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_TabControl.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_Command.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/LMU_UndoGroup.h"
#include "layoutmode/TextObjectUpdater.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectTextStyle.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <algorithm>

namespace {

using LO = Vireo::LayoutObject;

constexpr int16_t kNoText = 5;
// A new object grows and shrinks with its text in both directions; an
// existing or locked one keeps its width and grows down.
constexpr uint16_t kLayoutTextGrowDown = XText::kGrowV;
constexpr uint16_t kLayoutTextFree = XText::kGrowH | XText::kGrowV | XText::kShrinkH | XText::kShrinkV;

// Keys of the edited layout text go to the active object.
class LayoutTextKeyboardOwner : public ITNKeyboardOwner {
public:
    explicit LayoutTextKeyboardOwner(ActiveObject& active) : m_active(active) {}
    Owner GetOwner() const override { return kLayoutObject; }
    bool HasActiveText() const override { return m_active.HasActiveText(); }
    bool DoTextKeyDown(const CMacKeyDownEvent& event) override { return m_active.LayoutTextKeyDown(event); }
    bool InputSelection(const char16_t* text, int caretBack) override
    {
        return text && m_active.InsertText(Vireo::unistring(text), caretBack);
    }

private:
    ActiveObject& m_active;
};

LayoutObjectView* ViewOfObject(TNDocWindow& window, LO::Key key)
{
    DocViewController* controller = window.GetDocViewController();
    LayoutView* layout = controller ? controller->GetLayoutView() : nullptr;
    return layout ? dynamic_cast<LayoutObjectView*>(layout->GetView(key, 1, false)) : nullptr;
}

void ShowEdit(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    auto* host = dynamic_cast<ActiveObjectView*>(window.GetActiveObjectView());
    if (!active || !active->IsLayoutText() || !host)
        return;
    if (LayoutObjectView* view = ViewOfObject(window, active->GetObjectKey()))
        host->EnterLayoutText(view, nullptr);
}

Vireo::Error EnterHook(TNDocWindow& window, LO::Key key, bool expand, bool snapshot)
{
    Vireo::DataEntryModel& model = window.GetDataEntryModel();
    if (Vireo::Error e = model.ExitObject(true))
        return e;
    auto active = std::make_unique<ActiveObject>(window, Vireo::ActiveObjectBase::Kind(0), key, 1);
    if (Vireo::Error e = active->EnterLayoutText(key, expand, snapshot))
        return e;
    model.AdoptActiveObject(std::move(active));
    window.RebuildLayoutViewIfNeeded();
    ShowEdit(window);
    return {};
}

}

void BRWS_InstallLayoutText() { LAY_SetTextHooks({ &EnterHook, &ShowEdit }); }

Vireo::Error ActiveObject::EnterLayoutText(LO::Key key, bool expand, bool snapshot)
{
    const auto& layout = m_window.GetLayout();
    LO* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    const uint8_t kind = object ? object->GetKind() : 0;
    if (kind != LO::kText && kind != LO::kButton && kind != LO::kPopoverButton)
        return Vireo::Error(kNoText);
    LAY_Deselect(m_window, false, true);
    // Text on a panel behind another is brought to the front to be typed.
    LAY_SwitchPanelsAndPopoversAsNeededToShowObj(m_window, key);
    Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
    // Inside an edit that groups its changes the entry takes no step either.
    const bool ownStep = snapshot && LMU_UndoGroup::TextEntryTakesSnapshot(m_window);
    if (ownStep)
        if (Vireo::Error e = LMU_Command::SnapShotCommand(m_window, Vireo::kUndoText, Vireo::kSnapshotPlain, true, true))
            return e;
    // The step may have read the layout again from the file (when another
    // window saved it meanwhile): the object is looked up anew.
    object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    if (!object)
        return Vireo::Error(kNoText);
    // Without a snapshot of its own the edit belongs to the command making
    // the object, which is stored once it returns.
    m_layoutUndoCount = undo.UndoCount() + (ownStep ? 0 : 1);
    m_layoutTextNew = !snapshot;
    ResetState(kActiveText);
    SetActiveOwner(kOwnerLayoutText);
    SetFlagWord(0);
    if (!m_window.IsLayoutOpen() || object->HasFlag(LO::kLocked))
        SetFlag(kFlagNoModify, true);
    SetTextObj(CreateTextObject());
    XInteractiveText* text = GetText();
    if (!text)
        return Vireo::Error(kNoText);
    SetStateFlags(kHasText);
    m_layoutTextAtEntry = TextObjectUpdater(*layout, *object).GetText();
    const Vireo::XRect& b = object->GetBounds();
    const Vireo::CoordRect frame { double(b.left), double(b.top), double(b.right - b.left), double(b.bottom - b.top) };
    text->Set(m_layoutTextAtEntry);
    // The text is edited in the object's own paragraph, spaced and lowered
    // as its style draws it.
    m_layoutParaAtEntry = {};
    LMU_ParagraphFormatCommand::GetParagraphStyle(*layout, *object, m_layoutParaAtEntry);
    m_layoutParaAtEntry.Merge(ObjectTextStyle::SpacingOf(*object, layout->GetTheme(), Vireo::TNStyle::kNormal));
    text->SetStyle(0, text->GetLength(), m_layoutParaAtEntry);
    // A raise is the edited view's: it stands above the box by as much.
    text->SetBaselineOffset(std::max<int16_t>(0, ObjectTextStyle::BaselineShiftOf(*object, layout->GetTheme())));
    text->SetFrameRectangle(frame);
    text->SetDestinationRectangle(frame);
    // Every line of the box is in sight from the start, not only those of
    // the empty view it was laid out in.
    text->SetViewport({ 0, 0, frame.width, frame.height });
    text->ForceRecalculate(false);
    text->SetExpandOption(expand && !object->HasFlag(LO::kLocked) ? kLayoutTextFree : kLayoutTextGrowDown);
    text->SetSelection(text->GetLength(), text->GetLength());
    text->Activate();
    m_contentEntered = true;
    if (!m_layoutKeyboardOwner)
        m_layoutKeyboardOwner = std::make_unique<LayoutTextKeyboardOwner>(*this);
    m_window.SetKeyboardOwner(m_layoutKeyboardOwner.get());
    return {};
}

Vireo::Error ActiveObject::ExitLayoutText(bool* deleted)
{
    if (deleted)
        *deleted = false;
    XInteractiveText* text = GetText();
    if (!IsLayoutText() || !text || m_inExitLayoutText)
        return {};
    m_inExitLayoutText = true;
    FinishInput();
    const Vireo::unistring typed = text->GetString();
    const bool changed = typed != m_layoutTextAtEntry;
    // The paragraph attributes changed while editing, from the ruler or the inspector.
    Vireo::ParagraphStyle paragraph = text->GetParagraphStyle(0);
    paragraph.mask = uint16_t(Vireo::ParagraphStyle::kMaskAll & ~Vireo::ParagraphStyle::SameAttributes(paragraph, m_layoutParaAtEntry));
    text->Deactivate(false);
    m_contentEntered = false;
    if (m_window.GetKeyboardOwner() == m_layoutKeyboardOwner.get())
        m_window.SetKeyboardOwner(nullptr);
    if (auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView()))
        view->EndActiveView();
    const bool removed = !HasFlag(kFlagNoModify)
        && LAY_SaveLayoutText(m_window, GetObjectKey(), typed, changed, m_layoutTextNew, &paragraph);
    // Nothing changed, or a new object went again: the step goes too.
    Vireo::CommandManagerBase& undo = m_window.GetCommandManager();
    const bool nothing = removed ? m_layoutTextNew : !changed && !paragraph.mask;
    if (nothing && undo.UndoCount() == m_layoutUndoCount && undo.UndoCount() > 0)
        undo.DeleteLastCommand(true, true);
    if (deleted)
        *deleted = removed;
    SetTextObj(nullptr);
    ClearStateFlags(kHasText);
    ResetState(kActiveLeft);
    ControlMgr& controls = m_window.GetControlMgr();
    if (!controls.IsToolLocked() && controls.GetCurrentTool() != ControlMgr::kPointerTool)
        controls.SetCurrentTool(ControlMgr::kToggleTool, true);
    m_window.MarkLayoutViewForRebuild();
    m_inExitLayoutText = false;
    return {};
}

Vireo::Error ActiveObject::ExitNonDataEntry()
{
    if (Vireo::Error e = LeaveColumnHeader(true))
        return e;
    if (IsLayoutText())
        if (Vireo::Error e = ExitLayoutText(nullptr))
            return e;
    return DSActiveObjectBase::ExitNonDataEntry();
}

bool ActiveObject::LayoutTextKeyDown(const CMacKeyDownEvent& event)
{
    if (XGetKeyDownType(event) == kXKeyEscape) {
        // Leaving ends this object: nothing of it is touched after.
        m_window.GetDataEntryModel().ExitObject(true);
        return true;
    }
    if (event.IsCommandKeyDown() || event.IsControlKeyDown())
        return false;
    DoTextKeyDown(event);
    return true;
}
