#pragma once

#include "Plinth/Error.h"
#include "Plinth/UniversalPath.h"
#include "Trellis/TNImportXMLTranslator.h"
#include "Trellis/TNXMLImportProfile.h"

#include <vector>

namespace Vireo {
class DBFileUser;
}

// The XML import of the user interface: before the source is read, the
// XML data-source dialog asks for the file and the style sheet (unless
// the import runs in execution mode).
class TNImportXMLUI : public Vireo::TNImportXMLTranslator {
public:
    TNImportXMLUI() = default;
    explicit TNImportXMLUI(Vireo::TNXMLImportProfile profile) : m_profile(std::move(profile)) {}

    Vireo::TNXMLImportProfile& GetProfile() { return m_profile; }
    // 1 when the dialog is cancelled; the source's errors otherwise.
    Vireo::Error Open(const std::filesystem::path& path) override;
    Vireo::unistring GetDataSourceName() const override;

    // An import step's source: its XML paths and the profile in the
    // definition dialog; 1 when cancelled.
    Vireo::Error EditOptions(std::vector<Vireo::UniversalPath>& paths, Vireo::DBFileUser& file);
    bool SpecifyExecutionTimeXML(Vireo::TNXMLImportProfile* profile, Vireo::Error& error);
    bool SpecifyDesignTimeXML(Vireo::TNXMLImportProfile* profile, std::vector<Vireo::UniversalPath>& xmlPaths,
        Vireo::DBFileUser& file, const std::string& basePath, Vireo::Error& error);

private:
    Vireo::TNXMLImportProfile m_profile;
};
