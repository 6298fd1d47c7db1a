#include "app/CDocPrefSheet.h"

#include "app/CDocPrefModel.h"

#include "framework/XResString.h"

MAC_IMPLEMENT_DYNAMIC(CDocPrefSheet, XPropertySheet)

CDocPrefSheet::CDocPrefSheet(const Vireo::unistring& title, CDocPrefModel* model, uint32_t pages, unsigned startPage)
    : XPropertySheet(title, model, nullptr, startPage, kTemplate)
{
    if (pages & kPageSpelling)
        AddPage(&m_spelling);
}

Vireo::unistring DocPrefTitle(const Vireo::unistring& baseName)
{
    return XGetResString(329, 1013) + XGetResString(129, 1018) + baseName + XGetResString(129, 1019);
}
