/*
 * Keeps the choices made for a new report so that they can be read back: a script, header and
 * footer entries by location, a logo for each of the two, and a value per field. Writes to a
 * location out of range or to another part type are ignored without notice.
 */
#include "layoutmode/CNewReportModel.h"

namespace {

constexpr int kHeaderPart = 1, kFooterPart = 7;

bool InRange(int location) { return location >= 0 && location < CNewReportModel::kLocationCount; }

}

void CNewReportModel::SetScript(bool create, Vireo::unistring name, bool trigger)
{
    m_createScript = create;
    m_scriptName = std::move(name);
    m_scriptTrigger = trigger;
}

uint8_t CNewReportModel::GetHFSelection(int location) const
{
    return InRange(location) ? m_selections[size_t(location)] : 0;
}

void CNewReportModel::GetHFContents(int location, Vireo::unistring& out) const
{
    out = InRange(location) ? m_contents[size_t(location)] : Vireo::unistring();
}

void CNewReportModel::SetHF(int location, uint8_t selection, Vireo::unistring text)
{
    if (!InRange(location))
        return;
    m_selections[size_t(location)] = selection;
    m_contents[size_t(location)] = std::move(text);
}

// For any other part type path and byReference keep the caller's values, so they need to be set
// before the call.
void CNewReportModel::GetImageContents(int partType, Vireo::UniversalPath& path, bool& byReference) const
{
    const Logo* logo = partType == kHeaderPart ? &m_headerLogo : partType == kFooterPart ? &m_footerLogo : nullptr;
    if (!logo)
        return;
    path = logo->path;
    byReference = logo->byReference;
}

void CNewReportModel::SetImageContents(int partType, Vireo::UniversalPath path, bool byReference)
{
    Logo* logo = partType == kHeaderPart ? &m_headerLogo : partType == kFooterPart ? &m_footerLogo : nullptr;
    if (logo)
        *logo = { std::move(path), byReference };
}

// A field that was not recorded gives 0, the same as one recorded with 0. The lookup adds no
// entry.
int8_t CNewReportModel::GetCategoryFieldInBody(uint64_t field) const
{
    const auto found = m_categoryInBody.find(field);
    return found == m_categoryInBody.end() ? 0 : found->second;
}
