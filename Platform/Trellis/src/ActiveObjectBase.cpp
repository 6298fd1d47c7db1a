/*
 * Carries a layout object through entry, editing and exit in a window, moving a field's value
 * between its record and the text being edited. Enter works out which field is meant (in the
 * layout's own occurrence, in a portal row or in a find request) and loads it. BeginModify and
 * GrabWriteAccess check the rights and take the locks, SaveField writes the value back, and Exit
 * saves if asked and ends the visit. SetupField fills the field, portal record and criterion
 * occurrence that the later steps read, so it must run first. ReadField and ReadPortalField fetch
 * a value for a window without using that state.
 */
#include "Trellis/ActiveObjectBase.h"

#include "Plinth/InteractiveErrorHandler.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/FieldValueAccess.h"
#include "Trellis/LayoutRecordAccess.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/RecordNotices.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <optional>
#include <vector>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

constexpr int16_t kRecordLocked = 8003;

// Null when the window has no row set or one of another class, so callers test it before they ask
// for the proxy or the edit cursor.
TNEngineRowSet* EngineRows(const TNWindowModel& w) { return dynamic_cast<TNEngineRowSet*>(w.GetRowSet().get()); }

// An unstored calculation keeps no value in the record: its formula gives
// it, once, in the occurrence it was checked in. False for other fields.
bool ReadUnstored(const DBTableProxy& proxy, uint64_t rid, uint64_t field, int16_t repetition, DBData& out, Error& error)
{
    // True means the field was dealt with here, even when its formula failed; the failure is then
    // in error. False leaves the caller to read the stored value.
    DBFieldDefinition def;
    if (proxy.GetFieldDefinition(field, def) || def.kind != DBFieldDefinition::kCalculation || def.IsStored())
        return false;
    out = DBData();
    error = Error();
    // The formula gives one value, so a repetition other than 1 stays empty without an error.
    if (repetition != 1)
        return true;
    const uint64_t context = def.contexts[DBFieldDefinition::kFormula];
    DBCalcFormula formula;
    DBFileUser& user = proxy.GetFileUser();
    if (DBError e = formula.Parse(def.calculations[DBFieldDefinition::kFormula], context ? context : proxy.GetAlias(),
            user.GetSchema()))
        error = e;
    else
        error = formula.Evaluate(user, rid, out);
    return true;
}

// Find mode edits the criteria of the window's current request.
DBFindRequest* CurrentRequest(TNWindowModel& w) { return w.GetDataEntryModel().GetCurrentRequest(); }

// The table's own row level when the login's set has one, else the right
// over the whole file.
bool MayChangeRecords(DBFileUser& user, uint64_t table, uint32_t right, int32_t selector)
{
    DBAccess access;
    // Any level but kNo passes here; for an edit, MayChangeField then asks CheckRecordLimit about
    // the record itself.
    if (DBPrivileges::GetOwnTableAccess(user.GetFile(), user.GetPrivilegesKey(), table, access))
        return access.GetRowAccessLevel(selector) != DBAccess::kNo;
    return user.HasAccess(right);
}

// Whether the login may change a browsed field's value: error 200 when its
// privileges, the records level of the window's layout or the record's
// rights keep it from it, 201 for a field that takes no value.
Error MayChangeField(TNWindowModel& w, uint64_t fieldID, uint64_t portalAlias, uint64_t portalRecord, bool creating)
{
    TNFileUser& user = w.GetFileUser();
    const TNEngineRowSet* rows = EngineRows(w);
    if (!portalAlias && !rows)
        return Error(DBErr::kAccessDenied);
    std::optional<DBTableProxy> related;
    if (portalAlias)
        related.emplace(user, portalAlias);
    const DBTableProxy& proxy = related ? *related : rows->GetProxy();
    const DBField field(user, proxy.GetTable(), HBAbstractKey::Serial(fieldID));
    const int32_t access = LayoutRecordAccess(w);
    // A script running with full access changes what the login may only view.
    const ScriptRuntimeBase* runtime = user.GetScriptRuntime();
    // Full access leaves the login's field and layout levels out: the field is built on the file,
    // with level 3 passed in. A read-only user is still refused.
    if (runtime && runtime->IsRunningWithFullAccess()) {
        if (user.IsReadOnly())
            return Error(201);
        return DataEntryModel::CanModifyField(DBField(user.GetFile(), proxy.GetTable(), HBAbstractKey::Serial(fieldID)), 3, false);
    }
    // A login with global access skips the field, table and record tests below, but only when the
    // layout's record level reaches 3 as well.
    if (user.HasGlobalAccess() && access >= 3)
        return DataEntryModel::CanModifyField(field, access, false);
    if (field.GetAccessLevel() < 3 || access < 3)
        return Error(DBErr::kAccessDenied);
    if (Error e = DataEntryModel::CanModifyField(field, access, false))
        return e;
    // A related record still to be made has no id to test, so the right to create records decides
    // in place of the edit checks below.
    if (creating)
        return MayChangeRecords(user, proxy.GetTable(), DBAccess::kCreateRecords, DBAccess::kCreate)
            ? Error()
            : Error(DBErr::kAccessDenied);
    if (!MayChangeRecords(user, proxy.GetTable(), DBAccess::kEditRecords, DBAccess::kEdit))
        return Error(DBErr::kAccessDenied);
    const uint64_t record = portalAlias ? portalRecord : w.GetCurrentRecordID();
    return record ? Error(proxy.CheckRecordLimit(record, DBAccess::kEdit)) : Error();
}

}

// A portal record's lock must not outlive this object; the user noted when it was locked has to be
// still alive here.
ActiveObjectBase::~ActiveObjectBase() { UnlockPortalRecord(); }

void ActiveObjectBase::ResetState(int16_t kind)
{
    m_activeKind = kind;
    if (kind == kActiveNothing) {
        m_activeOwner = kOwnerNone;
        m_flags = 0;
    }
}

// Looks the key up in the window's current layout on each call, so a layout that was lost or an
// object that is gone gives null and not a stale pointer. The kind test makes the cast valid.
const FieldLayoutObject* ActiveObjectBase::GetFieldLayoutObject() const
{
    const auto& layout = m_owner.GetLayout();
    const LayoutObject* o = layout ? layout->GetObjectStore().GetObject(m_key) : nullptr;
    return o && o->GetKind() == LayoutObject::kField ? static_cast<const FieldLayoutObject*>(o) : nullptr;
}

uint64_t ActiveObjectBase::ResolveField(const TNWindowModel& window, const FieldLayoutObject& f, DBFieldDefinition& def)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return 0;
    // Only fields of the layout's own occurrence are edited here; a related
    // field shows its value through its portal.
    const unistring prefix = layout->GetTableAliasKey() + u"::";
    // The colons belong to the prefix so that Orders does not match Orders2::Total. For
    // Orders::Total the prefix is 8 long, and Total is looked up in the occurrence's table.
    if (layout->GetTableAliasKey().empty() || !f.GetFieldName().starts_with(prefix))
        return 0;
    DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t alias = schema.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t table = alias ? schema.GetAliasTable(alias) : 0;
    const uint64_t field = table ? schema.FindField(table, f.GetFieldName().substr(prefix.size())) : 0;
    if (!field || schema.GetFieldDefinition(table, field, def))
        return 0;
    return field;
}

Error ActiveObjectBase::ReadField(const TNWindowModel& window, uint64_t field, int16_t repetition, DBData& out)
{
    out = DBData();
    TNEngineRowSet* rows = EngineRows(window);
    const uint64_t rid = window.GetCurrentRecordID();
    if (!field || !rows || !rid)
        return {};
    if (Error e; ReadUnstored(rows->GetProxy(), rid, field, repetition, out, e))
        return e;
    // SaveField puts changes to the window's record in the edit cursor, so while that cursor
    // stands on this record it is read in place of the stored record, which would not show them
    // yet.
    DBRecordCursor* edit = rows->GetEditCursor();
    return edit && edit->GetRowID() == rid ? Error(edit->GetField(field, repetition, out))
                                           : Error(rows->GetProxy().GetField(rid, field, repetition, out));
}

Error ActiveObjectBase::SetupField()
{
    m_field = 0;
    m_portalAlias = 0;
    m_portalRecord = 0;
    m_creatingRelated = false;
    m_criterionOccurrence = 0;
    const FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f || !m_owner.GetLayout())
        return Error(DBErr::kMemberMissing);
    // Portal rows are followed only in Browse mode; in Find mode a field inside a portal goes
    // through the name lookups below.
    if (f->GetOwningPortal() && m_owner.GetUserMode() == DataEntryView::kBrowseMode)
        return SetupPortalField(*f);
    m_field = ResolveField(m_owner, *f, m_fieldDef);
    // The occurrence is kept with the field so that its criterion is not mixed up with one on the
    // same field through another occurrence. A name that resolves nowhere leaves m_field at 0
    // without an error.
    if (!m_field && m_owner.GetUserMode() == DataEntryView::kFindMode)
        m_field = ResolveRelatedField(m_owner, *f, m_criterionOccurrence, m_fieldDef);
    return {};
}

uint64_t ActiveObjectBase::ResolvePortalField(const TNWindowModel& window, const FieldLayoutObject& f, uint64_t& alias,
    DBFieldDefinition& def)
{
    alias = 0;
    const auto* portal = dynamic_cast<const PortalLayoutObject*>(f.GetOwningPortal());
    if (!portal || !f.GetFieldName().starts_with(portal->GetRelatedTable() + u"::"))
        return 0;
    DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t related = portal->GetRelatedAlias(window);
    const uint64_t table = related ? schema.GetAliasTable(related) : 0;
    // In a portal on Lines, the field name in Lines::Price starts at 5 + 2 = 7, past the two
    // colons.
    const uint64_t field = table ? schema.FindField(table, f.GetFieldName().substr(portal->GetRelatedTable().size() + 2)) : 0;
    if (!field || schema.GetFieldDefinition(table, field, def))
        return 0;
    alias = related;
    return field;
}

uint64_t ActiveObjectBase::ResolveRelatedField(const TNWindowModel& window, const FieldLayoutObject& f,
    uint64_t& occurrence, DBFieldDefinition& def)
{
    occurrence = 0;
    const auto& layout = window.GetLayout();
    const unistring& name = f.GetFieldName();
    const size_t sep = name.find(u"::");
    if (!layout || sep == unistring::npos)
        return 0;
    DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t own = schema.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t alias = schema.FindTableAlias(name.substr(0, sep));
    // The layout's own occurrence is ResolveField's case, and one with no relationship path from
    // the layout's is refused.
    if (!own || !alias || alias == own || schema.RelationshipPath(own, alias).empty())
        return 0;
    const uint64_t table = schema.GetAliasTable(alias);
    const uint64_t field = table ? schema.FindField(table, name.substr(sep + 2)) : 0;
    if (!field || schema.GetFieldDefinition(table, field, def))
        return 0;
    occurrence = alias;
    return field;
}

// A row without a related record, or a field that is not of the portal's table, gives an empty
// value and no error.
Error ActiveObjectBase::ReadPortalField(const TNWindowModel& window, const FieldLayoutObject& f, int64_t portalRow,
    int16_t repetition, DBData& out)
{
    out = DBData();
    const auto* portal = dynamic_cast<const PortalLayoutObject*>(f.GetOwningPortal());
    const uint64_t record = portal ? portal->GetRelatedRecord(window, window.GetCurrentRecordID(), portalRow) : 0;
    uint64_t alias = 0;
    DBFieldDefinition def;
    const uint64_t field = record ? ResolvePortalField(window, f, alias, def) : 0;
    if (!field)
        return {};
    const DBTableProxy related(window.GetFileUser(), alias);
    if (Error e; ReadUnstored(related, record, field, repetition, out, e))
        return e;
    return Error(related.GetField(record, field, repetition, out));
}

Error ActiveObjectBase::SetupPortalField(const FieldLayoutObject& f)
{
    const auto& portal = static_cast<const PortalLayoutObject&>(*f.GetOwningPortal());
    m_portal = portal.GetKey();
    if (m_portalRow < 1)
        m_portalRow = 1;
    const uint64_t record = portal.GetRelatedRecord(m_owner, m_owner.GetCurrentRecordID(), m_portalRow);
    // A row without a record is accepted only as the creation row. If that is row 4, entering row
    // 4 sets m_creatingRelated, while row 5 leaves field at 0 and returns kMemberMissing.
    const bool creating = !record && m_portalRow == portal.GetCreationRow(m_owner, m_owner.GetCurrentRecordID());
    uint64_t alias = 0;
    const uint64_t field = record || creating ? ResolvePortalField(m_owner, f, alias, m_fieldDef) : 0;
    if (!field)
        return Error(DBErr::kMemberMissing);
    m_portalAlias = alias;
    m_portalRecord = record;
    m_creatingRelated = creating;
    m_field = field;
    return {};
}

bool ActiveObjectBase::IsFindRequestField() const
{
    return m_kind == kFieldObject && m_field != 0 && m_owner.GetUserMode() == DataEntryView::kFindMode;
}

// The order matters: SetupField names the field, and the text object must exist before LoadField
// can fill it. Each hook runs once its step has succeeded; an error ends the entry there and the
// later hooks are not called.
Error ActiveObjectBase::Enter()
{
    m_typedSinceEntry = false;
    if (m_kind != kFieldObject) {
        OnEnterNonField();
        return {};
    }
    if (Error e = SetupField())
        return e;
    OnSetupField();
    m_text = CreateTextObject();
    if (m_text)
        SetStateFlags(kHasText);
    if (Error e = LoadField())
        return e;
    OnLoadField();
    OnEnterField();
    return {};
}

// Saves before anything is released: when SaveField fails, the object keeps its state and its
// record lock, so the value can be corrected and Exit called again, or called with commit false to
// skip the save.
Error ActiveObjectBase::Exit(bool commit)
{
    if (m_kind != kFieldObject) {
        ResetState(kActiveLeft);
        return {};
    }
    if (commit)
        if (Error e = SaveField())
            return e;
    UnlockPortalRecord();
    OnExitField();
    ResetState(kActiveLeft);
    return {};
}

// At most one portal record is locked at a time. A row still to be created has record 0 and locks
// nothing, and asking again for the record already held does nothing.
Error ActiveObjectBase::LockPortalRecord()
{
    if (!m_portalRecord || m_lockedRecord == m_portalRecord)
        return {};
    UnlockPortalRecord();
    DBFileUser& user = m_owner.GetFileUser();
    const uint64_t table = DBTableProxy(user, m_portalAlias).GetTable();
    if (DBError e = DBLockMgr::sLockMgr.Lock(user, table, m_portalRecord))
        return e;
    // Kept apart from m_portalAlias and m_portalRecord, which SetupField may change before the
    // unlock; Unlock has to be given what was locked.
    m_lockUser = &user;
    m_lockedTable = table;
    m_lockedRecord = m_portalRecord;
    return {};
}

void ActiveObjectBase::UnlockPortalRecord()
{
    if (!m_lockUser)
        return;
    DBLockMgr::sLockMgr.Unlock(*m_lockUser, m_lockedTable, m_lockedRecord);
    m_lockUser = nullptr;
    m_lockedTable = m_lockedRecord = 0;
}

Error ActiveObjectBase::ExitPopover(bool commit) { return m_owner.GetDataEntryModel().ExitPopover(commit); }

Error ActiveObjectBase::GrabWriteAccess(bool, bool)
{
    if (m_owner.GetUserMode() != DataEntryView::kBrowseMode || !m_field) {
        SetStateFlags(kModified);
        return {};
    }
    // Rights are asked before any lock is taken, so a refused login does not hold up the record
    // for others.
    if (Error e = MayChangeField(m_owner, m_field, m_portalAlias, m_portalRecord, m_creatingRelated))
        return e;
    // Each pass opens the window's record and then locks the portal record, so a retry goes
    // through both. Only kRecordLocked with a handler present can loop; a cancel returns the
    // handler's answer, any other answer the lock error.
    for (;;) {
        Error e = m_owner.GetDataEntryModel().OpenRecord();
        if (!e)
            e = LockPortalRecord();
        if (!e) {
            SetStateFlags(kModified);
            return {};
        }
        InteractiveErrorHandler* handler = InteractiveErrorHandler::GetCurrent();
        if (e.Code() != kRecordLocked || !handler)
            return e;
        Error answer = e;
        handler->Process(answer);
        if (answer.Code() != InteractiveErrorHandler::kRetry)
            return answer.Code() == InteractiveErrorHandler::kCancelled ? answer : e;
    }
}

// Nested calls share the write access of the first. The count rises only on success, so a refused
// start needs no EndModify.
Error ActiveObjectBase::BeginModify(int)
{
    if (m_modifyNesting == 0)
        if (Error e = GrabWriteAccess())
            return e;
    ++m_modifyNesting;
    return {};
}

Error ActiveObjectBase::EndModify(bool changed)
{
    // A count below 0 would make the next BeginModify skip GrabWriteAccess, since it tests for
    // exactly 0.
    if (m_modifyNesting > 0)
        --m_modifyNesting;
    if (changed)
        SetStateFlags(kModified);
    return {};
}

Error ActiveObjectBase::LoadField()
{
    m_data = DBData();
    // A field the login has no access to shows the no-access text, never its value.
    if (m_owner.GetUserMode() == DataEntryView::kBrowseMode && IsFieldValueHidden(m_owner, m_field, m_portalAlias)) {
        if (m_text)
            m_text->Set(DBError::GetErrorString(Error(DBErr::kAccessDenied)));
        return {};
    }
    // The portal members are tested before the mode because SetupField sets them only in Browse
    // mode; in Find mode the value starts empty and a matching criterion fills it.
    if (m_portalRecord) {
        const DBTableProxy related(m_owner.GetFileUser(), m_portalAlias);
        Error e;
        if (!ReadUnstored(related, m_portalRecord, m_field, m_repetition, m_data, e))
            e = related.GetField(m_portalRecord, m_field, m_repetition, m_data);
        if (e)
            return e;
    } else if (m_creatingRelated) {
        // Nothing is stored yet.
    } else if (m_owner.GetUserMode() == DataEntryView::kBrowseMode) {
        if (Error e = ReadField(m_owner, m_field, m_repetition, m_data))
            return e;
    }
    // A criterion must match in field, repetition and occurrence, the same three SaveField removes
    // by; if several match, the last is shown.
    if (m_field && m_owner.GetUserMode() == DataEntryView::kFindMode)
        if (DBFindRequest* request = CurrentRequest(m_owner))
            for (const auto& c : request->criteria)
                if (c.field == m_field && c.repetition == m_repetition && c.occurrence == m_criterionOccurrence)
                    m_data = DBData::Text(c.text);
    if (m_text)
        m_text->Set(m_data.GetAsText());
    return {};
}

// kModified is cleared only once the value is stored or found to need no storing, so a call after
// an error tries again.
Error ActiveObjectBase::SaveField()
{
    if (!HasStateFlag(kModified) || !m_field)
        return {};
    if (m_owner.GetUserMode() == DataEntryView::kFindMode) {
        // Criteria are kept as typed: "<3", "Ho*" and ranges are not values.
        DBFindRequest* request = CurrentRequest(m_owner);
        if (!request)
            return {};
        const unistring text = m_text ? m_text->GetString() : m_data.GetAsText();
        auto& criteria = request->criteria;
        // The old criterion goes first, so changing Ho* to Ha* leaves one criterion and not two,
        // and emptying the text removes it altogether.
        std::erase_if(criteria, [&](const DBFindRequest::Criterion& c) {
            return c.field == m_field && c.repetition == m_repetition && c.occurrence == m_criterionOccurrence;
        });
        if (!text.empty())
            request->Add(m_field, text, m_repetition, m_criterionOccurrence);
        ClearStateFlags(kModified);
        return {};
    }
    // A container's value is its data; the text shown of it is no value.
    if (m_text && m_fieldDef.dataType != DBDataType::kContainer) {
        // Converted into a local first, so text that does not fit the field's type returns its
        // error with m_data unchanged.
        DBData value;
        if (Error e = value.SetAsText(m_text->GetString(), m_fieldDef.dataType))
            return e;
        m_data = value;
    }
    bool made = false;
    if (m_creatingRelated) {
        // An empty value makes no record.
        if (m_data.IsEmpty()) {
            ClearStateFlags(kModified);
            return {};
        }
        // The record is made only now, after the text was converted, so a value that fails to
        // convert leaves no empty related record behind.
        const auto* portal = static_cast<const PortalLayoutObject*>(GetFieldLayoutObject()->GetOwningPortal());
        uint64_t created = 0;
        if (Error e = portal->CreateRelatedRecord(m_owner, m_owner.GetCurrentRecordID(), created))
            return e;
        // From here the row has a record: the branch below writes to it, and another call after a
        // failed SetField does not create a second one.
        m_portalRecord = created;
        m_creatingRelated = false;
        made = true;
    }
    if (m_portalRecord) {
        DBTableProxy related(m_owner.GetFileUser(), m_portalAlias);
        if (Error e = Error(related.SetField(m_portalRecord, m_field, m_repetition, m_data)))
            return e;
        ClearStateFlags(kModified);
        if (made)
            NotifyRecordsMadeOrDeleted(m_owner, related.GetTable(), { m_portalRecord }, false);
        else
            m_owner.GetFileUser().NotifyRecordChange(related.GetTable(), m_portalRecord);
        return {};
    }
    TNEngineRowSet* rows = EngineRows(m_owner);
    DBRecordCursor* edit = rows ? rows->GetEditCursor() : nullptr;
    if (!edit || edit->GetRowID() != m_owner.GetCurrentRecordID())
        return {};
    if (Error e = edit->SetField(m_field, m_repetition, m_data))
        return e;
    ClearStateFlags(kModified);
    return {};
}

Error ActiveObjectBase::CreateValueListIter(bool fromIndex)
{
    m_valueList.reset();
    if (fromIndex) {
        TNEngineRowSet* rows = EngineRows(m_owner);
        if (!rows || !m_field)
            return Error(DBErr::kUnsupported);
        return DBValueListIter::FromIndex(rows->GetProxy(), m_field, m_repetition, m_valueList);
    }
    const FieldLayoutObject* f = GetFieldLayoutObject();
    if (!f || f->GetValueList().empty())
        return Error(DBErr::kUnsupported);
    // A list of related values is the record's: the portal row's or the window's.
    TNEngineRowSet* rows = EngineRows(m_owner);
    // Occurrence and record must come from the same side: both from the portal row when it has a
    // record, else both from the window.
    const uint64_t alias = m_portalRecord ? m_portalAlias : rows ? rows->GetProxy().GetAlias() : 0;
    const uint64_t rid = m_portalRecord ? m_portalRecord : m_owner.GetCurrentRecordID();
    return DBValueListIter::FromValueList(m_owner.GetFileUser(), f->GetValueList(), alias, rid, m_valueList);
}

}
