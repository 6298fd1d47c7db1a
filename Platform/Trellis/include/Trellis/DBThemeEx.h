#pragma once

#include "Trellis/DBCatalogMemberEx.h"
#include "Trellis/ThemeItemEx.h"

namespace Vireo {

class TNThemeCatalog;

// A theme of a file's catalogue. Create makes the member under the source's
// name, or as a custom copy under another name when one has it; Read sets
// its styles and kind. A source naming no built-in theme is refused (1630).
class DBThemeEx : public DBCatalogMemberEx, public ThemeItemEx {
public:
    DBThemeEx(TNThemeCatalog& catalog, const HBAbstractKey& key, ItemImportEventLogger* logger = nullptr);

    DBCatalog& GetCatalog() const override;
    Error Create(const ItemEx& source) override;
    Error Read(const ItemEx& source) override;
    Error Delete() override;
    bool GetTheme(TNThemeData& out) const override;

private:
    TNThemeCatalog* m_catalog;
    bool m_renamed = false;
};

}
