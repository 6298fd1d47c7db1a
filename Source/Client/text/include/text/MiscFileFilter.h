#pragma once

#include "text/FileDialogFileFilterBase.h"

// The filter of the plain panels: formats are single bits from 1 to 2048
// read from the resources; bit 31 stands for any format unless strict, and
// bits 28 and 29 add the database file extension.
class MiscFileFilter : public FileDialogFileFilterBase {
public:
    static constexpr uint32_t kTextFormat = 4, kUserDictionaryFormat = 1024, kDatabaseFormats = 0x30000000;
    static constexpr uint32_t kDefaultFormats = 0x5FFFFFFF;

    MiscFileFilter();

    void SetEnforcedExtensionFormat(uint32_t format) override;
    uint32_t GetAllAllowedFormats() const override { return kDefaultFormats; }
    uint32_t GetNormallyAllowedFormats() const override { return kDefaultFormats; }
    bool isThisFileAllowed(const Vireo::unistring& name, const std::filesystem::path& path, const void* extra) const override;
    void PopulateQuadCharTypesList() override;
    void PopulateExtensionsList() override;
    bool OnlyOneFileTypeWanted() const override;
};
