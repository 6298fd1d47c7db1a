#include "browse/BRWS.h"

#include "browse/ActiveObject.h"

#include "app/TNAppFileUser.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "text/SPELL.h"
#include "text/SpellCheckTarget.h"
#include "text/XInteractiveText.h"

#include "Trellis/FieldLayoutObject.h"

#include <memory>

namespace {

constexpr uint32_t kFieldFlagNoSpelling = 0x2000;
constexpr int16_t kOwnerColumnHeader = 6;

// The active field as the spelling checker edits it: every replacement is
// one undoable change of the field.
class ActiveFieldTarget : public SpellCheckTarget {
public:
    explicit ActiveFieldTarget(ActiveObject& active) : m_active(active) {}
    bool Wraps(const ActiveObject& active) const { return &m_active == &active; }
    XInteractiveText* GetText() override { return m_active.GetText(); }
    bool IsReadOnly() const override { return false; }
    Vireo::Error BeginModification(int undoKind) override
    {
        if (Vireo::Error e = m_active.BeginModify(undoKind))
            return e;
        m_active.ResetUndo(int16_t(undoKind));
        m_active.MakeUndoDirty(true);
        return {};
    }
    void EndModification() override
    {
        m_active.SetTypedSinceEntry();
        m_active.EndModify(true);
    }

private:
    ActiveObject& m_active;
};

std::unique_ptr<ActiveFieldTarget> gTarget;

TNAppFileUser* FileOf(TNDocWindow* window) { return window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr; }

// The active object when it is a text that may be checked: a concealed
// field is never checked, suggested or learned.
ActiveObject* CheckableActive(TNDocWindow* window)
{
    ActiveObject* active = window ? BRWS_GetActive(*window) : nullptr;
    if (!active || active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveText || !active->GetText()
        || active->IsConcealed())
        return nullptr;
    return active;
}

SpellManager* Settings(TNDocWindow* window)
{
    TNAppFileUser* file = FileOf(window);
    return file ? &file->GetSpellManager() : nullptr;
}

bool VisualOption(TNDocWindow* window)
{
    TNAppFileUser* file = FileOf(window);
    return file && file->GetVisualSpellingOption();
}

bool AllowsVisual(TNDocWindow* window)
{
    ActiveObject* active = CheckableActive(window);
    if (!active || active->GetActiveOwner() == kOwnerColumnHeader)
        return false;
    const Vireo::FieldLayoutObject* f = active->GetFieldLayoutObject();
    return !f || !(f->GetFieldFlags() & kFieldFlagNoSpelling);
}

SpellCheckTarget* Target(TNDocWindow* window)
{
    ActiveObject* active = CheckableActive(window);
    if (!active)
        return nullptr;
    if (!gTarget || !gTarget->Wraps(*active))
        gTarget = std::make_unique<ActiveFieldTarget>(*active);
    return gTarget.get();
}

void ShowSpellingError(const Vireo::Error& e, bool alert)
{
    if (alert)
        TNError::DisplayAlert(TNError(e));
    else
        TNError::HandleError(TNError(e));
}

void VisibleTextCallback(void* context, uint32_t* start, uint32_t* end)
{
    auto* active = static_cast<ActiveObject*>(context);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    if (!text || !start || !end || !SPELL_VisualChecking(&active->GetWindow()))
        return;
    SPELL_DoSilentCheck(&active->GetWindow(), *start, *end, *text, false);
}

}

void BRWS_InstallSpelling()
{
    SPELL_SetHost({ &Settings, &VisualOption, &AllowsVisual, &Target, &ShowSpellingError, nullptr });
}

void BRWS_SpellingEnterField(ActiveObject& active)
{
    SPELL_Reset();
    XInteractiveText* text = active.GetText();
    if (!text || active.IsConcealed())
        return;
    text->SetVisualSpellingCallback(&VisibleTextCallback, &active);
    if (SPELL_VisualChecking(&active.GetWindow()))
        text->SetUpdateVisualSpelling();
}

void BRWS_SpellingExitField(ActiveObject& active)
{
    gTarget.reset();
    XInteractiveText* text = active.GetText();
    if (!text || active.IsConcealed())
        return;
    SPELL_ExitField(&active.GetWindow(), *text);
    text->SetVisualSpellingCallback(nullptr, nullptr);
}

void BRWS_SpellingKeyDown(ActiveObject& active, unsigned keyType)
{
    XInteractiveText* text = active.GetText();
    if (text && !active.IsConcealed() && active.GetActiveKind() == Vireo::ActiveObjectBase::kActiveText)
        SPELL_KeyDown(&active.GetWindow(), *text, keyType);
}

void BRWS_SpellingClick(ActiveObject& active)
{
    XInteractiveText* text = active.GetText();
    if (text && !active.IsConcealed())
        SPELL_ClickIn(&active.GetWindow(), *text);
}
