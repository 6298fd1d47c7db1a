#pragma once

#include "dialogs/TNCatalogDialogBehavior.h"

#include <set>

class TNThemeListData;
namespace Vireo {
class TNFileUser;
class TNThemeCatalog;
}

// Manage Themes: duplicating makes custom copies under names of their own;
// the classic theme and themes a layout uses are not deleted; the create
// button imports themes of another file. Editing themes is not offered in
// this edition.
class DefineThemeBehavior : public TNCatalogDialogBehavior {
public:
    DefineThemeBehavior(Vireo::TNThemeCatalog& themes, Vireo::TNFileUser& file, XWndView* view, TNThemeListData& list);

    static const TNCatalogDialogSpec kSpec;
    bool OnOK() override;
    bool ThemesDeleted() const { return m_themesDeleted; }
    // Themes from the clipboard or from a file the user chooses, kept
    // with the dialog's other changes; the new ones are selected.
    void OnPaste() { OnPasteOrImport(true); }
    void OnPasteOrImport(bool paste);

protected:
    void AbleItems(int event) override;
    void InitListCtrl() override;
    std::unique_ptr<Vireo::DBCatalogMember> MakeMember(const Vireo::HBAbstractKey& key) override;
    void OnCreateButton() override { OnPasteOrImport(false); }
    // Copies are named among the themes' display names as they were before
    // the first copy, and the names given so far.
    void OnDuplicateButton() override;
    Vireo::unistring MemberDuplicated(Vireo::DBCatalogMember& copy, Vireo::DBCatalogMember& source,
        const Vireo::unistring& sourceName) override;
    void OnDeleteButton() override;
    Vireo::DBError DeletingMember(const Vireo::HBAbstractKey& key) override;

private:
    Vireo::TNThemeCatalog& m_themes;
    Vireo::TNFileUser& m_file;
    TNThemeListData& m_themeList;
    bool m_themesDeleted = false;
    std::set<Vireo::unistring> m_shownNames;
};
