#pragma once

#include "framework/CMacPropertySheet.h"

class CAppPrefModel;

// The base of the application preferences pages.
class CAppPrefPage : public XPropertyPage {
    MAC_DECLARE_DYNAMIC(CAppPrefPage)
public:
    explicit CAppPrefPage(unsigned templateId) : XPropertyPage(templateId) {}
    bool IsWPF() const override { return false; }
    CAppPrefModel* GetPrefModel() const;
};
