/*
 * Builds the display text of a field reference, checks that the reference still resolves in a
 * schema, and walks a catalogue's members by name.
 */
#include "Stratum/DBFieldSpec.h"

#include "Stratum/DBCalcScan.h"
#include "Stratum/DBNameIterator.h"
#include "Stratum/DBSchema.h"

#include <string>

namespace Vireo {

unistring DBFieldSpec::GetName(const DBSchema& schema, uint32_t options, uint64_t context) const
{
    DBCalcScan scan;
    unistring aliasName, fieldName;
    const_cast<DBSchema&>(schema).GetTableAliasCatalog().GetMemberName(HBAbstractKey::Serial(alias), aliasName);
    schema.GetFieldCatalog(schema.GetAliasTable(alias)).GetMemberName(HBAbstractKey::Serial(field), fieldName);
    const auto name = [&](const unistring& plain) { return (options & kPlainNames) ? plain : scan.QuoteName(plain); };
    unistring out;
    // The qualifier is dropped only if the option is set and the alias is the context itself.
    // Repetition 3 of a field gives "Alias::Field[3]", repetition 1 has no bracket.
    if (!((options & kUnqualifiedInContext) && alias == context))
        out = name(aliasName) + u"::";
    out += name(fieldName);
    if (repetition > 1)
        out += unistring(u"[") + unistring::FromASCII(std::to_string(repetition)).str() + u"]";
    return out;
}

bool DBFieldSpec::IsValid(const DBSchema& schema) const
{
    uint64_t table = schema.GetAliasTable(alias);
    DBFieldDefinition def;
    // The order matters: def is read only after the table proved nonzero and its definition was
    // fetched without an error.
    return table && !schema.GetFieldDefinition(table, field, def) && repetition >= 1 && repetition <= def.repetitions;
}

DBNameIterator::DBNameIterator(const DBCatalog& catalog)
    : m_catalog(&catalog), m_it(catalog.MakeIterator(DBCatalog::kByName))
{
}

bool DBNameIterator::Next(HBAbstractKey& key, unistring& name)
{
    if (!m_it->Next(key))
        return false;
    m_catalog->GetMemberName(key, name);
    return true;
}

}
