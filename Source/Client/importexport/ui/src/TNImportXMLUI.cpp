#include "importexport/TNImportXMLUI.h"

#include "importexport/CSpecifyXMLDialogDefinition.h"
#include "importexport/CSpecifyXMLDialogExecution.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"

Vireo::Error TNImportXMLUI::Open(const std::filesystem::path& path)
{
    if (!path.empty())
        m_profile.xmlFile = path;
    if (!IsExecutionMode()) {
        Vireo::Error error;
        if (!SpecifyExecutionTimeXML(&m_profile, error))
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

bool TNImportXMLUI::SpecifyExecutionTimeXML(Vireo::TNXMLImportProfile* profile, Vireo::Error& error)
{
    TNError dialogError;
    const long answer = CSpecifyXMLDialogExecution(*profile).CallDoModal(dialogError);
    error = dialogError;
    return answer == 1;
}

bool TNImportXMLUI::SpecifyDesignTimeXML(Vireo::TNXMLImportProfile* profile,
    std::vector<Vireo::UniversalPath>& xmlPaths, Vireo::DBFileUser& file, const std::string& basePath,
    Vireo::Error& error)
{
    TNError dialogError;
    const long answer = CSpecifyXMLDialogDefinition(*profile, xmlPaths, file, basePath).CallDoModal(dialogError);
    error = dialogError;
    return answer == 1;
}

Vireo::Error TNImportXMLUI::EditOptions(std::vector<Vireo::UniversalPath>& paths, Vireo::DBFileUser& file)
{
    Vireo::Error error;
    if (!SpecifyDesignTimeXML(&m_profile, paths, file, file.GetFile().GetPath().string(), error))
        return error ? error : Vireo::Error(1);
    return {};
}
