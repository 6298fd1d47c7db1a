/*
 * Shows the source and three counts of a finished import.
 */
#include "importexport/CImportSummaryDlog.h"

#include "framework/XResString.h"

#include "Plinth/ParamText.h"

#include <string>

CImportSummaryDlog::CImportSummaryDlog(Vireo::unistring source, int64_t first, int64_t second, int64_t third)
    : XDialog(kTemplate, nullptr, nullptr), m_source(std::move(source)), m_counts { first, second, third }
{
}

bool CImportSummaryDlog::OnInitDialog()
{
    XDialog::OnInitDialog();
    if (m_source.empty()) {
        SetCtlText(102, XGetResString(329, 1577));
    } else {
        // The control's own text serves as the template: it is read, filled with the source name
        // between two resource strings, and put back. An empty source replaces the whole text
        // instead.
        Vireo::unistring line;
        GetCtlText(102, line);
        Vireo::Unicode::ParamText(line, XGetResString(129, 1018) + m_source + XGetResString(129, 1019), {}, {}, {});
        SetCtlText(102, line);
    }
    for (int i = 0; i < 3; ++i)
        SetCtlText(103 + i, Vireo::unistring::FromUTF8(std::to_string(m_counts[i])));
    return true;
}
