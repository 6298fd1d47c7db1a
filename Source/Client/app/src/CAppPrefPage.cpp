#include "app/CAppPrefPage.h"

#include "app/CAppPrefModel.h"

MAC_IMPLEMENT_DYNAMIC(CAppPrefPage, XPropertyPage)

CAppPrefModel* CAppPrefPage::GetPrefModel() const { return dynamic_cast<CAppPrefModel*>(GetModel()); }
