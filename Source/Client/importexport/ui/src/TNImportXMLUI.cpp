#include "importexport/TNImportXMLUI.h"

#include "importexport/CSpecifyXMLDialogExecution.h"

Vireo::Error TNImportXMLUI::Open(const std::filesystem::path& path)
{
    if (!path.empty())
        m_profile.xmlFile = path;
    if (!IsExecutionMode()) {
        TNError error;
        if (CSpecifyXMLDialogExecution(m_profile).CallDoModal(error) != 1)
            return error;
    }
    SetStyleSheet(m_profile.xslIndex == Vireo::TNXMLImportProfile::kFile ? m_profile.xslFile : std::filesystem::path());
    return TNImportXMLTranslator::Open(m_profile.xmlFile);
}

Vireo::unistring TNImportXMLUI::GetDataSourceName() const
{
    Vireo::unistring table = TNImportXMLTranslator::GetDataSourceName();
    return table.empty() ? Vireo::unistring::FromUTF8(m_profile.xmlFile.stem().string()) : table;
}
