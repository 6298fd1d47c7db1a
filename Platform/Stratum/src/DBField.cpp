#include "Stratum/DBField.h"

#include "Bytes.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"

namespace Vireo {

namespace {
const HBAbstractKey kDefinitionKey = HBAbstractKey::Byte(1);
}

std::vector<uint8_t> DBFieldDefinition::Encode() const
{
    bytes::Writer w;
    w.u8(2); // record version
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
    return std::move(w.out());
}

bool DBFieldDefinition::Decode(const std::vector<uint8_t>& b, DBFieldDefinition& out)
{
    bytes::Reader r(b);
    const uint8_t version = r.u8();
    if (version != 1 && version != 2)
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
    if (version >= 2) {
        for (auto& c : d.contexts)
            c = r.u64();
        d.validationOptions = r.u32();
    }
    int16_t type = int16_t(d.dataType);
    if (!r.ok() || d.kind < 1 || d.kind > 3 || type < 1 || type > 6 || d.repetitions < 1 || d.repetitions > 32000)
        return false;
    out = std::move(d);
    return true;
}

bool DBField::Exists() const
{
    return DBFieldCatalog(*m_file, m_table).MemberExists(m_key);
}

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

const DBFieldDefinition& DBField::Current() const
{
    if (m_pending)
        return *m_pending;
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

DBError DBField::Open(bool)
{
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
    DBSchema schema(*m_file);
    DBError e = schema.SetFieldDefinition(m_table, m_key.GetSerialKeyValue(), *m_pending);
    if (!e && !keepOpen)
        m_pending.reset();
    return e;
}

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
    if (!text.empty() || which == DBFieldDefinition::kFormula) {
        DBSchema schema(*m_file);
        if (DBError e = DBCalcFormula::IsValid(normalised, context, schema, locale, options))
            return e;
    }
    m_pending->calculations[size_t(which)] = normalised;
    m_pending->contexts[size_t(which)] = context;
    return {};
}

DBError DBField::SetDataType(DBDataType type)
{
    return Edit([&](DBFieldDefinition& d) { d.dataType = type; });
}

uint32_t DBField::GetOptions() const
{
    const DBFieldDefinition& d = Current();
    uint32_t out = 0;
    if (d.options & DBFieldDefinition::kEvaluateWhenEmpty)
        out |= kOptEvaluateWhenEmpty;
    if (d.options & DBFieldDefinition::kUnstored)
        out |= kOptUnstored;
    return out;
}

DBError DBField::SetOptions(uint32_t options)
{
    return Edit([&](DBFieldDefinition& d) {
        auto put = [&](uint32_t defBit, bool on) { d.options = on ? (d.options | defBit) : (d.options & ~defBit); };
        put(DBFieldDefinition::kEvaluateWhenEmpty, options & kOptEvaluateWhenEmpty);
        if (d.kind == DBFieldDefinition::kCalculation)
            put(DBFieldDefinition::kUnstored, options & kOptUnstored);
    });
}

DBError DBField::SetValidationOptions(uint32_t options)
{
    return Edit([&](DBFieldDefinition& d) { d.validationOptions = options; });
}

DBError DBField::SetMaxRepetitions(int16_t count)
{
    if (count < 1 || count > 32000)
        return DBError(DBErr::kValidation);
    return Edit([&](DBFieldDefinition& d) { d.repetitions = count; });
}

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
