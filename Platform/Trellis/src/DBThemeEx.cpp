/*
 * Copies a theme into a catalog in two steps. Create adds a member under a free name with the
 * source's built-in base, and Read opens that member again to set the base and the custom mark.
 * Both work on a TNThemeMember that must be committed, or aborted after an error. The m_renamed
 * flag links the steps, so one object has to run both, Create first.
 */
#include "Trellis/DBThemeEx.h"

#include "Trellis/TNTheme.h"
#include "Trellis/TNThemeCatalog.h"

namespace Vireo {

namespace {

constexpr int16_t kWrongKind = 1630;

bool Readable(const ItemEx& source, TNThemeData& out)
{
    const auto* theme = dynamic_cast<const ThemeItemEx*>(&source);
    // Three things must hold: the source is a theme item, it delivers its data, and its base name
    // is among the built-in themes. Callers answer kWrongKind when one fails.
    return theme && theme->GetTheme(out) && TNTheme::FindBuiltIn(out.baseName);
}

}

DBThemeEx::DBThemeEx(TNThemeCatalog& catalog, const HBAbstractKey& key, ItemImportEventLogger* logger)
    : DBCatalogMemberEx(key, logger), m_catalog(&catalog)
{
}

DBCatalog& DBThemeEx::GetCatalog() const { return *m_catalog; }

Error DBThemeEx::Create(const ItemEx& source)
{
    TNThemeData data;
    if (!Readable(source, data))
        return Error(kWrongKind);
    const unistring unique = DBCatalogMemberExMakeUniqueName(data.name, { m_catalog });
    TNThemeMember theme(*m_catalog);
    // The first error skips the steps after it and ends in the single Abort below.
    Error e = theme.Create(unique);
    if (!e)
        e = theme.SetBaseName(data.baseName);
    if (!e)
        e = theme.Commit();
    if (e) {
        theme.Abort();
        LogError(e, data.name);
        return e;
    }
    SetKey(theme.GetKey());
    // Kept for Read, which marks a renamed theme as custom even when the source was not.
    m_renamed = unique != data.name;
    if (m_renamed)
        LogRenamed(data.name, unique);
    return {};
}

Error DBThemeEx::Read(const ItemEx& source)
{
    TNThemeData data;
    if (!Readable(source, data))
        return Error(kWrongKind);
    TNThemeMember theme(*m_catalog, GetKey());
    // A theme that had to take another name is a copy of its own.
    Error e = theme.Open();
    if (!e)
        e = theme.SetBaseName(data.baseName);
    if (!e)
        e = theme.SetCustom(data.custom || m_renamed);
    if (!e)
        e = theme.Commit();
    if (e)
        theme.Abort();
    return e;
}

Error DBThemeEx::Delete()
{
    if (!IsValid())
        return {};
    return m_catalog->DeleteMember(GetKey());
}

bool DBThemeEx::GetTheme(TNThemeData& out) const
{
    if (!IsValid())
        return false;
    // The member is not opened here, since its values are just read.
    const TNThemeMember theme(*m_catalog, GetKey());
    out.name = theme.GetName();
    out.baseName = theme.GetBaseName();
    out.custom = theme.IsCustom();
    return true;
}

}
