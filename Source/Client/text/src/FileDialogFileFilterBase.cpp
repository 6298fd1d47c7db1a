/*
 * Turns the accepted formats into type codes and extension strings for the platform's file panels.
 * GetPlatformFilterList fills both lists again on each call, so a change made by SetAllowedFormats
 * shows up the next time it runs.
 */
#include "text/FileDialogFileFilterBase.h"

FileDialogFileFilterBase::~FileDialogFileFilterBase() = default;

void FileDialogFileFilterBase::SetAllowedFormats(uint32_t formats, bool strict)
{
    m_formats = formats;
    m_strict = strict;
}

std::optional<std::vector<std::string>> FileDialogFileFilterBase::GetPlatformFilterList()
{
    GetPlatformFilter();
    return CreateAllowedTypeFromExtensions(m_extensions);
}

void FileDialogFileFilterBase::GetPlatformFilter()
{
    PopulateQuadCharTypesList();
    PopulateExtensionsList();
}

uint32_t FileDialogFileFilterBase::GetMacTypeFromList(size_t index) const
{
    // 0 stands for no such entry, which FileSpecifyDialog uses to detect an empty list.
    return index < m_types.size() ? m_types[index] : 0;
}

bool FileDialogFileFilterBase::GetEnforcedExtension(Vireo::unistring& out) const
{
    out = m_enforcedExtension;
    return !out.empty();
}

std::optional<std::vector<std::string>> FileDialogFileFilterBase::CreateAllowedTypeFromExtensions(
    const std::vector<Vireo::unistring>& extensions)
{
    // Reported as nullopt, so the panel call receives no list instead of an empty one.
    if (extensions.empty())
        return std::nullopt;
    std::vector<std::string> types;
    for (const Vireo::unistring& e : extensions)
        types.push_back(e.ToUTF8());
    return types;
}
