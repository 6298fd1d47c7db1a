#pragma once

#include "app/CSpellPrefPage.h"

#include "framework/CMacPropertySheet.h"

class CDocPrefModel;
class TNAppFileUser;

// The file preferences dialog: the pages of the page mask (0x02 spelling).
class CDocPrefSheet : public XPropertySheet {
    MAC_DECLARE_DYNAMIC(CDocPrefSheet)
public:
    static constexpr unsigned kTemplate = 1702;
    static constexpr uint32_t kPageSpelling = 0x02;

    CDocPrefSheet(const Vireo::unistring& title, CDocPrefModel* model, uint32_t pages, unsigned startPage);
    bool IsWPF() const override { return false; }
    bool ConfirmOK() override { return true; }

    CSpellPrefPage m_spelling;
};

// The title of the file preferences of the file at path.
Vireo::unistring DocPrefTitle(const Vireo::unistring& baseName);
