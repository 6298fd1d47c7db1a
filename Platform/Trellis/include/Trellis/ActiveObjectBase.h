#pragma once

#include "Plinth/DSText.h"
#include "Plinth/Error.h"
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Trellis/DBValueListIter.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include "Stratum/DBError.h"

namespace Vireo {

class DBFileUser;
class FieldLayoutObject;
class TNWindowModel;

// The object being edited in a window in browse or find mode. A field goes
// through set-up, load, enter, modifications, save and exit; the hooks let
// the program attach its text engine and views to each step.
class ActiveObjectBase {
public:
    enum Kind : uint8_t { kFieldObject = 1, kButtonObject = 2, kPanelObject = 3, kPopoverObject = 4,
        kWebViewerObject = 5, kPortalRowObject = 6 };
    enum StateFlags : uint32_t { kModified = 0x1, kHasText = 0x2, kRefreshRelated = 0x4, kExiting = 0x8 };
    // What is being edited now.
    enum ActiveKind : int16_t { kActiveNothing = 0, kActiveText = 1, kActiveContainer = 2, kActiveControlSet = 3,
        kActivePopupMenu = 4, kActivePortal = 6, kActiveLeft = 7, kActiveButton = 8, kActivePanel = 9,
        kActiveExternal = 10, kActiveWebContainer = 12 };
    // Who the activity belongs to.
    enum Owner : int16_t { kOwnerNone = 0, kOwnerField = 1, kOwnerLayoutText = 2, kOwnerOtherText = 3,
        kOwnerTabOrderTag = 5, kOwnerColumnHeader = 6 };
    enum FlagValues : uint32_t { kFlagNoModify = 0x1, kFlagVerticalScroll = 0x4, kFlagNoReturn = 0x8,
        kFlagOpenPopupAtIdle = 0x40, kFlagTrackingPopupMenu = 0x80, kFlagDeferredPopupClose = 0x100,
        kFlagAutoComplete = 0x40000, kFlagValueListSubset = 0x200000 };

    ActiveObjectBase(TNWindowModel& owner, Kind kind, LayoutObject::Key key, int16_t repetition = 1)
        : m_owner(owner), m_kind(kind), m_key(key), m_repetition(repetition) {}
    virtual ~ActiveObjectBase();

    // Whether a dropped or pasted file may go into the container field;
    // every file may by default.
    virtual Error ValidateContainerFile(const std::string& path, const DBField* field) const
    {
        (void)path;
        (void)field;
        return {};
    }

    TNWindowModel& Owner() const { return m_owner; }
    Kind GetKind() const { return m_kind; }
    LayoutObject::Key GetObjectKey() const { return m_key; }
    int16_t GetRepetition() const { return m_repetition; }
    LayoutObject::Key GetPortalKey() const { return m_portal; }
    int64_t GetPortalRow() const { return m_portalRow; }
    void SetPortal(LayoutObject::Key portal, int64_t row) { m_portal = portal; m_portalRow = row; }
    // The panel of a tab or slide control that has the keyboard focus; none until an arrow key moves it.
    LayoutObject::Key GetSelectedPanelKey() const { return m_selectedPanel; }
    void SetSelectedPanelKey(LayoutObject::Key key) { m_selectedPanel = key; }
    // The related record a field in a portal row edits (0 for none).
    uint64_t GetPortalRecordID() const { return m_portalRecord; }
    // The table occurrence of a portal row's field; 0 outside portals.
    uint64_t GetPortalAlias() const { return m_portalAlias; }
    // In a portal's creation row: the related record is made when a value is saved.
    bool IsCreatingRelatedRecord() const { return m_creatingRelated; }
    bool IsWebViewer() const { return m_kind == kWebViewerObject; }

    uint32_t GetStateFlags() const { return m_state; }
    bool HasStateFlag(uint32_t f) const { return (m_state & f) != 0; }
    void SetStateFlags(uint32_t f) { m_state |= f; }
    void ClearStateFlags(uint32_t f) { m_state &= ~f; }
    bool HasActiveText() const { return HasStateFlag(kHasText); }
    // A field of a find request: its text is a criterion, never styled.
    bool IsFindRequestField() const;
    void SetRefreshRelated(bool b) { b ? SetStateFlags(kRefreshRelated) : ClearStateFlags(kRefreshRelated); }

    int16_t GetActiveKind() const { return m_activeKind; }
    int16_t GetActiveOwner() const { return m_activeOwner; }
    void SetActiveOwner(int16_t owner) { m_activeOwner = owner; }
    // Ends the current activity and sets what is active now.
    void ResetState(int16_t kind);
    uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(uint32_t f) const { return (m_flags & f) != 0; }
    void SetFlag(uint32_t f, bool on) { m_flags = on ? (m_flags | f) : (m_flags & ~f); }
    void SetFlagWord(uint32_t flags) { m_flags = flags; }
    bool TypedSinceEntry() const { return m_typedSinceEntry; }
    void SetTypedSinceEntry() { m_typedSinceEntry = true; }
    int GetModifyNesting() const { return m_modifyNesting; }

    // The active field: its layout object (null for other objects), its
    // engine field and definition, and the value buffer.
    const FieldLayoutObject* GetFieldLayoutObject() const;
    uint64_t GetField() const { return m_field; }
    const DBFieldDefinition& GetFieldDefinition() const { return m_fieldDef; }
    DBData& GetData() { return m_data; }
    const DBData& GetData() const { return m_data; }
    // The text of the active field or text, made by CreateTextObject.
    DSText* GetTextObj() const { return m_text.get(); }
    void SetTextObj(std::unique_ptr<DSText> text) { m_text = std::move(text); }

    // Called when the object becomes active.
    virtual Error Enter();
    // Leaving the object: with commit, its edit is kept (a validation
    // error keeps the object active); without, the edit is dropped.
    virtual Error Exit(bool commit);
    // Leaves an object that does not edit data (button, panel, popover).
    virtual Error ExitNonDataEntry() { return Exit(false); }
    // Leaves the window's open popover through its data entry; with commit
    // the edit of a field inside it is kept.
    virtual Error ExitPopover(bool commit);
    // Ends or drops a pending input-method composition.
    virtual void FinishInput() {}
    virtual void CancelIMEInput() {}
    // Told before a keystroke trigger's script runs for a key of the object.
    virtual void WillFireKeystrokeTrigger() {}
    // Scrolls the window until the object is in sight; with force also
    // when part of it shows already. Nothing without views.
    virtual void ScrollIntoView(bool force, bool option) { (void)force; (void)option; }
    // Whether entering a field opens its record at once; otherwise the
    // record is opened (and locked) by GrabWriteAccess before the first change.
    virtual bool LocksOnEntry() const { return true; }

    // Opens the record for editing before a change; a lock held by another
    // user goes to the installed interactive error handler, which may ask
    // for a retry. The flags are the caller's (silent, and whether the
    // change may fire triggers) and are not used here.
    virtual Error GrabWriteAccess(bool silent = false, bool triggers = true);
    // Enters a value-list choice into the field (replacing its value, the
    // entry selected); the data entry side shows it.
    virtual Error PutValueListEntry(const DBData&, bool, bool, bool) { return Error(DBErr::kUnsupported); }
    // Bracket one modification; only the outermost pair acts.
    virtual Error BeginModify(int operation);
    virtual Error EndModify(bool changed);
    // The value from the record into the buffer and the text.
    virtual Error LoadField();
    // The text back into the buffer and the record (when it was changed).
    virtual Error SaveField();

    // The field's choices: the value list named on the layout object, or
    // the field's index values.
    DBValueListIter* GetValueListIter() const { return m_valueList.get(); }
    // The holder, which a rebuilt iterator replaces in place.
    std::unique_ptr<DBValueListIter>& GetValueListIterPtr() { return m_valueList; }
    bool HasValueListIter() const { return m_valueList != nullptr; }
    void ResetValueListIter() { m_valueList.reset(); }
    Error CreateValueListIter(bool fromIndex);
    // Applies the list's item (from 0) to a pop-up menu, check-box or
    // radio-button field; changed tells whether the list itself was edited.
    virtual void DoCtrlSelection(int item, bool& changed, bool extend) { (void)item; (void)extend; changed = false; }

    // The engine field a field object of the window's layout shows (0 for
    // none or a related field), with its definition.
    static uint64_t ResolveField(const TNWindowModel& window, const FieldLayoutObject& object, DBFieldDefinition& def);
    // The stored value of the field in the window's current record.
    static Error ReadField(const TNWindowModel& window, uint64_t field, int16_t repetition, DBData& out);
    // The same for a field of a portal: the related table's field and its
    // table occurrence (0 for none), and its value in a portal row (from 1)
    // of the current record (empty for a row without a record).
    static uint64_t ResolvePortalField(const TNWindowModel& window, const FieldLayoutObject& object, uint64_t& alias,
        DBFieldDefinition& def);
    static Error ReadPortalField(const TNWindowModel& window, const FieldLayoutObject& object, int64_t portalRow,
        int16_t repetition, DBData& out);
    // A field of an occurrence related to the layout's, as a find
    // criterion takes it: the field and its occurrence (0 for none).
    static uint64_t ResolveRelatedField(const TNWindowModel& window, const FieldLayoutObject& object,
        uint64_t& occurrence, DBFieldDefinition& def);

protected:
    virtual std::unique_ptr<DSText> CreateTextObject() { return nullptr; }
    virtual void OnSetupField() {}
    virtual void OnLoadField() {}
    virtual void OnEnterField() {}
    virtual void OnExitField() {}
    virtual void OnEnterNonField() {}

private:
    Error SetupField();
    // A field in a portal row: the related record of the row and the field
    // of the portal's occurrence; error 108 for a row without a record.
    Error SetupPortalField(const FieldLayoutObject& field);
    // A portal row's record is locked while its field is edited, as the
    // window's record is.
    Error LockPortalRecord();
    void UnlockPortalRecord();

    TNWindowModel& m_owner;
    Kind m_kind;
    LayoutObject::Key m_key;
    int16_t m_repetition;
    LayoutObject::Key m_portal = LayoutObject::kNoObjectKey;
    int64_t m_portalRow = 0;
    LayoutObject::Key m_selectedPanel = LayoutObject::kNoObjectKey;
    uint64_t m_portalAlias = 0;
    uint64_t m_portalRecord = 0;
    bool m_creatingRelated = false;
    DBFileUser* m_lockUser = nullptr;
    uint64_t m_lockedTable = 0;
    uint64_t m_lockedRecord = 0;
    // Find mode: the occurrence of a related field's criterion (0 the layout's own).
    uint64_t m_criterionOccurrence = 0;
    uint32_t m_state = 0;
    int16_t m_activeKind = kActiveNothing;
    int16_t m_activeOwner = kOwnerNone;
    uint32_t m_flags = 0;
    bool m_typedSinceEntry = false;
    int m_modifyNesting = 0;
    uint64_t m_field = 0;
    DBFieldDefinition m_fieldDef;
    DBData m_data;
    std::unique_ptr<DSText> m_text;
    std::unique_ptr<DBValueListIter> m_valueList;
};

}
