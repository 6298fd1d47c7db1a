/*
 * Stores what a privilege set may do, and which sets belong to each privilege extension, as small
 * binary values under the members of the privileges catalog. Reads go from the particular to the
 * general: a field's or member's own record, then the stored default, then the file-wide access
 * bits. Setters of defaults also update the access bits that depend on them, so both tell the same
 * story. Changes to an open DBPrivileges can be nested, and the outermost Commit stores them and
 * regrants the role of a hosted file. Extensions gather their changes in m_changes and write them
 * together in Commit.
 */
#include "Stratum/DBPrivileges.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBMenuAccess.h"
#include "Stratum/DBUserAccountCatalog.h"

#include "HostedFile.h"
#include "Stratum/HBFile.h"

#include <algorithm>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

// These bytes are the stored addresses of a set's parts. Changing one would leave values already
// saved under the old key out of reach.
const HBAbstractKey kAccessKey = HBAbstractKey::Byte(1);
const HBAbstractKey kPasswordRulesKey = HBAbstractKey::Byte(3);
const HBAbstractKey kMenuAccessKey = HBAbstractKey::Byte(4);
const HBAbstractKey kFileOptionsKey = HBAbstractKey::Byte(20);
const HBAbstractKey kDefaultTableKey = HBAbstractKey::Byte(21);
const HBAbstractKey kTablesKey = HBAbstractKey::Byte(22);
// Field records are kept per table, so resetting one table's fields leaves those of the others
// alone.
HBAbstractKey FieldsKey(const HBAbstractKey& table) { return HBAbstractKey::Byte(23) + table; }
HBAbstractKey FormulaKey(const HBAbstractKey& table, int32_t selector)
{
    return HBAbstractKey::Byte(24) + table + HBAbstractKey::Byte(uint8_t(selector));
}
// The kind's number is added to 25, so the order of MemberKind is part of the stored format.
HBAbstractKey MembersKey(DBPrivileges::MemberKind kind) { return HBAbstractKey::Byte(uint8_t(25 + kind)); }
constexpr int16_t kErrPasswordRules = 208;
constexpr int16_t kErrNoFormula = 10;

// High byte first: 258 is stored as six zero bytes, then 1 and 2. GetU64 reads the same order and
// needs eight bytes from its offset on.
void PutU64(std::vector<uint8_t>& b, uint64_t v)
{
    for (int i = 7; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

uint64_t GetU64(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = v << 8 | b[at + i];
    return v;
}

// Records of a fixed width after an 8-byte key, in a blob after a head.
struct Records {
    // With a head of 2 and a width of 2 each record takes 10 bytes, so record 1 starts at 2 + 1 *
    // 10 = 12 and its values at 20.
    size_t head, width;
    std::vector<uint8_t> data;

    // The division drops an incomplete record at the end: 28 bytes with no head and a width of 5
    // count as two records of 13, and the last 2 bytes are ignored.
    size_t Count() const { return data.size() < head ? 0 : (data.size() - head) / (8 + width); }
    size_t At(size_t i) const { return head + i * (8 + width); }
    // The offset of the record's values, or 0 when the key has none.
    size_t Find(uint64_t key) const
    {
        for (size_t i = 0; i < Count(); ++i)
            if (GetU64(data, At(i)) == key)
                return At(i) + 8;
        // Zero is free to mean "none", because values lie behind an 8-byte key and so start at
        // offset 8 or later.
        return 0;
    }
    // Keeps one record per key by overwriting a found one in place and appending otherwise. The
    // values must be exactly width bytes long, or the records after them would be read from wrong
    // offsets.
    void Put(uint64_t key, const std::vector<uint8_t>& values)
    {
        if (data.size() < head)
            data.resize(head, 0);
        if (size_t at = Find(key)) {
            std::copy(values.begin(), values.end(), data.begin() + std::ptrdiff_t(at));
            return;
        }
        PutU64(data, key);
        data.insert(data.end(), values.begin(), values.end());
    }
};

// Five bytes, the width used for table records: the four row rights in the order create, view,
// edit, delete, then the field level.
std::vector<uint8_t> AccessBytes(const DBAccess& a)
{
    return { uint8_t(a.rows[0]), uint8_t(a.rows[1]), uint8_t(a.rows[2]), uint8_t(a.rows[3]), uint8_t(a.fieldLevel) };
}

DBAccess AccessFrom(const std::vector<uint8_t>& b, size_t at)
{
    DBAccess a;
    for (size_t i = 0; i < 4; ++i)
        a.rows[i] = b[at + i];
    a.fieldLevel = b[at + 4];
    return a;
}

uint32_t SetBit(uint32_t bits, uint32_t bit, bool on) { return on ? bits | bit : bits & ~bit; }

// Turns file-wide rights into a level: 3 with the full right, 2 when records may at least be
// viewed, 1 otherwise.
DBAccessLevel ViewOr(uint32_t bits, uint32_t full)
{
    return bits & full ? 3 : (bits & DBAccess::kViewRecords) ? 2 : 1;
}

}

DBPrivileges::DBPrivileges(DBCatalog& catalog, const HBAbstractKey& key, DBFileUser* user)
    : DBCatalogMember(catalog, key), m_user(user)
{
}

DBPrivileges::~DBPrivileges() { m_saved.clear(); }

// An Open on a set that is already open takes a snapshot of the edits so far. Each such inner Open
// needs its own Commit or Abort before the outer one can take effect.
DBError DBPrivileges::Open(bool)
{
    if (IsOpen()) {
        m_saved.push_back(GetEditState());
        return {};
    }
    return DBCatalogMember::Open();
}

DBError DBPrivileges::Commit(bool, void*)
{
    // An inner Commit just drops its snapshot: the edits stay pending and reach the catalog with
    // the outermost Commit. After Open, edit A, Open, edit B, Commit, both A and B are still
    // unsaved.
    if (!m_saved.empty()) {
        m_saved.pop_back();
        return {};
    }
    if (DBError e = DBCatalogMember::Commit())
        return e;
    // A hosted file's server enforces the set through its role's grants.
    DBFile& file = GetCatalog().GetFile();
    // The set has been committed by this point, so an error from the regrant does not mean that
    // the edits were refused.
    return file.IsHosted() ? hosted::RegrantPrivilegeSet(file, GetKey()) : DBError();
}

void DBPrivileges::Abort()
{
    // An inner Abort goes back to the edits as they stood at the matching Open, and the set stays
    // open.
    if (!m_saved.empty()) {
        SetEditState(std::move(m_saved.back()));
        m_saved.pop_back();
        return;
    }
    DBCatalogMember::Abort();
}

uint32_t DBPrivileges::GetAccessBits() const
{
    std::vector<uint8_t> b;
    // A missing value or one of the wrong size reads as no rights at all. Code that must tell this
    // from a set without rights uses the static GetAccess, which returns an error.
    if (GetData(kAccessKey, b) || b.size() != 4)
        return 0;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

DBError DBPrivileges::SetAccessBits(uint32_t bits)
{
    return SetData(kAccessKey, { uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits) });
}

unistring DBPrivileges::GetDescription() const
{
    std::vector<uint8_t> b;
    if (GetData(KDescription, b))
        return {};
    return unistring::FromUTF8(std::string(b.begin(), b.end()));
}

DBError DBPrivileges::SetMemberData(const HBAbstractKey& dataKey, const unistring& text)
{
    const std::string utf8 = text.ToUTF8();
    return SetData(dataKey, std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

uint16_t DBPrivileges::GetFileOptions() const
{
    std::vector<uint8_t> b;
    // Once options have been stored they alone count; the rights below serve only until then.
    if (!GetData(kFileOptionsKey, b) && b.size() == 2)
        return uint16_t(b[0] << 8 | b[1]);
    // A set that never had options: what its rights allow.
    const uint32_t bits = GetAccessBits();
    uint16_t options = 0;
    if (bits & DBAccess::kEditSchema)
        options |= kValueListsCreate;
    if (bits & DBAccess::kEditScripts)
        options |= kScriptsCreate;
    if (bits & DBAccess::kEditLayouts)
        options |= kLayoutsCreate;
    if (bits & DBAccess::kNoIdleDisconnect)
        options |= kNoIdleDisconnect;
    return options;
}

DBError DBPrivileges::SetFileOptions(uint16_t options)
{
    if (DBError e = SetData(kFileOptionsKey, { uint8_t(options >> 8), uint8_t(options) }))
        return e;
    // The login's idle check reads the right.
    return SetAccessBits(SetBit(GetAccessBits(), DBAccess::kNoIdleDisconnect, (options & kNoIdleDisconnect) != 0));
}

// The item is the key byte itself and shares its range with the keys at the top: item 20 would
// read the file options. Values are stored high byte first, so -2 is FF FE.
int16_t DBPrivileges::GetMemberDataSwapped(uint8_t item) const
{
    std::vector<uint8_t> b;
    if (GetData(HBAbstractKey::Byte(item), b) || b.size() != 2)
        return 0;
    return int16_t(uint16_t(b[0] << 8 | b[1]));
}

DBError DBPrivileges::SetMemberDataSwapped(uint8_t item, int16_t value)
{
    // Zero is stored as an empty value, which the getter reads back as 0 because its size is not
    // 2.
    if (!value)
        return SetData(HBAbstractKey::Byte(item), {});
    const auto v = uint16_t(value);
    return SetData(HBAbstractKey::Byte(item), { uint8_t(v >> 8), uint8_t(v) });
}

DBAccess DBPrivileges::GetDefaultTableAccess() const
{
    std::vector<uint8_t> b;
    if (!GetData(kDefaultTableKey, b) && b.size() == 5)
        return AccessFrom(b, 0);
    // Without a stored default the answer follows the file-wide rights. A set with just
    // kViewRecords gets rows 0, 1, 0, 0 and field level 2.
    const uint32_t bits = GetAccessBits();
    DBAccess a;
    a.rows = { bits & DBAccess::kCreateRecords ? 1 : 0, bits & DBAccess::kViewRecords ? 1 : 0,
        bits & DBAccess::kEditRecords ? 1 : 0, bits & DBAccess::kDeleteRecords ? 1 : 0 };
    a.fieldLevel = ViewOr(bits, DBAccess::kEditRecords);
    return a;
}

DBError DBPrivileges::SetDefaultTableAccess(const DBAccess& access)
{
    if (DBError e = SetData(kDefaultTableKey, AccessBytes(access)))
        return e;
    // The file-wide record rights follow the default: limited counts as
    // allowed there, the formula decides record by record.
    uint32_t bits = GetAccessBits();
    bits = SetBit(bits, DBAccess::kCreateRecords, access.rows[DBAccess::kCreate] != DBAccess::kNo);
    bits = SetBit(bits, DBAccess::kViewRecords, access.rows[DBAccess::kView] != DBAccess::kNo);
    bits = SetBit(bits, DBAccess::kEditRecords, access.rows[DBAccess::kEdit] != DBAccess::kNo);
    bits = SetBit(bits, DBAccess::kDeleteRecords, access.rows[DBAccess::kDelete] != DBAccess::kNo);
    return SetAccessBits(bits);
}

// A table's own record wins as a whole; the default is not mixed in for single rights.
DBAccess DBPrivileges::GetTableAccess(const HBAbstractKey& table) const
{
    Records r { 0, 5, {} };
    GetData(kTablesKey, r.data);
    if (size_t at = r.Find(table.GetSerialKeyValue()))
        return AccessFrom(r.data, at);
    return GetDefaultTableAccess();
}

DBError DBPrivileges::SetTableAccess(const HBAbstractKey& table, const DBAccess& access)
{
    Records r { 0, 5, {} };
    GetData(kTablesKey, r.data);
    r.Put(table.GetSerialKeyValue(), AccessBytes(access));
    return SetData(kTablesKey, r.data);
}

// Tells whether records exist, not whether they differ: a table set to the same values as the
// default still counts as having its own.
bool DBPrivileges::AllTableAccessDefaulted() const
{
    Records r { 0, 5, {} };
    GetData(kTablesKey, r.data);
    return r.Count() == 0;
}

DBError DBPrivileges::ResetAllTableAccess() { return SetData(kTablesKey, {}); }

// Looks for the field's own level, then for the field level of the table, which in turn falls back
// to the default table access and at last to the file-wide rights.
DBAccessLevel DBPrivileges::GetFieldAccess(const HBAbstractKey& table, const HBAbstractKey& field) const
{
    Records r { 0, 1, {} };
    GetData(FieldsKey(table), r.data);
    if (size_t at = r.Find(field.GetSerialKeyValue()))
        return r.data[at];
    return GetTableAccess(table).fieldLevel;
}

DBError DBPrivileges::SetFieldAccess(const HBAbstractKey& table, const HBAbstractKey& field, DBAccessLevel level)
{
    Records r { 0, 1, {} };
    GetData(FieldsKey(table), r.data);
    r.Put(field.GetSerialKeyValue(), { uint8_t(level) });
    return SetData(FieldsKey(table), r.data);
}

bool DBPrivileges::AllFieldAccessDefaulted(const HBAbstractKey& table) const
{
    Records r { 0, 1, {} };
    GetData(FieldsKey(table), r.data);
    return r.Count() == 0;
}

DBError DBPrivileges::ResetAllFieldAccess(const HBAbstractKey& table) { return SetData(FieldsKey(table), {}); }

DBError DBPrivileges::GetCalculationText(const HBAbstractKey& table, int32_t selector, HBAbstractKey& context,
    unistring& text) const
{
    std::vector<uint8_t> b;
    // The value is an 8-byte context id followed by the formula as UTF-8, so anything shorter than
    // 8 bytes holds no formula. Exactly 8 bytes is a formula with empty text.
    if (GetData(FormulaKey(table, selector), b) || b.size() < 8)
        return DBError(kErrNoFormula);
    context = HBAbstractKey::Serial(GetU64(b, 0));
    text = unistring::FromUTF8(std::string(b.begin() + 8, b.end()));
    return {};
}

DBError DBPrivileges::SetCalculation(const HBAbstractKey& table, int32_t selector, const HBAbstractKey& context,
    const unistring& text)
{
    // Keeps the selector to four values, which fit the single byte that FormulaKey gives it.
    if (selector < 0 || selector > 3)
        return DBError(DBErr::kNameInvalid);
    std::vector<uint8_t> b;
    // A context that is not a serial key is stored as 0 and comes back as serial key 0, not as the
    // key that was passed in.
    PutU64(b, context.IsSerial() ? context.GetSerialKeyValue() : 0);
    const std::string utf8 = text.ToUTF8();
    b.insert(b.end(), utf8.begin(), utf8.end());
    return SetData(FormulaKey(table, selector), std::move(b));
}

void DBPrivileges::GetDefaultMemberPrivileges(MemberKind kind, DBAccessLevel& first, DBAccessLevel& second) const
{
    Records r { 2, 2, {} };
    GetData(MembersKey(kind), r.data);
    // The two bytes at the head are the stored defaults, and records of single members follow
    // them. Until a head is stored, the levels follow the access bits.
    if (r.data.size() >= 2) {
        first = r.data[0];
        second = r.data[1];
        return;
    }
    const uint32_t bits = GetAccessBits();
    second = 0;
    switch (kind) {
    case kValueLists: first = ViewOr(bits, DBAccess::kEditSchema); break;
    case kScripts: first = ViewOr(bits, DBAccess::kEditScripts); break;
    case kLayouts:
        first = ViewOr(bits, DBAccess::kEditLayouts);
        // Layouts alone use the second level here; it comes from the right to edit records, while
        // the first comes from the right to edit layouts.
        second = ViewOr(bits, DBAccess::kEditRecords);
        break;
    }
}

// Setters start from this so that a head is present. Without it Records::Put would fill the head
// with zeros, and storing one member's levels would turn the defaults into 0 and 0. From the first
// store on, the defaults no longer follow the access bits.
std::vector<uint8_t> DBPrivileges::MemberRecords(MemberKind kind) const
{
    std::vector<uint8_t> data;
    GetData(MembersKey(kind), data);
    if (data.size() < 2) {
        // The defaults as they read now become the stored head.
        DBAccessLevel a = 0, b = 0;
        GetDefaultMemberPrivileges(kind, a, b);
        data = { uint8_t(a), uint8_t(b) };
    }
    return data;
}

DBError DBPrivileges::SetDefaultMemberPrivileges(MemberKind kind, DBAccessLevel first, DBAccessLevel second)
{
    std::vector<uint8_t> data = MemberRecords(kind);
    Records r { 2, 2, data };
    // MemberRecords returns at least two bytes, so both writes are in range. The members' own
    // records behind the head stay as they are.
    r.data[0] = uint8_t(first);
    r.data[1] = uint8_t(second);
    if (DBError e = SetData(MembersKey(kind), r.data))
        return e;
    // Changing the solution's layouts and scripts needs full access to them.
    if (kind == kLayouts)
        return SetAccessBits(SetBit(GetAccessBits(), DBAccess::kEditLayouts, first == 3));
    if (kind == kScripts)
        return SetAccessBits(SetBit(GetAccessBits(), DBAccess::kEditScripts, first == 3));
    // Value lists change no access bit, although their derived default comes from kEditSchema.
    return {};
}

void DBPrivileges::GetMemberPrivileges(MemberKind kind, uint64_t member, DBAccessLevel& first,
    DBAccessLevel& second) const
{
    Records r { 2, 2, {} };
    GetData(MembersKey(kind), r.data);
    if (size_t at = r.Find(member)) {
        first = r.data[at];
        second = r.data[at + 1];
        return;
    }
    GetDefaultMemberPrivileges(kind, first, second);
}

DBError DBPrivileges::SetMemberPrivileges(MemberKind kind, uint64_t member, DBAccessLevel first, DBAccessLevel second)
{
    std::vector<uint8_t> data = MemberRecords(kind);
    Records r { 2, 2, data };
    r.Put(member, { uint8_t(first), uint8_t(second) });
    return SetData(MembersKey(kind), r.data);
}

bool DBPrivileges::AllMemberPrivilegesDefaulted(MemberKind kind) const
{
    Records r { 2, 2, {} };
    GetData(MembersKey(kind), r.data);
    return r.Count() == 0;
}

// Cuts the value back to its two-byte head, so the stored defaults survive, unlike the table and
// field resets, which store an empty value. With nothing behind the head it writes nothing.
DBError DBPrivileges::ResetAllMemberPrivileges(MemberKind kind)
{
    Records r { 2, 2, {} };
    GetData(MembersKey(kind), r.data);
    if (r.data.size() <= 2)
        return {};
    r.data.resize(2);
    return SetData(MembersKey(kind), r.data);
}

// Reads by key straight from the catalog, with no member object to open. A value that is not four
// bytes long is an error here and not "no rights", so the caller can choose what to do.
DBError DBPrivileges::GetAccess(DBFile& file, const HBAbstractKey& set, uint32_t& access)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    std::vector<uint8_t> b;
    if (DBError e = cat.GetMemberData(set, kAccessKey, b))
        return e;
    if (b.size() != 4)
        return DBError(DBErr::kDamaged);
    access = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return {};
}

// Does not touch the role of a hosted file; Create asks for the regrant itself afterwards.
DBError DBPrivileges::SetAccess(DBFile& file, const HBAbstractKey& set, uint32_t access)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    return cat.SetMemberData(set, kAccessKey,
        { uint8_t(access >> 24), uint8_t(access >> 16), uint8_t(access >> 8), uint8_t(access) });
}

// Does not fall back to the defaults. False means that the set is null or has no record for this
// table, and access is then left unchanged, so the caller can apply its own default.
bool DBPrivileges::GetOwnTableAccess(DBFile& file, const HBAbstractKey& set, uint64_t table, DBAccess& access)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    Records r { 0, 5, {} };
    if (set.IsNull() || cat.GetMemberData(set, kTablesKey, r.data))
        return false;
    const size_t at = r.Find(table);
    if (!at)
        return false;
    access = AccessFrom(r.data, at);
    return true;
}

std::vector<std::pair<uint64_t, DBAccess>> DBPrivileges::GetOwnTableAccessList(DBFile& file, const HBAbstractKey& set)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    Records r { 0, 5, {} };
    std::vector<std::pair<uint64_t, DBAccess>> out;
    if (set.IsNull() || cat.GetMemberData(set, kTablesKey, r.data))
        return out;
    // A record's values start 8 bytes after its offset, behind the table id that becomes the first
    // of the pair.
    for (size_t i = 0; i < r.Count(); ++i)
        out.emplace_back(GetU64(r.data, r.At(i)), AccessFrom(r.data, r.At(i) + 8));
    return out;
}

DBPrivileges::PasswordRules DBPrivileges::GetPasswordRules(DBFile& file, const HBAbstractKey& set)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    std::vector<uint8_t> b;
    PasswordRules rules;
    // Missing or damaged rules ask nothing of a password.
    if (!cat.GetMemberData(set, kPasswordRulesKey, b) && b.size() == 3) {
        rules.minLength = int16_t(uint16_t(b[0]) << 8 | b[1]);
        rules.allowEmpty = b[2] != 0;
    }
    // The set's minimum length setting asks at least as much.
    if (!cat.GetMemberData(set, HBAbstractKey::Byte(kMinimumPasswordLengthItem), b) && b.size() == 2) {
        const auto least = int16_t(uint16_t(b[0]) << 8 | b[1]);
        // Zero or less means that the setting asks nothing. With a stored rule of 6 and a setting
        // of 8 the minimum becomes 8; with 10 and 8 it stays 10, but empty passwords are refused
        // in both cases.
        if (least > 0) {
            rules.minLength = std::max(rules.minLength, least);
            rules.allowEmpty = false;
        }
    }
    return rules;
}

DBError DBPrivileges::SetPasswordRules(DBFile& file, const HBAbstractKey& set, const PasswordRules& rules)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    // A negative minimum is stored as 0, since the two bytes are written from an unsigned number.
    const auto length = uint16_t(std::max<int16_t>(rules.minLength, 0));
    return cat.SetMemberData(set, kPasswordRulesKey,
        { uint8_t(length >> 8), uint8_t(length), uint8_t(rules.allowEmpty ? 1 : 0) });
}

DBError DBPrivileges::CheckPassword(const PasswordRules& rules, const unistring& password)
{
    // The minimum length comes before allowEmpty: with 8 and true an empty password still fails.
    // The flag matters when the minimum is 0 or less, where false raises it to 1.
    const int32_t least = std::max<int32_t>(rules.minLength, rules.allowEmpty ? 0 : 1);
    if (int32_t(password.size()) >= least)
        return {};
    return DBMinPassLengthError::Make(kErrPasswordRules, DBMinPassLengthError { least });
}

DBMenuAccess GetMenuAccess(DBFile& file, const HBAbstractKey& set)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    std::vector<uint8_t> b;
    // Missing or damaged, the set keeps every menu.
    if (cat.GetMemberData(set, kMenuAccessKey, b) || b.size() != 1 || b[0] > uint8_t(DBMenuAccess::kMinimal))
        return DBMenuAccess::kAll;
    return DBMenuAccess(b[0]);
}

DBError SetMenuAccess(DBFile& file, const HBAbstractKey& set, DBMenuAccess access)
{
    // Relies on kMinimal being the highest value, as does the check in GetMenuAccess. A level
    // numbered above it would be refused here and read back as kAll there.
    if (access > DBMenuAccess::kMinimal)
        return DBError(DBErr::kUnsupported);
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    return cat.SetMemberData(set, kMenuAccessKey, { uint8_t(access) });
}

DBError DBPrivileges::Create(DBFile& file, const unistring& name, uint32_t access, HBAbstractKey& out)
{
    DBCatalog cat(file, DBCatalogKeys::kPrivileges);
    if (DBError e = cat.CreateMember(name, out))
        return e;
    // The rights are stored before the regrant below, so the set already has them when its role is
    // made.
    if (DBError e = SetAccess(file, out, access))
        return e;
    // A set made on a hosted file gets its role on the host at once.
    return file.IsHosted() ? hosted::RegrantPrivilegeSet(file, out) : DBError();
}

namespace {

const HBAbstractKey kPrivilegeExtensions = HBAbstractKey::Byte(31);

// Membership is kept in the privilege set, under the extension's id, not in the extension. Finding
// the sets of an extension therefore means asking one set after another.
HBAbstractKey ExtensionKey(int32_t id) { return HBAbstractKey::Byte(2).AppendInt32(id); }

HBAbstractKey SharingStateKey(int32_t extension)
{
    // The cast through uint32_t keeps a negative id from being widened to a 64-bit number with its
    // upper half filled.
    return KStatus + HBAbstractKey::Byte(13) + HBAbstractKey::Serial(uint64_t(uint32_t(extension)));
}

// Indexed by the same id as kBuiltInExtensions, so both lists must keep the same order and length.
const std::array<const char16_t*, 7> kBuiltInDescriptions = {
    u"Allow events from other programs",
    u"Access through web publishing",
    u"Access through network sharing",
    u"Access from a mobile device",
    u"Access through ODBC",
    u"Access through XML publishing",
    u"Keep the session when the computer wakes",
};

}

// The position here is the id that goes into stored keys: "tnnetwork" is 2. Reordering the names
// would make existing grants and sharing states apply to other extensions.
const std::array<const char16_t*, 7> DBPrivilegeExtensions::kBuiltInExtensions = {
    u"tnevents", u"tnweb", u"tnnetwork", u"tnmobile", u"tnodbc", u"tnxml", u"tnwake",
};

DBPrivilegeExtensionsCatalog::DBPrivilegeExtensionsCatalog(DBFile& file) : DBCatalog(file, kPrivilegeExtensions) {}

DBPrivilegeExtensions::DBPrivilegeExtensions(DBPrivilegeExtensionsCatalog& catalog, const HBAbstractKey& key)
    : DBCatalogMember(catalog, key), m_file(&catalog.GetFile()), m_id(-1)
{
}

DBPrivilegeExtensions::DBPrivilegeExtensions(DBFile& file, int32_t id)
    : detail::ExtensionsCatalogHolder { std::make_unique<DBPrivilegeExtensionsCatalog>(file) },
      DBCatalogMember(*owned,
          id >= 0 && size_t(id) < kBuiltInExtensions.size() ? owned->FindByName(kBuiltInExtensions[size_t(id)]) : KUnknown),
      m_file(&file), m_id(id)
{
}

DBPrivilegeExtensions::~DBPrivilegeExtensions() { m_changes.clear(); }

int32_t DBPrivilegeExtensions::GetId() const
{
    if (m_id >= 0)
        return m_id;
    const unistring name = GetName();
    for (size_t i = 0; i < kBuiltInExtensions.size(); ++i)
        if (name == unistring(kBuiltInExtensions[i]))
            return int32_t(i);
    // Extensions that are not built in start at 100, clear of the built-in ids 0 to 6: the member
    // with serial key 5 has id 105. A key that is not serial gives 100.
    return 100 + int32_t(GetKey().IsSerial() ? GetKey().GetSerialKeyValue() : 0);
}

unistring DBPrivilegeExtensions::GetDescription() const
{
    std::vector<uint8_t> b;
    // A stored description wins unless it is empty; then the built-in text is used, and ids past
    // the built-in list get an empty string.
    if (!GetData(KDescription, b) && !b.empty())
        return unistring::FromUTF8(std::string(b.begin(), b.end()));
    const int32_t id = GetId();
    return id < int32_t(kBuiltInDescriptions.size()) ? unistring(kBuiltInDescriptions[size_t(id)]) : unistring();
}

bool DBPrivilegeExtensions::IsPrivilegeSetInList(const HBAbstractKey& set) const
{
    // While the extension is open a pending change hides the stored value, so an editor sees its
    // own additions and removals before Commit.
    if (auto it = m_changes.find(set); IsOpen() && it != m_changes.end())
        return it->second;
    DBCatalog cat(*m_file, DBCatalogKeys::kPrivileges);
    std::vector<uint8_t> b;
    return !cat.GetMemberData(set, ExtensionKey(GetId()), b) && b.size() == 1 && b[0] != 0;
}

bool DBPrivilegeExtensions::AnyPrivilegeSetInList() const
{
    DBCatalog cat(*m_file, DBCatalogKeys::kPrivileges);
    auto it = cat.MakeIterator(DBCatalog::kByCreation);
    HBAbstractKey set;
    // Asks through IsPrivilegeSetInList, so pending changes to sets in the catalog count here too.
    while (it->Next(set))
        if (IsPrivilegeSetInList(set))
            return true;
    return false;
}

// Writes at once and does not need the extension to be open. Commit uses it for each noted change;
// AddPrivilegeSet and RemovePrivilegeSet just note theirs.
DBError DBPrivilegeExtensions::SetPrivilegeSetInList(const HBAbstractKey& set, bool on)
{
    DBCatalog cat(*m_file, DBCatalogKeys::kPrivileges);
    if (!cat.MemberExists(set))
        return DBError(DBErr::kMemberMissing);
    return cat.SetMemberData(set, ExtensionKey(GetId()), { uint8_t(on ? 1 : 0) });
}

DBError DBPrivilegeExtensions::AddPrivilegeSet(const HBAbstractKey& set)
{
    if (!IsOpen())
        return DBError(DBErr::kInUse);
    // One entry per set, so the last call counts: adding a set and then removing it leaves a
    // removal to be written.
    m_changes[set] = true;
    return {};
}

DBError DBPrivilegeExtensions::RemovePrivilegeSet(const HBAbstractKey& set)
{
    if (!IsOpen())
        return DBError(DBErr::kInUse);
    m_changes[set] = false;
    return {};
}

DBError DBPrivilegeExtensions::Commit()
{
    if (!IsOpen())
        return {};
    // The savepoint joins the entries, which live in different privilege sets, and the extension's
    // own data, so that they are kept or undone together.
    if (DBError e = m_file->BeginSavepoint())
        return e;
    DBError e;
    for (const auto& [set, on] : m_changes)
        if (!e)
            e = SetPrivilegeSetInList(set, on);
    if (!e)
        e = DBCatalogMember::Commit();
    // EndSavepoint runs in both cases and is told whether to keep the changes. Its own error is
    // used only when nothing failed before it.
    if (DBError end = m_file->EndSavepoint(!e); !e)
        e = end;
    // On failure the changes stay noted, so Commit can be tried again or Abort can drop them.
    if (!e)
        m_changes.clear();
    return e;
}

void DBPrivilegeExtensions::Abort()
{
    m_changes.clear();
    DBCatalogMember::Abort();
}

// The state belongs to the file and not to a privilege set, and is found by the extension's id. A
// missing value or one of the wrong size reads as off.
int16_t DBPrivilegeExtensions::GetSharingState() const
{
    std::vector<uint8_t> value;
    if (m_file->GetHBFile().Get(SharingStateKey(GetId()), value) || value.size() != 2)
        return kSharingOff;
    return int16_t(uint16_t(value[0]) << 8 | value[1]);
}

// Goes straight to the file: it does not wait for Commit, and Abort does not take it back.
DBError DBPrivilegeExtensions::SetSharingState(int16_t state)
{
    const auto bits = uint16_t(state);
    return m_file->GetHBFile().Put(SharingStateKey(GetId()), { uint8_t(bits >> 8), uint8_t(bits & 0xFF) });
}

}
