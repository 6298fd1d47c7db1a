/*
 * Settles where the XML and its style sheet come from, a file or a web request, and then lets the
 * base translator open them. The choices live in m_profile, which the dialogs edit and Open and
 * GetDataSourceName read. Open passes web addresses and the style sheet on through setters first,
 * since the base Open takes only a file path.
 */
#include "importexport/TNImportXMLUI.h"

#include "importexport/CSpecifyXMLDialogDefinition.h"
#include "importexport/CSpecifyXMLDialogExecution.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNRecordsXML.h"
#include "Stratum/DBError.h"

Vireo::Error TNImportXMLUI::Open(const std::filesystem::path& path)
{
    // An empty path keeps the file already named in the profile.
    if (!path.empty())
        m_profile.xmlFile = path;
    if (!IsExecutionMode()) {
        Vireo::Error error;
        if (!SpecifyExecutionTimeXML(&m_profile, error))
            return error;
    }
    using Profile = Vireo::TNXMLImportProfile;
    const bool web = m_profile.xmlIndex == Profile::kHttpRequest;
    // Only what was checked as an http or https address is fetched.
    const std::string address = web ? Vireo::TNTypedWebAddress(m_profile.xmlHttp.ToUTF8()) : std::string();
    // The address is empty for a file source as well, so only together with the web flag does it
    // mean a refused address.
    if (web && address.empty())
        return Fail(kBadXML, "XML", 0, "the source is not an http or https address");
    // Also called with an empty address for a file source, so that no address from an earlier Open
    // stays in force.
    SetWebSource(address);
    const bool webSheet = m_profile.xslIndex == Profile::kHttpRequest;
    const std::string sheet = webSheet ? Vireo::TNTypedWebAddress(m_profile.xslHttp.ToUTF8()) : std::string();
    if (webSheet && sheet.empty())
        return Fail(kBadXML, "XSL", 0, "the style sheet is not an http or https address");
    SetWebStyleSheet(sheet);
    // Anything but a file choice passes an empty path, which keeps a file name left in the profile
    // from being used beside a web sheet.
    SetStyleSheet(m_profile.xslIndex == Profile::kFile ? m_profile.xslFile : std::filesystem::path());
    return TNImportXMLTranslator::Open(web ? std::filesystem::path() : m_profile.xmlFile);
}

Vireo::unistring TNImportXMLUI::GetDataSourceName() const
{
    Vireo::unistring table = TNImportXMLTranslator::GetDataSourceName();
    if (!table.empty())
        return table;
    if (m_profile.xmlIndex == Vireo::TNXMLImportProfile::kHttpRequest) {
        // Cuts query and fragment before the stem is taken: "orders.xml?v=1.2" gives "orders",
        // where the uncut text would give "orders.xml?v=1". Without either mark the whole address
        // is kept.
        const std::string address = GetWebSource().substr(0, GetWebSource().find_first_of("?#"));
        return Vireo::unistring::FromUTF8(std::filesystem::path(address).stem().string());
    }
    return Vireo::unistring::FromUTF8(m_profile.xmlFile.stem().string());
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
        return error ? error : Vireo::Error(Vireo::DBErr::kCancelled);
    return {};
}
