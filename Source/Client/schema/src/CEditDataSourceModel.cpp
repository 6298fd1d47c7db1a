#include "schema/CEditDataSourceModel.h"

#include "dialogs/NamingHelpers.h"
#include "framework/XResString.h"

#include "Stratum/DBFileReference.h"

namespace {

constexpr short kStrings = 329, kFirstPathType = 1393, kLastPathType = 1397;
constexpr char16_t kReturn = u'\r';

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

}

int CEditDataSourceModel::GetType() const
{
    if (m_reference.IsLocal() || m_reference.IsHosted())
        return kDatabaseFiles;
    if (m_reference.IsForeignReference())
        return m_reference.IsOdbcReference() ? kOdbc : kOther;
    return kOther;
}

int CEditDataSourceModel::GetDataSourceTypeDefaultToTN() const
{
    const int type = GetType();
    return type == kOther && m_reference.GetName().empty() ? int(kDatabaseFiles) : type;
}

bool CEditDataSourceModel::AbleOK(const Vireo::unistring& name, const Vireo::unistring* checkString)
{
    Vireo::unistring cleaned = name;
    CleanName(cleaned);
    if (cleaned.empty())
        return false;
    if (!checkString)
        return true;
    Vireo::unistring check = *checkString;
    CleanName(check);
    return !check.empty();
}

Vireo::unistring CEditDataSourceModel::NormalizePathList(const Vireo::unistring& text)
{
    std::u16string out;
    const std::u16string& s = text.str();
    for (size_t i = 0; i < s.size();) {
        if (!IsLineBreak(s[i])) {
            out.push_back(s[i++]);
            continue;
        }
        while (i < s.size() && IsLineBreak(s[i]))
            ++i;
        out.push_back(kReturn);
    }
    return Vireo::unistring(std::move(out));
}

bool CEditDataSourceModel::IsGoodPathType(const Vireo::unistring& type)
{
    for (short id = kFirstPathType; id <= kLastPathType; ++id)
        if (type == XGetResString(kStrings, id))
            return true;
    return false;
}

int CEditDataSourceModel::FindBadPathLine(const Vireo::unistring& text) const
{
    const std::u16string s = text.str().substr(0, kMaxPathListLength);
    if (s == m_reference.GetUniversalPathListAsString(Vireo::unistring(u"\r")).str())
        return -1;
    int line = 0;
    for (size_t start = 0; start <= s.size(); ++line) {
        size_t end = s.find(kReturn, start);
        if (end == std::u16string::npos)
            end = s.size();
        std::u16string entry = s.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        // The type word is accepted in any case.
        const size_t colon = entry.find(u':');
        if (colon != std::u16string::npos)
            entry = Vireo::unistring(entry.substr(0, colon)).Lowercase().str() + entry.substr(colon);
        Vireo::UniversalPath path;
        if (!path.SetUserEntryFormat(Vireo::unistring(entry)) || path.GetPath().empty()
            || !IsGoodPathType(path.GetPrefix()))
            return line;
    }
    return -1;
}

Vireo::unistring CEditDataSourceModel::MakeUniqueName(const Vireo::unistring& proposed) const
{
    Vireo::unistring name = proposed;
    CleanName(name);
    if (name.size() > size_t(kMaxNameLength))
        name = Vireo::unistring(name.str().substr(0, size_t(kMaxNameLength)));
    const Vireo::DBCatalog& catalog = m_reference.GetCatalog();
    const Vireo::HBAbstractKey other = catalog.FindByName(name);
    if (other == Vireo::KUnknown || other == m_reference.GetKey())
        return name;
    return MakeDupName(name, int16_t(kMaxNameLength), &catalog, m_reference.GetKey());
}
