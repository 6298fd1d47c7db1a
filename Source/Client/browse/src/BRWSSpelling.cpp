/*
 * Connects the spelling checker to document windows, both for the dialog's check and for marking
 * words in the active field. BRWS_InstallSpelling gives the checker a set of functions, through
 * which it gets settings, error display, record walks and the target to edit. A walk finds the
 * next text and reads it without entering it; ActivateField then makes it the active object, and
 * changes go through the single ActiveFieldTarget in gTarget. The enter, key, click and exit
 * functions keep the checker in step with the active field, and exit drops gTarget, which refers
 * to that field.
 */
#include "browse/BRWS.h"

#include "browse/ActiveObject.h"

#include "app/TNAppFileUser.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "Plinth/Task.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LMU_UndoGroup.h"
#include "layoutmode/TextObjectUpdater.h"
#include "text/SPELL.h"
#include "text/SpellCheckTarget.h"
#include "text/SpellChecker.h"
#include "text/SpellRecordWalk.h"
#include "text/XInteractiveText.h"

#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNRowSet.h"

#include <memory>
#include <vector>

namespace {

// Tested in AllowsVisual alone: it turns off the marking of words in the field, while the record
// walk does not look at it.
constexpr uint32_t kFieldFlagNoSpelling = 0x2000;
constexpr int16_t kOwnerColumnHeader = 6;

// The active field as the spelling checker edits it: every replacement is
// one undoable change of the field.
class ActiveFieldTarget : public SpellCheckTarget {
public:
    explicit ActiveFieldTarget(ActiveObject& active) : m_active(active) {}
    // Compares addresses, so Target can tell whether the existing target already serves this
    // object.
    bool Wraps(const ActiveObject& active) const { return &m_active == &active; }
    XInteractiveText* GetText() override { return m_active.GetText(); }
    bool IsReadOnly() const override { return false; }
    Vireo::Error BeginModification(int undoKind) override
    {
        // On an error nothing has been changed yet: the undo state is touched only once the
        // modification has begun.
        if (Vireo::Error e = m_active.BeginModify(undoKind))
            return e;
        m_active.ResetUndo(int16_t(undoKind));
        m_active.MakeUndoDirty(true);
        return {};
    }
    void EndModification() override
    {
        // Counts as typing by the user, so the field is treated as changed since it was entered.
        m_active.SetTypedSinceEntry();
        m_active.EndModify(true);
    }

private:
    ActiveObject& m_active;
};

// At most one target exists. Target creates or replaces it, and BRWS_SpellingExitField drops it;
// the pointers handed out are borrowed from here.
std::unique_ptr<ActiveFieldTarget> gTarget;
SpellCheckTarget* Target(TNDocWindow* window);

// The fields of the current record in entry order and, for all records,
// the records of the found set from the first. Triggers stay off while it
// runs; the task shows progress and lets the user cancel.
class RecordWalk : public SpellRecordWalk {
public:
    static constexpr int32_t kSpellingTask = SpellChecker::kSpellingTask;
    // ActivateField turns the first code into the second, and passes other errors on unchanged.
    static constexpr int16_t kNoEntry = 108, kCannotEnter = 102;

    // Saves the trigger switch in the initialiser list, before the body turns it off. The
    // destructor needs the old value.
    explicit RecordWalk(TNDocWindow& window)
        : m_window(window)
        , m_runtime(window.GetScriptRuntime())
        , m_triggers(m_runtime && m_runtime->GetMasterTriggerSwitch())
    {
        if (m_runtime)
            m_runtime->SetMasterTriggerSwitch(false);
    }
    ~RecordWalk() override
    {
        // Restores the saved state instead of simply switching on, so triggers that were off
        // before stay off. It has to come before OnBelatedEnterObject, which does nothing while
        // the switch is off.
        if (m_runtime)
            m_runtime->SetMasterTriggerSwitch(m_triggers);
        OnBelatedEnterObject();
    }

    // Returns false when there is nothing to walk. For the current record alone no row is
    // selected, so the walk stays where the window is.
    bool Start(bool allRecords) override
    {
        m_allRecords = allRecords;
        Restart();
        // All records step through the found set, one record at a time.
        m_task = std::make_unique<Vireo::Task>(&TNTaskHandler::GetDefaultHandler(), kSpellingTask, true, 0,
            allRecords ? m_window.GetRowCount() : 0);
        m_task->Begin();
        if (!allRecords)
            return true;
        if (m_window.GetRowCount() == 0)
            return false;
        // SelectRow returns an error, so the negation means that the first row, number 0, was
        // reached.
        return !m_window.GetDataEntryModel().SelectRow(0);
    }

    // Before Start there is no task and so nothing that could have been cancelled.
    bool Continue() override { return !m_task || m_task->Continue(); }

    bool NextField() override
    {
        const auto& layout = m_window.GetLayout();
        // GetNextObject moves m_row, m_key and m_repetition on in place. They are the walk's only
        // memory, so each call resumes behind the last field, including one that was skipped.
        while (layout && m_window.GetDataEntryModel().GetNextObject(m_row, m_key, m_repetition, Vireo::DataEntryModel::kNavigateForward)) {
            const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(m_key));
            if (!field || field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed)
                continue;
            Vireo::DBFieldDefinition def;
            uint64_t alias = 0;
            // An id of 0 means the field could not be resolved, and it is skipped. Only the portal
            // branch fills alias; for other fields it stays 0.
            const uint64_t id = field->GetOwningPortal() ? Vireo::ActiveObjectBase::ResolvePortalField(m_window, *field, alias, def)
                                                         : Vireo::ActiveObjectBase::ResolveField(m_window, *field, def);
            // A value the login may not see is not read, so none of its words is shown.
            if (id && (def.dataType == Vireo::DBDataType::kText || def.dataType == Vireo::DBDataType::kNumber)
                && !Vireo::IsFieldValueHidden(m_window, id, alias))
                return true;
        }
        return false;
    }

    bool NextRecord() override
    {
        // The object is left first, even when only one record is checked, so the order of the two
        // tests matters. An error on leaving ends the walk.
        if (m_window.GetDataEntryModel().ExitObject(true) || !m_allRecords)
            return false;
        // Rows count from 0: with five rows, a cursor at 3 goes on to 4, and a cursor at 4 gives 5
        // and ends the walk.
        const int64_t next = m_window.GetCursor() + 1;
        if (next >= m_window.GetRowCount() || m_window.GetDataEntryModel().SelectRow(next))
            return false;
        // Without this the search would go on behind the last field of the previous record and
        // find nothing in the new one.
        Restart();
        if (m_task)
            m_task->Step(next);
        return true;
    }

    // Reads the value straight from the record, so no field needs to be entered for it. A missing
    // field or a failed read gives an empty text.
    Vireo::unistring LoadData() override
    {
        const auto& layout = m_window.GetLayout();
        const auto* field = layout ? dynamic_cast<const Vireo::FieldLayoutObject*>(layout->GetObjectStore().GetObject(m_key)) : nullptr;
        if (!field)
            return {};
        using AOB = Vireo::ActiveObjectBase;
        Vireo::DBFieldDefinition def;
        Vireo::DBData value;
        // A portal field also needs the portal row; other fields are read by id and repetition.
        const Vireo::Error e = field->GetOwningPortal()
            ? AOB::ReadPortalField(m_window, *field, m_row, m_repetition, value)
            : AOB::ReadField(m_window, AOB::ResolveField(m_window, *field, def), m_repetition, value);
        return e ? Vireo::unistring() : value.GetAsText();
    }

    Vireo::Error ActivateField() override
    {
        // A field active before the check ran its trigger when it was entered.
        const bool wasActive = ActiveEntry() == Entered { m_key, m_repetition, m_row };
        Vireo::Error e = m_window.GetDataEntryModel().GotoObject(m_key, m_repetition, m_row);
        if (e.Code() == kNoEntry)
            return Vireo::Error(kCannotEnter);
        // Remembers only a field that the walk itself entered. Each new one replaces the last, so
        // in the end it is the field where the check stopped.
        if (!e && !wasActive)
            m_entered = ActiveEntry();
        return e;
    }

    SpellCheckTarget* ActiveTarget() override { return Target(&m_window); }

    void ExitActive() override { m_window.GetDataEntryModel().ExitObject(true); }

private:
    // The field the check stopped in was entered with triggers off: once
    // they are on again, its enter trigger runs.
    void OnBelatedEnterObject()
    {
        // Nothing runs while triggers are off, when the walk entered no field, or when another
        // entry is active by now. Repetition and portal row must match as well: the same field in
        // row 2 is not the one entered in row 1.
        if (!m_runtime || !m_runtime->GetMasterTriggerSwitch() || m_entered.key == Vireo::LayoutObject::kNoObjectKey
            || ActiveEntry() != m_entered)
            return;
        const auto& layout = m_window.GetLayout();
        const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(m_entered.key) : nullptr;
        if (!object)
            return;
        (void)m_runtime->FireScriptTrigger(m_window, object->GetScriptTrigger(Vireo::ScriptTrigger::kOnObjectEnter, false));
    }
    // Identifies one entry of a field. The default value stands for no active object, and the
    // comparison covers all three members.
    struct Entered {
        Vireo::LayoutObject::Key key = Vireo::LayoutObject::kNoObjectKey;
        int16_t repetition = 0;
        int64_t row = 0;
        bool operator==(const Entered&) const = default;
    };
    Entered ActiveEntry() const
    {
        const Vireo::ActiveObjectBase* active = m_window.GetDataEntryModel().GetActiveObject();
        return active ? Entered { active->GetObjectKey(), active->GetRepetition(), active->GetPortalRow() } : Entered {};
    }
    // Sets the position before the first object, from where GetNextObject starts.
    void Restart()
    {
        m_key = Vireo::LayoutObject::kNoObjectKey;
        m_repetition = -1;
        m_row = 0;
    }

    TNDocWindow& m_window;
    // Must stay declared before m_triggers, whose initialiser reads it; members are initialised in
    // the order of declaration.
    Vireo::ScriptRuntimeBase* m_runtime;
    const bool m_triggers;
    bool m_allRecords = false;
    Vireo::LayoutObject::Key m_key = Vireo::LayoutObject::kNoObjectKey;
    int16_t m_repetition = -1;
    int64_t m_row = 0;
    Entered m_entered;
    std::unique_ptr<Vireo::Task> m_task;
};

// Layout mode: the texts of the layout's text objects and button labels
// not marked deleted, in the object store's order, each entered for
// editing as the user would. The whole check is one undo step, dropped
// when nothing changed.
class LayoutWalk : public SpellRecordWalk {
public:
    explicit LayoutWalk(TNDocWindow& window) : m_window(window), m_undo(window) {}

    // The argument is ignored, as a layout has no records to step through.
    bool Start(bool) override
    {
        // Keys are collected instead of pointers, and each object is looked up again when its turn
        // comes, because the check itself may change the layout.
        m_keys.clear();
        m_next = 0;
        m_key = Vireo::LayoutObject::kNoObjectKey;
        if (const auto& layout = m_window.GetLayout())
            for (const Vireo::LayoutObject* o : layout->GetObjectStore().GetAllObjects())
                if (IsChecked(*o))
                    m_keys.push_back(o->GetKey());
        // Returns before the undo step and the task begin, so a layout without texts leaves
        // neither behind.
        if (m_keys.empty())
            return false;
        (void)m_undo.Begin(Vireo::kUndoText);
        m_task = std::make_unique<Vireo::Task>(&TNTaskHandler::GetDefaultHandler(), SpellChecker::kSpellingTask, true, 0,
            int64_t(m_keys.size()));
        m_task->Begin();
        return true;
    }

    bool Continue() override { return !m_task || m_task->Continue(); }

    bool NextField() override
    {
        const auto& layout = m_window.GetLayout();
        while (layout && m_next < m_keys.size()) {
            // m_next already points to the following key, so the progress reads 1 for the first
            // text and equals the total at the last.
            m_key = m_keys[m_next++];
            if (m_task)
                m_task->SetCurrentValue(int64_t(m_next));
            // Tested again because an object may have gone or been marked deleted since Start.
            if (const Vireo::LayoutObject* o = layout->GetObjectStore().GetObject(m_key); o && IsChecked(*o))
                return true;
        }
        return false;
    }

    // There is only one layout to check, so this always ends the walk. Leaving the text first
    // makes sure that a change in the last one is noticed.
    bool NextRecord() override
    {
        ExitActive();
        return false;
    }

    Vireo::unistring LoadData() override
    {
        const auto& layout = m_window.GetLayout();
        Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(m_key) : nullptr;
        // Kept as the text before editing; ExitActive compares with it to see whether anything
        // changed.
        m_loaded = object ? TextObjectUpdater(*layout, *object).GetText() : Vireo::unistring();
        return m_loaded;
    }

    Vireo::Error ActivateField() override { return LAY_EnterLayoutText(m_window, m_key, false, true); }

    SpellCheckTarget* ActiveTarget() override { return Target(&m_window); }

    void ExitActive() override
    {
        // Texts that were read but never entered end here and do not count as changes.
        if (!LAY_IsEditingLayoutText(m_window))
            return;
        // Editing has to end before the text is compared. m_key and m_loaded must still belong to
        // the text being left, so this has to run before the walk loads the next one.
        LAY_ExitLayoutText(m_window);
        const auto& layout = m_window.GetLayout();
        Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(m_key) : nullptr;
        // An object that no longer exists after editing counts as a change too.
        if (!object || TextObjectUpdater(*layout, *object).GetText() != m_loaded)
            m_undo.SetChanged();
    }

private:
    static bool IsChecked(const Vireo::LayoutObject& o)
    {
        return (o.GetKind() == Vireo::LayoutObject::kText || o.GetKind() == Vireo::LayoutObject::kButton
                   || o.GetKind() == Vireo::LayoutObject::kPopoverButton)
            && !o.IsDeleted();
    }

    TNDocWindow& m_window;
    LMU_UndoGroup m_undo;
    std::vector<Vireo::LayoutObject::Key> m_keys;
    size_t m_next = 0;
    Vireo::LayoutObject::Key m_key = Vireo::LayoutObject::kNoObjectKey;
    Vireo::unistring m_loaded;
    std::unique_ptr<Vireo::Task> m_task;
};

std::unique_ptr<SpellRecordWalk> MakeRecordWalk(TNDocWindow* window)
{
    if (!window)
        return nullptr;
    if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        return std::make_unique<LayoutWalk>(*window);
    // Taken for browse and find mode alike, as layout mode is the only one set apart.
    return std::make_unique<RecordWalk>(*window);
}

// Null for a missing window as well as for a file user of another kind; the functions that use it
// treat both the same way.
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
    // Column headers can be edited and checked through Target, but their words are not marked.
    if (!active || active->GetActiveOwner() == kOwnerColumnHeader)
        return false;
    const Vireo::FieldLayoutObject* f = active->GetFieldLayoutObject();
    // A text without a field's layout object has no flags to forbid the marking, so it is allowed.
    return !f || !(f->GetFieldFlags() & kFieldFlagNoSpelling);
}

SpellCheckTarget* Target(TNDocWindow* window)
{
    ActiveObject* active = CheckableActive(window);
    if (!active)
        return nullptr;
    // The target is kept as long as the same object is active. A new one replaces it and makes
    // pointers to the old one invalid, so callers should ask again after the active object
    // changes.
    if (!gTarget || !gTarget->Wraps(*active))
        gTarget = std::make_unique<ActiveFieldTarget>(*active);
    return gTarget.get();
}

// The flag picks the alert; otherwise the error goes to the general handler.
void ShowSpellingError(const Vireo::Error& e, bool alert)
{
    if (alert)
        TNError::DisplayAlert(TNError(e));
    else
        TNError::HandleError(TNError(e));
}

void WriteSettings(TNDocWindow* window, const SpellManager& settings)
{
    if (TNAppFileUser* file = FileOf(window))
        settings.Write(file->GetHBFile());
}

short ConfirmSpelling(const Vireo::Error& e) { return TNError::ConfirmAlert(TNError(e)); }

void ShowCountError(const Vireo::Error& e, int count) { TNError::HandleTextLengthError(TNError(e), count); }

// Called by the text with a range to check. The context is the active object registered in
// BRWS_SpellingEnterField.
void VisibleTextCallback(void* context, uint32_t* start, uint32_t* end)
{
    auto* active = static_cast<ActiveObject*>(context);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    // The option is asked at each call, so switching it off takes effect without removing the
    // callback.
    if (!text || !start || !end || !SPELL_VisualChecking(&active->GetWindow()))
        return;
    SPELL_DoSilentCheck(&active->GetWindow(), *start, *end, *text, false);
}

// The dialog's walks hold the window's updates back through its script runtime.
bool FreezeUpdating(TNDocWindow* window, bool freeze)
{
    auto* runtime = window ? dynamic_cast<DSScriptRuntimeBase*>(window->GetScriptRuntime()) : nullptr;
    // Without a script runtime the updates cannot be held back, and the answer is that they were
    // already frozen. A caller that restores this state asks for true again and changes nothing.
    if (!runtime)
        return true;
    const bool was = runtime->IsWindowUpdatingFrozen();
    // Changes the state only if it differs and returns the former one. If updates were running,
    // freezing returns false, and passing that false back later thaws them.
    if (freeze != was)
        runtime->SetWindowUpdatingFrozen(freeze, freeze);
    return was;
}

}

void BRWS_InstallSpelling()
{
    // The functions are matched by position, so their order must follow the members of the host
    // structure.
    SPELL_SetHost({ &Settings, &VisualOption, &AllowsVisual, &Target, &ShowSpellingError, &WriteSettings, &MakeRecordWalk, &ConfirmSpelling,
        &ShowCountError });
    SpellChecker::SetWindowHooks(&FreezeUpdating, &TNTaskHandler::GetDefaultHandler());
}

void BRWS_SpellingEnterField(ActiveObject& active)
{
    // Done before the test, so entering a field that is not checked also clears what the checker
    // held for the last one.
    SPELL_Reset();
    XInteractiveText* text = active.GetText();
    if (!text || active.IsConcealed())
        return;
    // Installed even if marking is switched off at the moment, since the callback asks for itself.
    // Concealed fields get none, so their words are never marked.
    text->SetVisualSpellingCallback(&VisibleTextCallback, &active);
    if (SPELL_VisualChecking(&active.GetWindow()))
        text->SetUpdateVisualSpelling();
}

void BRWS_SpellingExitField(ActiveObject& active)
{
    // Comes before the early return, so the target goes away for each field that is left, whether
    // or not it has a text.
    gTarget.reset();
    XInteractiveText* text = active.GetText();
    if (!text || active.IsConcealed())
        return;
    // The checker finishes with the text while the callback is still in place. After that the
    // callback must go, because it holds a bare pointer to the active object.
    SPELL_ExitField(&active.GetWindow(), *text);
    text->SetVisualSpellingCallback(nullptr, nullptr);
}

void BRWS_SpellingKeyDown(ActiveObject& active, unsigned keyType)
{
    XInteractiveText* text = active.GetText();
    // Keys count only in an active text; clicks, handled below, do not ask for the kind of object.
    if (text && !active.IsConcealed() && active.GetActiveKind() == Vireo::ActiveObjectBase::kActiveText)
        SPELL_KeyDown(&active.GetWindow(), *text, keyType);
}

void BRWS_SpellingClick(ActiveObject& active)
{
    XInteractiveText* text = active.GetText();
    if (text && !active.IsConcealed())
        SPELL_ClickIn(&active.GetWindow(), *text);
}
