/*
 * Stores custom functions as catalog members and reads them back. Create writes the parameter list
 * and the formula as two data entries under the member's key, with availability as a member flag.
 * The getters decode exactly that byte layout, so a change to the writing side needs the same
 * change on the reading side, and stored functions would still have the old layout.
 */
#include "Stratum/DBFunction.h"

#include "Bytes.h"
#include "Stratum/DBFile.h"

namespace Vireo {

namespace {
const HBAbstractKey kParams = HBAbstractKey::Byte(1);
const HBAbstractKey kFormula = HBAbstractKey::Byte(2);
constexpr uint32_t kAvailable = 1;
}

DBError DBFunction::Create(DBFile& file, const unistring& name, const std::vector<unistring>& parameters,
    const unistring& formula, HBAbstractKey& out, bool availableToUser)
{
    DBCatalog cat(file, DBCatalogKeys::kCustomFunctions);
    if (cat.FindByName(name) != KUnknown)
        return DBError(DBErr::kNotUnique);
    // Member, parameters and formula belong together; if one of the three writes fails, the
    // savepoint is ended as failed.
    if (DBError e = file.BeginSavepoint())
        return e;
    DBError e = cat.CreateMember(name, out, availableToUser ? kAvailable : 0);
    bytes::Writer w;
    w.u16(uint16_t(parameters.size()));
    for (const auto& p : parameters)
        w.str(p);
    if (!e)
        e = cat.SetMemberData(out, kParams, w.out());
    bytes::Writer f;
    f.str(formula);
    if (!e)
        e = cat.SetMemberData(out, kFormula, f.out());
    // The savepoint is ended in both cases, but its own error counts only when the writes
    // succeeded, so the first failure is the one returned.
    if (DBError end = file.EndSavepoint(!e); !e)
        e = end;
    return e;
}

HBAbstractKey DBFunction::Find(const DBFile& file, const unistring& name)
{
    return DBCatalog(const_cast<DBFile&>(file), DBCatalogKeys::kCustomFunctions).FindByName(name);
}

DBError DBFunction::GetParameters(std::vector<unistring>& out) const
{
    std::vector<uint8_t> b;
    if (DBError e = DBCatalog(*m_file, DBCatalogKeys::kCustomFunctions).GetMemberData(m_key, kParams, b))
        return e;
    bytes::Reader r(b);
    out.clear();
    // The count comes first, then that many strings. A count larger than the data stops at the
    // first failed read and is reported as damaged.
    for (uint16_t n = r.u16(); n && r.ok(); --n)
        out.push_back(r.str());
    return r.ok() ? DBError() : DBError(DBErr::kDamaged);
}

DBError DBFunction::GetFormula(unistring& out) const
{
    std::vector<uint8_t> b;
    if (DBError e = DBCatalog(*m_file, DBCatalogKeys::kCustomFunctions).GetMemberData(m_key, kFormula, b))
        return e;
    bytes::Reader r(b);
    out = r.str();
    return r.ok() ? DBError() : DBError(DBErr::kDamaged);
}

unistring DBFunction::GetPrototype() const
{
    unistring name;
    DBCatalog(*m_file, DBCatalogKeys::kCustomFunctions).GetMemberName(m_key, name);
    std::vector<unistring> params;
    GetParameters(params);
    if (params.empty())
        return name;
    // Area with the parameters w and h gives "Area ( w ; h )"; a function without parameters gives
    // its bare name.
    unistring out = name + u" ( ";
    for (size_t i = 0; i < params.size(); ++i)
        out = out + (i ? u" ; " : u"") + params[i].str();
    return out + u" )";
}

bool DBFunction::GetIsAvailableToUser() const
{
    return DBCatalog(*m_file, DBCatalogKeys::kCustomFunctions).GetMemberFlags(m_key) & kAvailable;
}

}
