#pragma once

#include "dialogs/TNCatalogDialogBehavior.h"

class TNThemeListData;
namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// Manage Themes: duplicating makes custom copies under names of their own;
// the classic theme and themes a layout uses are not deleted. Importing
// and editing themes are not offered in this edition.
class DefineThemeBehavior : public TNCatalogDialogBehavior {
public:
    DefineThemeBehavior(Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file, XWndView* view, TNThemeListData& list);

    static const TNCatalogDialogSpec kSpec;
    bool OnOK() override;
    bool ThemesDeleted() const { return m_themesDeleted; }

protected:
    void AbleItems(int event) override;
    void InitListCtrl() override;
    std::unique_ptr<Vireo::DBCatalogMember> MakeMember(const Vireo::HBAbstractKey& key) override;
    Vireo::unistring MemberDuplicated(Vireo::DBCatalogMember& copy, Vireo::DBCatalogMember& source,
        const Vireo::unistring& sourceName) override;
    void OnDeleteButton() override;
    Vireo::DBError DeletingMember(const Vireo::HBAbstractKey& key) override;

private:
    Vireo::TNThemeCatalog& m_themes;
    Vireo::TNFileUser& m_file;
    TNThemeListData& m_themeList;
    bool m_themesDeleted = false;
};
