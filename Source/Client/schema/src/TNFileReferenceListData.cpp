/*
 * Supplies the type and details texts for a list of file references, building a temporary
 * DBFileReference from the key for each request.
 */
#include "schema/TNFileReferenceListData.h"

#include "framework/XResString.h"

#include "Stratum/DBFileReference.h"

namespace {

constexpr short kStrings = 329;
constexpr short kDatabaseFilesType = 1582, kOdbcType = 1583, kOtherType = 2953;
constexpr short kDsnLabel = 1584, kPathsLabel = 1586;

}

TNFileReferenceListData::TNFileReferenceListData(Vireo::DBFileRefCatalog& references, CMacListCtrl* control)
    : TNCatalogListData(&references, control), m_references(references)
{
    SetCatalog(&references);
}

Vireo::unistring TNFileReferenceListData::GetPropertyText(const Vireo::HBAbstractKey& member, int column) const
{
    if (column != kTypeColumn)
        return {};
    const Vireo::DBFileReference reference(m_references, member);
    // Foreign references divide into ODBC and other; anything not foreign counts as database
    // files.
    if (!reference.IsForeignReference())
        return XGetResString(kStrings, kDatabaseFilesType);
    return XGetResString(kStrings, reference.IsOdbcReference() ? kOdbcType : kOtherType);
}

Vireo::unistring TNFileReferenceListData::GetOptionsText(const Vireo::HBAbstractKey& member) const
{
    const Vireo::DBFileReference reference(m_references, member);
    if (reference.IsOdbcReference())
        return Vireo::unistring(XGetResString(kStrings, kDsnLabel).str() + reference.GetDsn().str());
    // References other than ODBC, foreign ones included, show their paths. Two paths a and b give
    // the label followed by "a; b".
    return Vireo::unistring(XGetResString(kStrings, kPathsLabel).str()
        + reference.GetUniversalPathListAsString(Vireo::unistring(u"; ")).str());
}
