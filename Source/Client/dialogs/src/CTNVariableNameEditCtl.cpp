#include "dialogs/CTNVariableNameEditCtl.h"

#include "dialogs/TNError.h"
#include "framework/XWndView.h"

#include "Stratum/DBCalcScan.h"
#include "Stratum/DBCatalogMember.h"

MAC_IMPLEMENT_DYNCREATE(CTNVariableNameEditCtl, CTNEditCtl)

namespace {

constexpr int16_t kInvalidVariableName = 1300;

}

bool CTNVariableNameEditCtl::Validate()
{
    XWndView* view = GetView();
    if (!view)
        return true;
    const int id = int(GetDlgCtrlID());
    Vireo::unistring text;
    view->GetCtlText(id, text);
    if (text.empty())
        return true;
    // Up to two leading dollar signs (of any width) belong to the display, not the name.
    Vireo::unistring display = text;
    Vireo::unistring name = text;
    for (size_t sign = 0; sign < 2; ++sign) {
        if (name.size() < 2 || DialogNumberText::FoldToASCII(name[0]) != u'$')
            break;
        name = name.substr(1);
        display[sign] = u'$';
    }
    // Files keep no locale of their own: names are read with the default one.
    const Vireo::DBCalcScan scan;
    const bool valid = !Vireo::DBCatalogMember::BasicValidateName(name) && scan.IsValidName(name, false)
        && !scan.ValidateName(name, false);
    if (valid && display[0] != u'$')
        display = Vireo::unistring(u"$") + display.str();
    if (!valid)
        TNError::HandleError(TNError(kInvalidVariableName));
    view->SetCtlText(id, display);
    return valid;
}
