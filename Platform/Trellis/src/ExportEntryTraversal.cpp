/*
 * Produces the rows of an export, with one value per entry in the order the entries were given.
 * Entries come in three kinds: stored fields read by the inner walk, fields of another table
 * occurrence evaluated as formulas, and summaries worked out beforehand. Prepare must succeed
 * before the first Next, because it parses the formulas and fills the summaries that Next looks up
 * by row position.
 */
#include "Trellis/ExportEntryTraversal.h"

#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ApplyFormat.h"

namespace Vireo {

namespace {

// Returns null for a field the table does not have, which IsSummary then treats as not a summary.
const DBFieldDefinition* Definition(const DBRowSet& rows, uint64_t field)
{
    const auto& defs = const_cast<DBRowSet&>(rows).GetProxy().Fields();
    auto def = defs.find(field);
    return def == defs.end() ? nullptr : &def->second;
}

bool IsSummary(const DBRowSet& rows, uint64_t field)
{
    const DBFieldDefinition* def = Definition(rows, field);
    return def && def->kind == DBFieldDefinition::kSummary;
}

bool IsRelated(const DBRowSet& rows, const TNExportOptions::Entry& entry)
{
    return entry.IsOfAnotherOccurrence(const_cast<DBRowSet&>(rows).GetProxy().GetAlias());
}

// A field listed twice is read twice, so each stored entry has a value of its own that Next can
// move away.
std::vector<uint64_t> StoredFields(const DBRowSet& rows, const std::vector<TNExportOptions::Entry>& entries)
{
    std::vector<uint64_t> fields;
    for (const TNExportOptions::Entry& entry : entries)
        if (!IsRelated(rows, entry) && !IsSummary(rows, entry.field.field))
            fields.push_back(entry.field.field);
    return fields;
}

}

ExportEntryTraversal::ExportEntryTraversal(DBRowSet& rows, const std::vector<TNExportOptions::Entry>& entries,
    std::vector<const BaseExtendedAttrs*> formats)
    : m_rows(rows), m_entries(entries), m_formats(std::move(formats)), m_walk(rows, StoredFields(rows, entries)),
      m_summaries(entries.size())
{
    // Entries without a format get null, so Next can index the formats by entry.
    m_formats.resize(entries.size(), nullptr);
    m_related.resize(entries.size());
    int next = 0;
    // Stored entries get their index in the walk's values, the others a negative mark. Stored,
    // summary, related, stored becomes 0, kSummary, kRelated, 1. The tests must match those of
    // StoredFields, or the indexes point at wrong values.
    for (const TNExportOptions::Entry& entry : entries)
        m_plain.push_back(IsRelated(rows, entry) ? kRelated : IsSummary(rows, entry.field.field) ? kSummary : next++);
}

ExportEntryTraversal::~ExportEntryTraversal() = default;

Error ExportEntryTraversal::Prepare()
{
    DBTableProxy& proxy = m_rows.GetProxy();
    DBSchema& schema = proxy.GetFileUser().GetSchema();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_plain[i] >= 0)
            continue;
        if (m_plain[i] == kRelated) {
            const DBFieldSpec spec { m_entries[i].field.alias, m_entries[i].field.field, 1 };
            unistring alias, field;
            // Either lookup failing means that the occurrence or the field is gone, and the export
            // stops before any row is written.
            if (schema.GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(spec.alias), alias)
                || schema.GetFieldCatalog(schema.GetAliasTable(spec.alias)).GetMemberName(HBAbstractKey::Serial(spec.field), field))
                return DBError(DBErr::kFieldMissing);
            // Quoted as a formula needs it: names with blanks or of functions.
            auto formula = std::make_unique<DBCalcFormula>();
            if (DBError e = formula->Parse(spec.GetName(schema), proxy.GetAlias(), schema))
                return e;
            m_related[i] = std::move(formula);
            // One cache serves all related entries and all records.
            if (!m_cache)
                m_cache = std::make_unique<DBCalcFormula::Cache>();
            continue;
        }
        if (m_entries[i].summaryBy.field) {
            if (Error e = SummarizeGroups(i))
                return e;
            continue;
        }
        DBData whole;
        if (DBError e = m_rows.GetSummary(m_entries[i].field.field, whole))
            return e;
        // A summary of the whole set is filed under row 0, so it appears on the first row and is
        // empty on the others.
        m_summaries[i][0] = whole;
    }
    return {};
}

// The groups are the runs of records with one value of the summary-by
// field in the set's order (sorted by that field, each value is one run).
Error ExportEntryTraversal::SummarizeGroups(size_t entry)
{
    const DBFieldDefinition* summary = Definition(m_rows, m_entries[entry].field.field);
    const DBFieldDefinition* source = summary ? Definition(m_rows, summary->summaryField) : nullptr;
    if (!source)
        return DBError(DBErr::kFieldMissing);
    const DBSummaryDef def = DBSummaryDef::FromWord(summary->summaryOp);
    DBTableProxy& proxy = m_rows.GetProxy();
    // Runs over all records beside the groups, because each group's result is given the total as
    // well.
    DBSummaryAccumulator whole(DBSummaryDef {}, source->dataType);
    std::vector<std::pair<int64_t, DBSummaryAccumulator>> groups;
    DBData previous;
    for (int64_t i = 0, n = m_rows.GetRowCount(); i < n; ++i) {
        DBRowKey rid;
        if (!m_rows.GetRowAt(i, rid))
            break;
        DBData by, value;
        if (DBError e = proxy.GetField(rid.Value(), m_entries[entry].summaryBy.field, 1, by))
            return e;
        if (DBError e = proxy.GetField(rid.Value(), summary->summaryField, 1, value))
            return e;
        // A new group starts where the value changes. With values A, A, B, A the groups start at
        // rows 0, 2 and 3, so an unsorted set gives A two groups.
        if (groups.empty() || !(by == previous))
            groups.emplace_back(i, DBSummaryAccumulator(def, source->dataType));
        previous = by;
        groups.back().second.Add(value);
        whole.Add(value);
    }
    // The total is complete only after the last record, so the group results have to wait until
    // here.
    const DBData total = whole.Result();
    for (const auto& [first, values] : groups)
        m_summaries[entry][first] = values.Result(&total);
    return {};
}

bool ExportEntryTraversal::Next(std::vector<DBData>& values, Error& error)
{
    values.clear();
    // Taken before the walk moves on, since the summaries are filed by the position of the row
    // being read.
    const int64_t index = m_walk.GetPosition();
    if (!m_walk.Next(m_read, error))
        return false;
    values.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_plain[i] == kRelated) {
            DBData related;
            // Evaluated for the record just read. An error ends the row with the values so far
            // still in the list.
            if (DBError e = m_related[i]->Evaluate(m_rows.GetProxy().GetFileUser(), m_walk.GetRecordID(), related,
                    nullptr, *m_cache)) {
                error = e;
                return false;
            }
            values.push_back(std::move(related));
            continue;
        }
        if (m_plain[i] < 0) {
            auto found = m_summaries[i].find(index);
            // Group summaries are filed under the group's first row; its other rows get an empty
            // value.
            values.push_back(found == m_summaries[i].end() ? DBData() : found->second);
            continue;
        }
        // Moving the value out is fine because the walk clears and refills m_read for the next
        // record.
        DBData& value = m_read[size_t(m_plain[i])];
        unistring text;
        // An empty value, or one that the format cannot be applied to, is exported as it was read.
        if (m_formats[i] && !value.IsEmpty() && ApplyFormat::ApplyDataFormat({}, value, *m_formats[i], true, text))
            value = DBData::Text(std::move(text));
        values.push_back(std::move(value));
    }
    return true;
}

}
