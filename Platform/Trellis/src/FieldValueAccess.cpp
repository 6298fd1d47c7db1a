/*
 * Tells whether the user's access to a field is too low for its value to be shown.
 */
#include "Trellis/FieldValueAccess.h"

#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

bool IsFieldValueHidden(const TNWindowModel& window, uint64_t field, uint64_t portalAlias)
{
    TNFileUser& user = window.GetFileUser();
    // No field, or a user with global access, means nothing to hide.
    if (!field || user.HasGlobalAccess())
        return false;
    const auto* rows = dynamic_cast<const TNEngineRowSet*>(window.GetRowSet().get());
    if (!portalAlias && !rows)
        return false;
    // A portal's field is looked up in the portal's table, others in the table of the window's row
    // set, which the check above guarantees here.
    const uint64_t table = portalAlias ? user.GetSchema().GetAliasTable(portalAlias) : rows->GetProxy().GetTable();
    return DBField(user, table, HBAbstractKey::Serial(field)).GetAccessLevel() < 2;
}

}
