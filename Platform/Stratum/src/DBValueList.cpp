/*
 * Stores a value list's definition and produces its items. A list holds custom text, takes the
 * values of one or two fields, or points to a list in another file; the type is kept with the
 * field settings in one encoded record, the pointer in another. ReadItems branches on that type
 * and may follow pointers from file to file up to a fixed depth. CycleCheck walks the same
 * pointers with the same limit. Custom text is written at once during an edit, with the earlier
 * text kept so that Abort can put it back.
 */
#include "Stratum/DBValueList.h"

#include "Bytes.h"
#include "Stratum/DBField.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBSchema.h"

#include <algorithm>
#include <map>
#include <set>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

// The list's source: its type and, for field values, their settings.
const HBAbstractKey kSourceKey = HBAbstractKey::Byte(3);
// Written as the first byte of the source record; Decode refuses a record with another value.
constexpr uint8_t kSourceVersion = 1;
// A list of another file: the file reference and the list's key there.
const HBAbstractKey kExternalKey = HBAbstractKey::Byte(4);
// Lists of other files lead to others at most this deep.
constexpr int kMaxExternalDepth = 16;
// Enforced on both sides: SetFieldSource refuses a longer sort list and Decode rejects a record
// that claims one.
constexpr size_t kMaxSortEntries = 16;

// ReadSpec must read the same widths in the same order. The repetition passes through an unsigned
// 16-bit value and back, so -1 is written as 65535 and read as -1.
void WriteSpec(bytes::Writer& w, const DBFieldSpec& spec)
{
    w.u64(spec.alias);
    w.u64(spec.field);
    w.u16(uint16_t(spec.repetition));
}

// The records reached from a set of records of one occurrence through a
// chain of relationships.
std::vector<uint64_t> FollowPath(DBFileUser& user, uint64_t from, std::vector<uint64_t> rids,
    const std::vector<uint64_t>& path)
{
    // Each round replaces the records by those one relationship further on, without duplicates and
    // in the order first reached. If record 1 leads to 10, 11 and record 2 to 11, 12, the next
    // round starts from 10, 11, 12. An empty path returns the records unchanged.
    uint64_t at = from;
    for (uint64_t relationship : path) {
        DBTableProxy proxy(user, at);
        std::vector<uint64_t> next;
        uint64_t reached = 0;
        for (uint64_t rid : rids) {
            DBRowSetPtr rows;
            // A record whose related set can't be read is skipped; the others still count.
            if (DBRowSet::Related(proxy, rid, relationship, rows, &reached))
                continue;
            DBRowKey key;
            for (int64_t i = 0; rows->GetRowAt(i, key); ++i)
                if (std::find(next.begin(), next.end(), key.Value()) == next.end())
                    next.push_back(key.Value());
        }
        // No record could be followed, so the occurrence at the far end is unknown and the walk
        // can't go on.
        if (!reached)
            return {};
        rids = std::move(next);
        at = reached;
    }
    return rids;
}

// The value of a field of the occurrence for a record of another one: its
// own when they are one, else that of the first related record.
unistring ValueFor(DBFileUser& user, uint64_t alias, uint64_t rid, const DBFieldSpec& spec)
{
    DBSchema& schema = user.GetSchema();
    std::vector<uint64_t> rids { rid };
    if (spec.alias != alias)
        rids = FollowPath(user, alias, rids, schema.RelationshipPath(alias, spec.alias));
    DBData value;
    // A missing related record and a failed read both give empty text.
    if (rids.empty() || DBTableProxy(user, spec.alias).GetField(rids.front(), spec.field, 1, value))
        return {};
    return value.GetAsText();
}

// Positions of a field's values in its index's order.
std::map<unistring, size_t> IndexRanks(DBFileUser& user, const DBFieldSpec& spec)
{
    std::vector<unistring> values;
    DBTableProxy(user, spec.alias).GetIndexValues(spec.field, 1, values);
    std::map<unistring, size_t> ranks;
    // emplace keeps the first position should a text occur twice.
    for (size_t i = 0; i < values.size(); ++i)
        ranks.emplace(values[i], i);
    return ranks;
}

DBFieldSpec ReadSpec(bytes::Reader& r)
{
    DBFieldSpec spec;
    spec.alias = r.u64();
    spec.field = r.u64();
    spec.repetition = int16_t(r.u16());
    return spec;
}

}

std::vector<uint8_t> DBValueList::FieldSource::Encode(Type type) const
{
    bytes::Writer w;
    w.u8(kSourceVersion);
    w.u16(uint16_t(type));
    WriteSpec(w, primary);
    WriteSpec(w, secondary);
    w.u16(options);
    w.u64(startAlias);
    w.u16(uint16_t(sort.size()));
    for (const SortEntry& e : sort) {
        w.u8(e.order);
        w.u32(e.language);
    }
    return std::move(w.out());
}

// Reads back what Encode wrote, in the same order. The record is taken whole or not at all: type
// and out are set only after the last check, so a failure leaves the caller's values alone.
bool DBValueList::FieldSource::Decode(const std::vector<uint8_t>& b, Type& type, FieldSource& out)
{
    bytes::Reader r(b);
    if (r.u8() != kSourceVersion)
        return false;
    const uint16_t t = r.u16();
    FieldSource f;
    f.primary = ReadSpec(r);
    f.secondary = ReadSpec(r);
    f.options = r.u16();
    f.startAlias = r.u64();
    const uint16_t n = r.u16();
    // The count is checked before the loop, so a damaged record can't ask for thousands of
    // entries.
    if (n > kMaxSortEntries || t > kExternal)
        return false;
    for (uint16_t i = 0; i < n; ++i) {
        SortEntry e;
        e.order = r.u8();
        e.language = r.u32();
        f.sort.push_back(e);
    }
    // Both a record that ends early and one with bytes left over are rejected.
    if (!r.ok() || !r.atEnd())
        return false;
    type = Type(t);
    out = std::move(f);
    return true;
}

DBValueList::DBValueList(DBSchema& schema, uint64_t key) : DBValueList(schema, HBAbstractKey::Serial(key)) {}

DBValueList::DBValueList(DBSchema& schema, const HBAbstractKey& key)
    : DBCatalogMember(schema.GetValueListCatalog(), key == KNull ? KUnknown : key)
    , m_schema(schema)
{
}

// An edit that was not committed is undone here, including its custom text.
DBValueList::~DBValueList() { Abort(); }

// A list without a source record, or with one that can't be decoded, counts as a list of custom
// values.
DBValueList::Type DBValueList::GetType() const
{
    std::vector<uint8_t> b;
    Type type = kCustomValues;
    FieldSource source;
    if (!GetData(kSourceKey, b) && FieldSource::Decode(b, type, source))
        return type;
    return kCustomValues;
}

DBValueList::FieldSource DBValueList::GetFieldSource() const
{
    std::vector<uint8_t> b;
    Type type = kCustomValues;
    FieldSource source;
    if (GetData(kSourceKey, b) || !FieldSource::Decode(b, type, source))
        return {};
    return source;
}

DBError DBValueList::SetFieldSource(Type type, const FieldSource& source)
{
    if (type < kCustomValues || type > kExternal || source.sort.size() > kMaxSortEntries)
        return DBError(DBErr::kValidation);
    return SetData(kSourceKey, source.Encode(type));
}

// The type shares its record with the field settings, so these are read and written back; changing
// the type does not lose them.
DBError DBValueList::SetType(Type type)
{
    return SetFieldSource(type, GetFieldSource());
}

DBError DBValueList::SetSortSpec(const SortSpec& sort)
{
    FieldSource source = GetFieldSource();
    source.sort = sort;
    return SetFieldSource(GetType(), source);
}

namespace {

// The open file a list of another file names, as the user reaches it.
DBFileUserPtr ExternalFile(const DBValueList& list, DBFileUser& user)
{
    if (!list.GetExternalFileReference() || !list.GetExternalValueListKey())
        return {};
    DBFileRefCatalog references(list.GetSchema().GetFile());
    const DBFileReference reference(references, HBAbstractKey::Serial(list.GetExternalFileReference()));
    DBFileUserPtr other;
    if (!reference.Exists() || reference.GetReferencedFileUser(user, other, false))
        return {};
    return other;
}

// How deep reading lists of other files has gone on this thread.
thread_local int tExternalDepth = 0;

}

uint64_t DBValueList::GetExternalFileReference() const
{
    std::vector<uint8_t> b;
    if (GetData(kExternalKey, b))
        return 0;
    bytes::Reader r(b);
    const uint64_t reference = r.u64();
    return r.ok() ? reference : 0;
}

uint64_t DBValueList::GetExternalValueListKey() const
{
    std::vector<uint8_t> b;
    if (GetData(kExternalKey, b))
        return 0;
    bytes::Reader r(b);
    // Steps over the file reference, which SetExternal writes ahead of the list's key.
    r.u64();
    const uint64_t list = r.u64();
    return r.ok() ? list : 0;
}

// The pointer is stored before the type, so a failed write does not leave the list marked external
// without one.
DBError DBValueList::SetExternal(uint64_t fileReference, uint64_t valueList)
{
    bytes::Writer w;
    w.u64(fileReference);
    w.u64(valueList);
    if (DBError e = SetData(kExternalKey, std::move(w.out())))
        return e;
    return SetType(kExternal);
}

// Fills out with pairs of a value and the text shown for it. The record rid of occurrence
// contextAlias matters only for lists limited to related records. A source that is not set up, or
// another file that can't be reached, gives an empty list without an error.
DBError DBValueList::ReadItems(DBFileUser& user, uint64_t contextAlias, uint64_t rid, std::vector<Item>& out) const
{
    out.clear();
    if (GetType() == kExternal) {
        const DBFileUserPtr other = ExternalFile(*this, user);
        // A cycle stored by an older build ends here.
        if (!other || tExternalDepth >= kMaxExternalDepth)
            return {};
        ++tExternalDepth;
        // The other file gets no context record, so a list there that is limited to related
        // records comes out empty.
        const DBError e = DBValueList(other->GetSchema(), GetExternalValueListKey()).ReadItems(*other, 0, 0, out);
        --tExternalDepth;
        return e;
    }
    if (GetType() != kFieldValues) {
        std::vector<unistring> values;
        if (DBError e = m_schema.GetValueListValues(GetListKey(), values))
            return e;
        for (unistring& v : values)
            out.push_back({ v, v });
        return {};
    }
    const FieldSource source = GetFieldSource();
    const DBFieldSpec& first = source.primary;
    if (!first.field || !m_schema.GetAliasTable(first.alias))
        return {};
    DBTableProxy proxy(user, first.alias);
    // The records the values come from; all of them unless only related ones.
    std::optional<std::vector<uint64_t>> records;
    if (source.options & kOnlyRelated) {
        std::vector<uint64_t> start;
        if (rid && contextAlias)
            start = contextAlias == source.startAlias
                ? std::vector<uint64_t> { rid }
                : FollowPath(user, contextAlias, { rid }, m_schema.RelationshipPath(contextAlias, source.startAlias));
        // Only the first record reached in the starting occurrence is followed further.
        if (start.size() > 1)
            start.erase(start.begin() + 1, start.end());
        records = start.empty() || source.startAlias == first.alias
            ? start
            : FollowPath(user, source.startAlias, start, m_schema.RelationshipPath(source.startAlias, first.alias));
    }
    // With one field the index supplies distinct values already in order, and the related records
    // serve only to filter them by text.
    if (!source.secondary.field) {
        std::vector<unistring> values;
        if (DBError e = proxy.GetIndexValues(first.field, 1, values))
            return e;
        std::set<unistring> related;
        if (records)
            for (uint64_t r : *records) {
                DBData value;
                if (!proxy.GetField(r, first.field, 1, value))
                    related.insert(value.GetAsText());
            }
        for (unistring& v : values)
            if (!records || related.count(v))
                out.push_back({ v, v });
        return {};
    }
    if (!records) {
        DBRowSetPtr all;
        if (DBError e = DBRowSet::All(proxy, all))
            return e;
        records.emplace();
        DBRowKey key;
        for (int64_t i = 0; all->GetRowAt(i, key); ++i)
            records->push_back(key.Value());
    }
    // Distinct pairs of the two fields' values, in the order of the field
    // they are sorted by, then of the other.
    const std::map<unistring, size_t> firstRanks = IndexRanks(user, first), secondRanks = IndexRanks(user, source.secondary);
    const auto rank = [](const std::map<unistring, size_t>& ranks, const unistring& v) {
        auto it = ranks.find(v);
        // A value not in the index sorts last: with three indexed values, ranked 0 to 2, it gets
        // 3.
        return it == ranks.end() ? ranks.size() : it->second;
    };
    std::set<std::pair<unistring, unistring>> seen;
    std::vector<std::pair<unistring, unistring>> pairs;
    for (uint64_t r : *records) {
        DBData value;
        if (proxy.GetField(r, first.field, 1, value) || value.IsEmpty())
            continue;
        std::pair<unistring, unistring> pair { value.GetAsText(), ValueFor(user, first.alias, r, source.secondary) };
        // insert copies the pair, so it may be moved afterwards; the order of these two steps
        // matters.
        if (seen.insert(pair).second)
            pairs.push_back(std::move(pair));
    }
    const bool bySecond = source.options & (kSortBySecond | kOnlySecond);
    // With ranks A=0, B=1 and x=0, y=1, the pairs (A, y) and (B, x) stay in that order by the
    // first field and swap by the second. Pairs of equal rank keep the order of their records.
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
        const auto ka = std::make_pair(rank(firstRanks, a.first), rank(secondRanks, a.second));
        const auto kb = std::make_pair(rank(firstRanks, b.first), rank(secondRanks, b.second));
        return bySecond ? std::tie(ka.second, ka.first) < std::tie(kb.second, kb.first) : ka < kb;
    });
    // The value is always the first field's. For 12 and Blue the text is "12 Blue", or "Blue" with
    // kOnlySecond; if the second is empty, "12" or empty text.
    for (auto& [v1, v2] : pairs)
        out.push_back({ v1, (source.options & kOnlySecond) ? v2 : v2.empty() ? v1 : v1 + u" " + v2 });
    return {};
}

// Follows the chain of external lists, knowing each by its file's identity and its key, since keys
// alone may repeat between files. Meeting a pair again is a cycle. A chain that ends at a missing
// list, an unreachable file or a list of another type is none.
DBError DBValueList::CycleCheck(DBFileUser& user) const
{
    if (GetType() != kExternal)
        return CycleCheck();
    const std::string start = m_schema.GetFile().GetIdentity();
    std::vector<std::pair<std::string, uint64_t>> seen { { start, GetListKey() } };
    DBFileUserPtr at = ExternalFile(*this, user);
    uint64_t key = GetExternalValueListKey();
    while (at && seen.size() <= size_t(kMaxExternalDepth)) {
        const std::pair<std::string, uint64_t> here { at->GetFile().GetIdentity(), key };
        if (std::find(seen.begin(), seen.end(), here) != seen.end())
            return DBError(DBErr::kValueListCycle);
        seen.push_back(here);
        const DBValueList next(at->GetSchema(), key);
        if (!next.Exists() || next.GetType() != kExternal)
            return {};
        key = next.GetExternalValueListKey();
        at = ExternalFile(next, *at);
    }
    // Reached with a file still open only after 16 lists beyond the start. ReadItems stops at the
    // same depth, so so long a chain is reported as a cycle.
    return at ? DBError(DBErr::kValueListCycle) : DBError();
}

// For field values, a cycle means that one of the source fields is itself validated by this list.
// The list's key alone is not enough: the validation option must be switched on too. Fields that
// can't be resolved are passed over.
DBError DBValueList::CycleCheck() const
{
    if (GetType() != kFieldValues)
        return {};
    const FieldSource source = GetFieldSource();
    for (const DBFieldSpec* spec : { &source.primary, &source.secondary }) {
        if (!spec->field)
            continue;
        DBFieldDefinition def;
        const uint64_t table = m_schema.GetAliasTable(spec->alias);
        if (!table || m_schema.GetFieldDefinition(table, spec->field, def))
            continue;
        if (def.validValueList == GetListKey() && (def.validationOptions & DBField::kValidValueList))
            return DBError(DBErr::kValueListCycle);
    }
    return {};
}

bool DBValueList::HasCustomListData() const
{
    unistring text;
    return !GetCustomListData(text) && !text.empty();
}

DBError DBValueList::GetCustomListData(unistring& out) const
{
    out.clear();
    if (!Exists())
        return DBError(DBErr::kMemberMissing);
    return m_schema.GetValueListText(GetListKey(), out);
}

DBError DBValueList::SetCustomListData(const unistring& text)
{
    if (!IsOpen())
        return DBError(DBErr::kAccessDenied);
    // Only the first change of an edit saves the old text. Going from A to B to C and then
    // aborting restores A. A list with no text yet saves an empty one.
    if (!m_saved) {
        unistring saved;
        if (DBError e = m_schema.GetValueListText(GetListKey(), saved); e && e.Code() != DBErr::kMemberMissing)
            return e;
        m_saved = std::move(saved);
    }
    return m_schema.SetValueListText(GetListKey(), text);
}

DBError DBValueList::OpenCustomListEdit()
{
    if (!Exists())
        return DBError(DBErr::kUnsupported);
    // The catalog must already be open before one of its lists can be edited.
    if (!GetCatalog().IsOpen())
        return DBError(DBErr::kAccessDenied);
    return Open();
}

DBError DBValueList::Commit()
{
    if (!IsOpen())
        return {};
    if (!Exists())
        return DBError(DBErr::kUnsupported);
    if (DBError e = DBCatalogMember::Commit())
        return e;
    // Dropped only once the commit has succeeded; after a failed one Abort can still restore the
    // text.
    m_saved.reset();
    return {};
}

void DBValueList::Abort()
{
    if (m_saved && Exists())
        m_schema.SetValueListText(GetListKey(), *m_saved);
    m_saved.reset();
    DBCatalogMember::Abort();
}

}
