/*
 * Configures a catalog popup ordered by creation, with its define string taken from resources.
 */
#include "dialogs/TNTablePopup.h"

MAC_IMPLEMENT_DYNCREATE(TNTablePopup, TNCatalogPopup)

namespace {

constexpr int16_t kStrings = 329, kManageDatabase = 1570;

}

TNTablePopup::TNTablePopup() : TNCatalogPopup(Vireo::DBCatalog::kByCreation)
{
    SetDefineStringInfo(kStrings, kManageDatabase);
}
