/*
 * Works out a user's access to records through the window's layout: 3 at once for global access,
 * otherwise the second value that the privileges hold for that layout key.
 */
#include "Trellis/LayoutRecordAccess.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

int32_t LayoutRecordAccess(const TNWindowModel& window)
{
    const TNFileUser& user = window.GetFileUser();
    if (user.HasGlobalAccess())
        return 3;
    DBCatalog sets(user.GetFile(), DBCatalogKeys::kPrivileges);
    DBPrivileges privileges(sets, user.GetPrivilegesKey());
    DBAccessLevel layout = 0, records = 0;
    privileges.GetMemberPrivileges(DBPrivileges::kLayouts, window.GetLayoutKey(), layout, records);
    return records;
}

}
