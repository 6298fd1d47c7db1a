/*
 * Holds a working copy of the import link's settings while they are edited; the caller's link
 * changes only in Commit, so it must outlive the model.
 */
#include "importexport/AutoImportModel.h"

namespace {

Vireo::unistring Shortened(const Vireo::unistring& name)
{
    if (name.size() <= AutoImportModel::kMaxNameLength)
        return name;
    return Vireo::unistring(name.str().substr(0, AutoImportModel::kMaxNameLength));
}

}

AutoImportModel::AutoImportModel(Vireo::TNImportLinkToInfo& info) : m_info(&info), m_copy(info)
{
    // Names are cut here too, so Commit can shorten a long name the user never touched.
    m_copy.displayName = Shortened(info.displayName);
    m_copy.scriptName = Shortened(info.scriptName);
}

Vireo::unistring AutoImportModel::GetDisplayPath() const { return Vireo::unistring::FromUTF8(m_copy.source.string()); }

void AutoImportModel::SetLayoutName(const Vireo::unistring& name) { m_copy.displayName = Shortened(name); }

void AutoImportModel::SetScriptName(const Vireo::unistring& name) { m_copy.scriptName = Shortened(name); }

void AutoImportModel::Commit()
{
    // Other members of the copy, such as the source, are not written back.
    m_info->displayName = m_copy.displayName;
    m_info->scriptName = m_copy.scriptName;
    m_info->firstRowNames = m_copy.firstRowNames;
}
