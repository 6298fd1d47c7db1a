#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Which files a plain open or save panel offers: a set of format bits,
// each naming a four-character type code and an extension.
class FileDialogFileFilterBase {
public:
    static constexpr uint32_t kAnyFormat = 0x80000000;

    virtual ~FileDialogFileFilterBase();
    virtual void SetAllowedFormats(uint32_t formats, bool strict);
    virtual void SetAllowInvisible(bool allow) { m_allowInvisible = allow; }
    virtual void SetEnforcedExtensionFormat(uint32_t) {}
    virtual uint32_t GetAllAllowedFormats() const = 0;
    virtual uint32_t GetNormallyAllowedFormats() const = 0;
    virtual uint32_t GetCurrentlyAllowedFormats() const { return m_formats; }
    // The extensions the panel allows; none when there is no restriction.
    virtual std::optional<std::vector<std::string>> GetPlatformFilterList();
    virtual void GetPlatformFilter();
    // The type code at index; 0 beyond the list.
    virtual uint32_t GetMacTypeFromList(size_t index) const;
    virtual bool isThisFileAllowed(const Vireo::unistring& name, const std::filesystem::path& path, const void* extra) const = 0;
    virtual std::vector<std::filesystem::path>& GetUserChoosenFilesList() { return m_chosen; }
    virtual bool GetEnforcedExtension(Vireo::unistring& out) const;
    virtual void PopulateQuadCharTypesList() = 0;
    virtual void PopulateExtensionsList() = 0;
    virtual bool OnlyOneFileTypeWanted() const = 0;

    static std::optional<std::vector<std::string>> CreateAllowedTypeFromExtensions(const std::vector<Vireo::unistring>& extensions);

    bool IsStrict() const { return m_strict; }
    const std::vector<Vireo::unistring>& GetExtensions() const { return m_extensions; }

protected:
    bool m_strict = false;
    bool m_allowInvisible = false;
    uint32_t m_formats = 0;
    Vireo::unistring m_enforcedExtension;
    std::vector<uint32_t> m_types;
    std::vector<Vireo::unistring> m_extensions;
    std::vector<std::filesystem::path> m_chosen;
};
