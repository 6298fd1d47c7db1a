#include "Stratum/DBField.h"

#include "Bytes.h"
#include "Stratum/DBFile.h"

namespace Vireo {

namespace {
const HBAbstractKey kDefinitionKey = HBAbstractKey::Byte(1);
}

std::vector<uint8_t> DBFieldDefinition::Encode() const
{
    bytes::Writer w;
    w.u8(1); // record version
    w.u16(uint16_t(kind));
    w.u16(uint16_t(dataType));
    w.u16(uint16_t(repetitions));
    w.u32(options);
    for (const auto& c : calculations)
        w.str(c);
    w.u16(uint16_t(summaryOp));
    w.u64(summaryField);
    w.str(comment);
    return std::move(w.out());
}

bool DBFieldDefinition::Decode(const std::vector<uint8_t>& b, DBFieldDefinition& out)
{
    bytes::Reader r(b);
    if (r.u8() != 1)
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

}
