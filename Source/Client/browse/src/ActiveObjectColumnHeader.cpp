// Table view: the title of a column header typed in place by the window's
// active object.
#include "browse/ActiveObject.h"

#include "browse/ActiveObjectView.h"
#include "browse/BRWS.h"
#include "browse/TableViewCommands.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TNDocWindow.h"
#include "text/XInteractiveText.h"

#include "DesignSurface/LayoutObjectView.h"
#include "Trellis/DataEntryModel.h"

namespace {

constexpr int16_t kNoText = 5;

// Keys of the edited header go to the table view's header handling.
class ColumnHeaderKeyboardOwner : public ITNKeyboardOwner {
public:
    // The owner keeps references only. The active object passes itself in and holds the owner in
    // m_headerKeyboardOwner, so the owner goes when that object goes.
    ColumnHeaderKeyboardOwner(ActiveObject& active, TNDocWindow& window) : m_active(active), m_window(window) {}
    Owner GetOwner() const override { return kColumnHeader; }
    bool HasActiveText() const override { return m_active.HasActiveText(); }
    bool BrowseKeyDown(const CMacKeyDownEvent& event) override { return TABLE_ColumnHeaderKeyDown(m_window, event); }
    bool DoTextKeyDown(const CMacKeyDownEvent& event) override { return TABLE_ColumnHeaderKeyDown(m_window, event); }
    // A null text is refused with false, and nothing is inserted.
    bool InputSelection(const char16_t* text, int caretBack) override
    {
        return text && m_active.InsertText(Vireo::unistring(text), caretBack);
    }

private:
    ActiveObject& m_active;
    TNDocWindow& m_window;
};

}

// Failure comes after the state and owner have already been changed, so an object that returns
// kNoText is not fit for use. TABLE_EnterColumnHeaderText lets such an object go without adopting
// it.
Vireo::Error ActiveObject::EnterColumnHeaderText(const Vireo::unistring& name)
{
    ResetState(kActiveText);
    SetActiveOwner(kOwnerColumnHeader);
    SetFlagWord(0);
    SetTextObj(CreateTextObject());
    XInteractiveText* text = GetText();
    if (!text)
        return Vireo::Error(kNoText);
    SetStateFlags(kHasText);
    text->Set(name);
    // The whole name starts out selected, so the first typed character replaces it.
    text->SetSelection(0, text->GetLength());
    text->Activate();
    m_contentEntered = true;
    // Made on the first entry and reused on later ones.
    if (!m_headerKeyboardOwner)
        m_headerKeyboardOwner = std::make_unique<ColumnHeaderKeyboardOwner>(*this, m_window);
    m_window.SetKeyboardOwner(m_headerKeyboardOwner.get());
    return {};
}

void ActiveObject::ExitColumnHeaderText()
{
    if (!IsColumnHeaderText())
        return;
    if (XInteractiveText* text = GetText())
        text->Deactivate(false);
    m_contentEntered = false;
    // Another owner may have taken the keyboard meanwhile; that one stays.
    if (m_window.GetKeyboardOwner() == m_headerKeyboardOwner.get())
        m_window.SetKeyboardOwner(nullptr);
    SetActiveOwner(kOwnerNone);
    // The view ends while the text object still exists; the text is dropped only after that.
    if (auto* view = dynamic_cast<ActiveObjectView*>(m_window.GetActiveObjectView()))
        view->EndActiveView();
    SetTextObj(nullptr);
    ClearStateFlags(kHasText);
    ResetState(kActiveLeft);
}

// The flag stops a nested call that arrives while TABLE_ExitColumnHeader runs: it returns at once
// without an error. The outer call reports the error only if the header is still being edited
// afterwards.
Vireo::Error ActiveObject::LeaveColumnHeader(bool commit)
{
    if (!IsColumnHeaderText() || m_leavingColumnHeader)
        return {};
    m_leavingColumnHeader = true;
    const Vireo::Error e = TABLE_ExitColumnHeader(m_window, commit);
    m_leavingColumnHeader = false;
    // A name the engine refused keeps the header edited.
    return IsColumnHeaderText() ? e : Vireo::Error();
}

void TABLE_EnterColumnHeaderText(TNDocWindow& window, LayoutObjectView& view, const IEvent* event)
{
    auto* host = dynamic_cast<ActiveObjectView*>(window.GetActiveObjectView());
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!host || !object)
        return;
    ActiveObject* active = BRWS_GetActive(window);
    // When this same header is already being edited, its typed text is kept and only the view is
    // entered again.
    const bool already = active && active->IsColumnHeaderText() && active->GetObjectKey() == object->GetKey();
    if (!already) {
        const Vireo::unistring name = TABLE_ColumnHeaderFieldName(window);
        Vireo::DataEntryModel& model = window.GetDataEntryModel();
        if (model.GetActiveObject() && model.ExitObject(true))
            return;
        // The object enters its text before the model owns it, so on failure the unique_ptr
        // destroys it and the model never sees it.
        auto entered = std::make_unique<ActiveObject>(window, Vireo::ActiveObjectBase::Kind(0), object->GetKey(), 1);
        if (entered->EnterColumnHeaderText(name))
            return;
        model.AdoptActiveObject(std::move(entered));
    }
    host->EnterText(&view, event, Vireo::ActiveObjectBase::kOwnerColumnHeader, 24);
}
