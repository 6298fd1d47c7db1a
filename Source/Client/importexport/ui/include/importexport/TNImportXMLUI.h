#pragma once

#include "Trellis/TNImportXMLTranslator.h"
#include "Trellis/TNXMLImportProfile.h"

// The XML import of the user interface: before the source is read, the
// XML data-source dialog asks for the file and the style sheet (unless
// the import runs in execution mode).
class TNImportXMLUI : public Vireo::TNImportXMLTranslator {
public:
    Vireo::TNXMLImportProfile& GetProfile() { return m_profile; }
    // 1 when the dialog is cancelled; the source's errors otherwise.
    Vireo::Error Open(const std::filesystem::path& path) override;
    Vireo::unistring GetDataSourceName() const override;

private:
    Vireo::TNXMLImportProfile m_profile;
};
