/*
 * Reads, edits and stores the definition of one field of a table. Encode and Decode turn a
 * definition into a versioned byte record and back. Open copies the stored definition into
 * m_pending, the setters change that copy through Edit, and the outermost Commit writes it to the
 * schema, while Abort drops it. Many getters go through Current(), so they show unsaved changes
 * while an edit is open and the stored record otherwise. Setters fail with kInUse unless Open came
 * first.
 */
#include "Stratum/DBField.h"

#include "Bytes.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"

#include <cctype>
#include <string>

namespace Vireo {

namespace {
const HBAbstractKey kDefinitionKey = HBAbstractKey::Byte(1);

// Editor options the definition keeps in its own members.
constexpr uint32_t kMappedOptions = DBField::kOptAutoEnterValue | DBField::kOptSerial | DBField::kOptSerialOnCommit
    | DBField::kOptAutoEnterCalc | DBField::kOptEvaluateWhenEmpty | DBField::kOptGlobal | DBField::kOptUnstored;
constexpr uint32_t kAutoCalcOff = DBFieldDefinition::kFormulaOff;
constexpr uint32_t kValidCalcOff = DBFieldDefinition::kFormulaOff;

}

// The order and width of the writes are the format, and Decode must read them in the same
// sequence. No element counts are written for calculations or contexts, so the sizes of those
// arrays are part of the format too. A new member belongs at the end, with a higher version and
// its own block in Decode.
std::vector<uint8_t> DBFieldDefinition::Encode() const
{
    bytes::Writer w;
    w.u8(3); // record version
    w.u16(uint16_t(kind));
    w.u16(uint16_t(dataType));
    w.u16(uint16_t(repetitions));
    w.u32(options);
    for (const auto& c : calculations)
        w.str(c);
    w.u16(uint16_t(summaryOp));
    w.u64(summaryField);
    w.str(comment);
    for (uint64_t c : contexts)
        w.u64(c);
    w.u32(validationOptions);
    w.u32(editorOptions);
    w.u8(uint8_t(entryVariable));
    w.u32(uint32_t(serialIncrement));
    w.u32(maxDataLength);
    w.u8(indexChoice);
    w.u32(indexLanguage);
    w.u64(validValueList);
    for (const unistring* t : { &autoValue, &message, &minValue, &maxValue, &lookupValue })
        w.str(*t);
    w.u32(baseDirectory);
    w.u8(lookup.noMatch);
    w.u8(lookup.copyEmpty);
    w.u64(lookup.sourceAlias);
    w.u64(lookup.sourceField);
    w.u64(lookup.contextAlias);
    w.u16(lookup.word);
    // A negative mode survives the unsigned write: -1 is stored as 65535 and the int16_t cast in
    // Decode turns it back into -1.
    w.u16(uint16_t(yomiganaMode));
    w.u64(yomiganaField);
    w.u64(summaryByAlias);
    w.u64(summaryByField);
    return std::move(w.out());
}

// Accepts versions 1 to 3. Members that an older record lacks keep the defaults of a fresh
// DBFieldDefinition. Everything is read into a local, so out is unchanged when false is returned.
bool DBFieldDefinition::Decode(const std::vector<uint8_t>& b, DBFieldDefinition& out)
{
    bytes::Reader r(b);
    const uint8_t version = r.u8();
    if (version < 1 || version > 3)
        return false;
    DBFieldDefinition d;
    d.kind = int16_t(r.u16());
    d.dataType = DBDataType(int16_t(r.u16()));
    d.repetitions = int16_t(r.u16());
    d.options = r.u32();
    for (auto& c : d.calculations)
        c = r.str();
    d.summaryOp = int16_t(r.u16());
    d.summaryField = r.u64();
    d.comment = r.str();
    // Version 1 ends after the comment; version 2 adds the contexts and validation options;
    // version 3 adds the rest.
    if (version >= 2) {
        for (auto& c : d.contexts)
            c = r.u64();
        d.validationOptions = r.u32();
    }
    if (version >= 3) {
        d.editorOptions = r.u32();
        d.entryVariable = int8_t(r.u8());
        d.serialIncrement = int32_t(r.u32());
        d.maxDataLength = r.u32();
        d.indexChoice = r.u8();
        d.indexLanguage = r.u32();
        d.validValueList = r.u64();
        for (unistring* t : { &d.autoValue, &d.message, &d.minValue, &d.maxValue, &d.lookupValue })
            *t = r.str();
        d.baseDirectory = r.u32();
        d.lookup.noMatch = r.u8();
        d.lookup.copyEmpty = r.u8();
        d.lookup.sourceAlias = r.u64();
        d.lookup.sourceField = r.u64();
        d.lookup.contextAlias = r.u64();
        d.lookup.word = r.u16();
        d.yomiganaMode = int16_t(r.u16());
        d.yomiganaField = r.u64();
        d.summaryByAlias = r.u64();
        d.summaryByField = r.u64();
        // IsValid and SetEntryVariable take the same range of 0 to 9, so a decoded record cannot
        // hold a value that the setter would refuse.
        if (d.entryVariable < 0 || d.entryVariable > 9 || d.indexChoice > 2)
            return false;
    }
    int16_t type = int16_t(d.dataType);
    // The reader's state is tested once here, after all the reads, so the values above must not be
    // relied on before this point.
    if (!r.ok() || d.kind < 1 || d.kind > 3 || type < 1 || type > 6 || d.repetitions < 1 || d.repetitions > 32000)
        return false;
    out = std::move(d);
    return true;
}

// Keeps plain pointers to the user and its file, so both must outlive this object.
DBField::DBField(DBFileUser& user, uint64_t table, const HBAbstractKey& key)
    : m_file(&user.GetFile()), m_user(&user), m_table(table), m_key(key)
{
}

bool DBField::Exists() const
{
    return DBFieldCatalog(*m_file, m_table).MemberExists(m_key);
}

// Without a user, or with a user who has global access, the answer is 3 and no privileges are
// read. Otherwise the user's privilege set decides, by table and field key.
int32_t DBField::GetAccessLevel() const
{
    if (!m_user || m_user->HasGlobalAccess())
        return 3;
    DBCatalog sets(*m_file, DBCatalogKeys::kPrivileges);
    DBPrivileges privileges(sets, m_user->GetPrivilegesKey());
    return privileges.GetFieldAccess(HBAbstractKey::Serial(m_table), m_key);
}

// Reads the stored record and ignores an open edit. Every failure to fetch the record is reported
// as kFieldMissing, whatever the original code was, and a record that Decode refuses gives
// kDamaged.
DBError DBField::GetFieldDefinition(DBFieldDefinition& out) const
{
    std::vector<uint8_t> b;
    if (DBError e = DBFieldCatalog(*m_file, m_table).GetMemberData(m_key, kDefinitionKey, b))
        return DBError(DBErr::kFieldMissing);
    return DBFieldDefinition::Decode(b, out) ? DBError() : DBError(DBErr::kDamaged);
}

DBError DBField::GetName(unistring& out) const
{
    return DBFieldCatalog(*m_file, m_table).GetMemberName(m_key, out);
}

// Takes the stored text even during an edit, unlike the overload with a context, which prefers
// m_pending.
DBError DBField::GetCalculationText(int16_t which, unistring& out) const
{
    if (which < 0 || which > 3)
        return DBError(DBErr::kFieldMissing);
    DBFieldDefinition d;
    if (DBError e = GetFieldDefinition(d))
        return e;
    out = d.calculations[size_t(which)];
    return {};
}

// The reference points at m_pending or at the m_read cache. A later call refills m_read, and
// Commit or Abort can clear m_pending, so use the result at once and don't hold it across such
// calls.
const DBFieldDefinition& DBField::Current() const
{
    if (m_pending)
        return *m_pending;
    // Decode leaves its output alone on failure, so without this reset a failed read would show
    // the values of an earlier one. As it is, callers then get a default definition, and the error
    // is not passed on.
    m_read = {};
    GetFieldDefinition(m_read);
    return m_read;
}

DBError DBField::GetCalculationText(CalculationSelector which, unistring& text, uint64_t& context) const
{
    if (which < 0 || which > 3)
        return DBError(DBErr::kFieldMissing);
    if (!m_pending) {
        if (DBError e = GetFieldDefinition(m_read))
            return e;
    }
    const DBFieldDefinition& d = m_pending ? *m_pending : m_read;
    text = d.calculations[size_t(which)];
    context = d.contexts[size_t(which)];
    return {};
}

// Edits can nest. The first Open loads the stored definition; a further one pushes a copy of the
// current state onto m_outer, which an inner Abort can return to.
DBError DBField::Open(bool)
{
    if (m_pending) {
        m_outer.push_back(*m_pending);
        return {};
    }
    DBFieldDefinition d;
    if (DBError e = GetFieldDefinition(d))
        return e;
    m_pending = std::move(d);
    return {};
}

DBError DBField::Commit(bool keepOpen)
{
    if (!m_pending)
        return DBError(DBErr::kInUse);
    // An inner Commit writes nothing. It drops the saved copy and leaves the changes in m_pending
    // for the outer level; with keepOpen the copy stays and so does the level.
    if (!m_outer.empty()) {
        if (!keepOpen)
            m_outer.pop_back();
        return {};
    }
    DBSchema schema(*m_file);
    DBError e = schema.SetFieldDefinition(m_table, m_key.GetSerialKeyValue(), *m_pending);
    // The counter is set only once the definition has been stored. If either write fails,
    // m_pending and m_nextSerial are both kept, so Commit can be called again.
    if (!e && m_nextSerial) {
        e = m_file->SetSerial(DBFile::SerialCounter(m_table, m_key.GetSerialKeyValue()), *m_nextSerial);
        if (!e)
            m_nextSerial.reset();
    }
    if (!e && !keepOpen)
        m_pending.reset();
    return e;
}

void DBField::Abort()
{
    // An inner Abort restores the state saved by the matching Open, and the outer edit goes on
    // from there.
    if (!m_outer.empty()) {
        m_pending = std::move(m_outer.back());
        m_outer.pop_back();
        return;
    }
    m_pending.reset();
    m_nextSerial.reset();
}

// The common path for setters: change runs on m_pending, or not at all when no edit is open.
// Setters that check their argument do so before calling this, so a bad value is reported as
// kValidation even without an open edit.
DBError DBField::Edit(const std::function<void(DBFieldDefinition&)>& change)
{
    if (!m_pending)
        return DBError(DBErr::kInUse);
    change(*m_pending);
    return {};
}

DBError DBField::SetCalculation(CalculationSelector which, uint64_t context, const unistring& text, uint32_t options,
    const DBLocale& locale)
{
    if (which < 0 || which > 3)
        return DBError(DBErr::kValidation);
    if (!m_pending)
        return DBError(DBErr::kInUse);
    unistring normalised = text;
    // Empty text skips the check, which lets a caller clear an auto-enter or validation
    // calculation. The field's own formula is checked even when empty.
    if (!text.empty() || which == DBFieldDefinition::kFormula) {
        DBSchema schema(*m_file);
        if (DBError e = DBCalcFormula::IsValid(normalised, context, schema, locale, options))
            return e;
    }
    // Text and context are replaced together, and only after the check passed, so a refused
    // formula leaves the earlier pair in place.
    m_pending->calculations[size_t(which)] = normalised;
    m_pending->contexts[size_t(which)] = context;
    return {};
}

DBError DBField::SetDataType(DBDataType type)
{
    return Edit([&](DBFieldDefinition& d) { d.dataType = type; });
}

// Rebuilds the editor's option word from three sources: the unmapped bits kept in editorOptions,
// the flags in options, and whether an auto-enter formula is in use. SetOptions is the reverse and
// must be changed along with it.
uint32_t DBField::GetOptions() const
{
    const DBFieldDefinition& d = Current();
    uint32_t out = d.editorOptions & ~(kMappedOptions | kAutoCalcOff);
    if (d.options & DBFieldDefinition::kAutoEnterCreation)
        out |= kOptAutoEnterValue;
    // The definition has one serial flag for both modes, and the bit kept in editorOptions tells
    // them apart. If SetOptions was given both kOptSerial and kOptSerialOnCommit, only
    // kOptSerialOnCommit is returned here.
    if (d.options & DBFieldDefinition::kAutoEnterSerial)
        out |= (d.editorOptions & kOptSerialOnCommit) ? kOptSerialOnCommit : kOptSerial;
    if (d.UsesFormula(DBFieldDefinition::kAutoEnter))
        out |= kOptAutoEnterCalc;
    if (d.options & DBFieldDefinition::kEvaluateWhenEmpty)
        out |= kOptEvaluateWhenEmpty;
    if (d.options & DBFieldDefinition::kGlobal)
        out |= kOptGlobal;
    if (d.options & DBFieldDefinition::kUnstored)
        out |= kOptUnstored;
    return out;
}

DBError DBField::SetOptions(uint32_t options)
{
    return Edit([&](DBFieldDefinition& d) {
        auto put = [&](uint32_t defBit, bool on) { d.options = on ? (d.options | defBit) : (d.options & ~defBit); };
        put(DBFieldDefinition::kEvaluateWhenEmpty, options & kOptEvaluateWhenEmpty);
        // Other kinds keep their kUnstored flag as it was. The test uses the kind at this moment,
        // so when both change, SetKind has to come before SetOptions.
        if (d.kind == DBFieldDefinition::kCalculation)
            put(DBFieldDefinition::kUnstored, options & kOptUnstored);
        put(DBFieldDefinition::kGlobal, options & kOptGlobal);
        put(DBFieldDefinition::kAutoEnterCreation, options & kOptAutoEnterValue);
        put(DBFieldDefinition::kAutoEnterSerial, options & (kOptSerial | kOptSerialOnCommit));
        uint32_t kept = options & ~kMappedOptions;
        if (options & kOptSerialOnCommit)
            kept |= kOptSerialOnCommit;
        // An auto-enter formula turned off stays with the field.
        if (!(options & kOptAutoEnterCalc) && !d.calculations[DBFieldDefinition::kAutoEnter].empty())
            kept |= kAutoCalcOff;
        d.editorOptions = kept;
    });
}

// Follows the pattern of GetOptions: the formula, required and unique bits come from the formula
// and options, and the other bits from validationOptions. The internal off bit is masked out so
// that callers don't see it.
uint32_t DBField::GetValidationOptions() const
{
    const DBFieldDefinition& d = Current();
    uint32_t out = d.validationOptions & ~(kValidCalc | kValidNotEmpty | kValidUnique | kValidCalcOff);
    if (d.UsesFormula(DBFieldDefinition::kValidation))
        out |= kValidCalc;
    if (d.options & DBFieldDefinition::kRequired)
        out |= kValidNotEmpty;
    if (d.options & DBFieldDefinition::kUnique)
        out |= kValidUnique;
    return out;
}

DBError DBField::SetValidationOptions(uint32_t options)
{
    return Edit([&](DBFieldDefinition& d) {
        auto put = [&](uint32_t defBit, bool on) { d.options = on ? (d.options | defBit) : (d.options & ~defBit); };
        put(DBFieldDefinition::kRequired, options & kValidNotEmpty);
        put(DBFieldDefinition::kUnique, options & kValidUnique);
        uint32_t kept = options & ~(kValidCalc | kValidNotEmpty | kValidUnique | kValidCalcOff);
        // As with auto-enter, a validation formula that is switched off keeps its text and is
        // marked by this bit. With no text there is nothing to mark.
        if (!(options & kValidCalc) && !d.calculations[DBFieldDefinition::kValidation].empty())
            kept |= kValidCalcOff;
        d.validationOptions = kept;
    });
}

DBError DBField::SetKind(FieldType kind)
{
    if (kind < DBFieldDefinition::kNormal || kind > DBFieldDefinition::kSummary)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.kind = kind; });
}

// Tells whether the field's data type can hold the given entry variable. It changes nothing, and
// SetEntryVariable checks only the range, so a caller who cares about the type must ask here.
bool DBField::IsValid(int8_t entryVariable) const
{
    if (entryVariable < 0 || entryVariable > 9)
        return false;
    const DBDataType type = GetDataType();
    // The values 5 to 9 follow the same type rules as 0 to 4: 7 % 5 is 2, so 7 is judged like 2.
    switch (entryVariable % 5) {
    case DBFieldDefinition::kCreationDate:
        return type == DBDataType::kText || type == DBDataType::kNumber || type == DBDataType::kDate;
    case DBFieldDefinition::kCreationTime:
        return type == DBDataType::kText || type == DBDataType::kNumber || type == DBDataType::kTime;
    case DBFieldDefinition::kCreationTimestamp:
        return type == DBDataType::kText || type == DBDataType::kNumber || type == DBDataType::kTimestamp;
    default:
        return type == DBDataType::kText;
    }
}

DBError DBField::SetEntryVariable(int8_t entryVariable)
{
    if (entryVariable < 0 || entryVariable > 9)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.entryVariable = entryVariable; });
}

DBError DBField::SetSerialIncrement(int32_t step)
{
    if (step < 1)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.serialIncrement = step; });
}

// A value set during this edit wins over the file's counter. The counter is only peeked at, and
// the number is returned as plain decimal digits without any prefix the user typed.
unistring DBField::GetNextSerialValue() const
{
    const uint64_t next = m_nextSerial ? *m_nextSerial : m_file->PeekSerial(DBFile::SerialCounter(m_table, m_key.GetSerialKeyValue()));
    return unistring::FromASCII(std::to_string(next));
}

// Holds the number in m_nextSerial until the outermost Commit writes it to the file's counter.
DBError DBField::SetNextSerialValue(const unistring& text)
{
    if (!m_pending)
        return DBError(DBErr::kInUse);
    // The number the text ends with; text without one starts again at 1.
    const std::string s = text.ToUTF8();
    size_t end = s.size();
    // Skips trailing characters that are not digits, then walks back over the digits before them.
    // For "INV-0042-A", end stops after the 2 and begin at the first 0, so next becomes 42. The
    // cast to unsigned char matters because isdigit is undefined for negative values, which UTF-8
    // bytes can give.
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(s[end - 1])))
        --end;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1])))
        --begin;
    uint64_t next = 1;
    // Eighteen digits always fit in 64 bits, so stoull cannot throw for being out of range. A
    // longer run of digits leaves next at 1.
    if (begin < end && end - begin <= 18)
        next = std::stoull(s.substr(begin, end - begin));
    m_nextSerial = next;
    return {};
}

DBError DBField::SetValidMaxDataLength(uint32_t length)
{
    return Edit([&](DBFieldDefinition& d) { d.maxDataLength = length; });
}

DBError DBField::SetValidRangeValues(const unistring& low, const unistring& high)
{
    return Edit([&](DBFieldDefinition& d) {
        d.minValue = low;
        d.maxValue = high;
    });
}

DBError DBField::SetValidValueListKey(uint64_t valueList)
{
    return Edit([&](DBFieldDefinition& d) { d.validValueList = valueList; });
}

// The kIndexed flag decides first, so indexChoice counts only when it is set. An indexed field
// whose choice is anything but minimal reads as kIndexAll.
int32_t DBField::GetIndexingChoice() const
{
    const DBFieldDefinition& d = Current();
    if (!(d.options & DBFieldDefinition::kIndexed))
        return kIndexNone;
    return d.indexChoice == kIndexMinimal ? kIndexMinimal : kIndexAll;
}

DBError DBField::SetIndexingChoice(int32_t choice)
{
    if (choice < kIndexNone || choice > kIndexAll)
        return DBError(DBErr::kValidation);
    // The flag and the choice are updated together, since GetIndexingChoice needs both to agree.
    return Edit([&](DBFieldDefinition& d) {
        d.indexChoice = uint8_t(choice);
        d.options = choice == kIndexNone ? (d.options & ~uint32_t(DBFieldDefinition::kIndexed))
                                         : (d.options | DBFieldDefinition::kIndexed);
    });
}

DBError DBField::SetIndexLanguage(uint32_t locale)
{
    return Edit([&](DBFieldDefinition& d) { d.indexLanguage = locale; });
}

DBError DBField::SetLookupDef(const LookupDef& def)
{
    return Edit([&](DBFieldDefinition& d) { d.lookup = def; });
}

// A negative mode means that no such input is set; mode and field are then left untouched.
bool DBField::GetYomiganaInput(int16_t& mode, uint64_t& field) const
{
    const DBFieldDefinition& d = Current();
    if (d.yomiganaMode < 0)
        return false;
    mode = d.yomiganaMode;
    field = d.yomiganaField;
    return true;
}

DBError DBField::SetYomiganaInput(int16_t mode, uint64_t field)
{
    if (mode < 0)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) {
        d.yomiganaMode = mode;
        d.yomiganaField = field;
    });
}

namespace {

// Maps a key to the text member it names, so the getter and setter share one list. The pointer
// leads into d and lives no longer than d does; an unknown key gives nullptr.
unistring* TextSlot(DBFieldDefinition& d, const HBAbstractKey& key)
{
    if (key == KAutoValue)
        return &d.autoValue;
    if (key == KMessage)
        return &d.message;
    if (key == KMinValue)
        return &d.minValue;
    if (key == KMaxValue)
        return &d.maxValue;
    if (key == KLookupValue)
        return &d.lookupValue;
    return nullptr;
}

}

bool DBField::GetMemberData(const HBAbstractKey& key, unistring& out) const
{
    // The cast only lets TextSlot serve both directions; the result is held as a pointer to const
    // and nothing is written through it.
    const unistring* slot = TextSlot(const_cast<DBFieldDefinition&>(Current()), key);
    // Empty text counts as not set, so it gives the same false as an unknown key.
    if (!slot || slot->empty())
        return false;
    out = *slot;
    return true;
}

bool DBField::GetMemberData(const HBAbstractKey& key, uint32_t& out) const
{
    const DBFieldDefinition& d = Current();
    // 0xFFFFFFFF marks base directories as not set, while 0 is returned as a real value.
    if (key != KBaseDirectories || d.baseDirectory == 0xFFFFFFFF)
        return false;
    out = d.baseDirectory;
    return true;
}

DBError DBField::SetMemberData(const HBAbstractKey& key, const unistring& text)
{
    // Tested before TextSlot because m_pending is dereferenced there. Edit is not used, since the
    // key lookup can fail and its callback has no way to report that.
    if (!m_pending)
        return DBError(DBErr::kInUse);
    unistring* slot = TextSlot(*m_pending, key);
    if (!slot)
        return DBError(DBErr::kValidation);
    *slot = text;
    return {};
}

DBError DBField::SetMemberData(const HBAbstractKey& key, uint32_t value)
{
    if (key != KBaseDirectories)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.baseDirectory = value; });
}

// Judges the definition from Current(), so during an edit it covers the unsaved changes. Commit
// does not call it; a caller who wants these checks must run it first.
DBError DBField::Validate() const
{
    const DBFieldDefinition& d = Current();
    if (d.repetitions < 1 || d.repetitions > 32000)
        return DBError(DBErr::kValidation);
    // A global field holds one value: none can repeat another record's.
    if ((d.options & DBFieldDefinition::kGlobal) && ((d.options & DBFieldDefinition::kUnique) || (d.validationOptions & kValidExisting)))
        return DBError(DBErr::kValidation);
    if (d.kind == DBFieldDefinition::kSummary) {
        // A summary reads a stored or calculated field of its own table.
        DBFieldDefinition of;
        // The order of the tests matters: of is filled by GetFieldDefinition and its kind is read
        // only if that succeeded. The source field is a separate DBField, so its stored definition
        // is used. A summary of a summary is refused.
        if (!d.summaryField || DBField(*m_file, m_table, HBAbstractKey::Serial(d.summaryField)).GetFieldDefinition(of)
            || of.kind == DBFieldDefinition::kSummary)
            return DBError(DBErr::kFieldMissing);
        if (!DBSummaryDef::FromWord(d.summaryOp).IsKnown())
            return DBError(DBErr::kValidation);
    }
    return {};
}

bool DBField::IsIndexable() const
{
    const DBFieldDefinition& d = Current();
    return d.IsStored() && d.dataType != DBDataType::kContainer && !(d.options & DBFieldDefinition::kGlobal);
}

DBField::SummaryDef DBField::GetSummaryDef() const
{
    const DBFieldDefinition& d = Current();
    const DBSummaryDef op = DBSummaryDef::FromWord(d.summaryOp);
    SummaryDef def;
    // A type of 0 leaves the default type of SummaryDef in place.
    if (op.type)
        def.type = op.type;
    def.flags = op.options;
    def.ofField = d.summaryField;
    def.byAlias = d.summaryByAlias;
    def.byField = d.summaryByField;
    return def;
}

// Packs type and flags into one word, which GetSummaryDef unpacks again. The source field's
// definition is read before the edit because its data type helps decide the type of the result.
DBError DBField::SetSummaryDef(const SummaryDef& def)
{
    DBFieldDefinition of;
    if (def.ofField)
        DBField(*m_file, m_table, HBAbstractKey::Serial(def.ofField)).GetFieldDefinition(of);
    return Edit([&](DBFieldDefinition& d) {
        d.summaryOp = DBSummaryDef { def.type, def.flags }.ToWord();
        d.summaryField = def.ofField;
        d.summaryByAlias = def.byAlias;
        d.summaryByField = def.byField;
        // The summary's data type is derived, so it has to be refreshed whenever the operation or
        // source changes. Without a source field the present type stays.
        if (def.ofField)
            d.dataType = DBSummaryDef::ResultType(def.type, of.dataType);
    });
}

DBError DBField::SetMaxRepetitions(int16_t count)
{
    if (count < 1 || count > 32000)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.repetitions = count; });
}

// The two bits are independent, so a field that is both global and unstored returns both, and an
// ordinary stored field returns 0.
uint8_t DBField::GetStorageBits() const
{
    const DBFieldDefinition& d = Current();
    return uint8_t(((d.options & DBFieldDefinition::kGlobal) ? kStorageGlobal : 0)
        | ((d.options & DBFieldDefinition::kUnstored) ? kStorageUnstored : 0));
}

DBError DBField::SetComment(const unistring& comment)
{
    return Edit([&](DBFieldDefinition& d) { d.comment = comment; });
}

}
