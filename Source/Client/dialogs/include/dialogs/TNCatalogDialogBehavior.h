#pragma once

#include "framework/XListDataSpec.h"
#include "framework/XWndObserver.h"

#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMacListCtrl;
class TNCatalogListData;
namespace Vireo {
class DBCatalog;
class DBCatalogMember;
}

// The control ids of a manage dialog, -1 where it has no such control; the
// last entry is 1 when the list may be reordered by dragging.
struct TNCatalogDialogSpec {
    int16_t createButton = -1;
    int16_t deleteButton = -1;
    int16_t duplicateButton = -1;
    int16_t renameButton = -1;
    int16_t editButton = -1;
    int16_t nameEdit = -1;
    int16_t list = -1;
    int16_t reorder = 0;
};

// A manage dialog over one catalogue: its members in a list, buttons to
// create, edit, duplicate, delete and rename them, and all changes kept or
// dropped together by OK or Cancel (each committed at once in direct mode).
// Each dialog says how its members are made and edited.
class TNCatalogDialogBehavior : public XUIBehavior {
public:
    struct DupInfo {
        Vireo::HBAbstractKey key;
        bool rename = true;
        // The member's place in the custom order, -1 when not shown in it.
        int32_t truePosition = -1;
    };
    enum Event : int { kSelectionChanged = 1, kCreated, kDeleted, kRenamed, kNameEdited, kDuplicated };

    TNCatalogDialogBehavior(Vireo::DBCatalog& catalog, XWndView* view, const TNCatalogDialogSpec& spec,
        TNCatalogListData& list);
    ~TNCatalogDialogBehavior() override;

    void OnInitDialog();
    void OnNotify(XAspect* aspect) override;
    // True when the dialog may close.
    virtual bool OnOK();
    // False keeps the dialog open.
    bool OnCancel(bool ask);
    CMacListCtrl* GetListCtrl() const;
    int32_t GetSelectionState() const { return m_selectionState; }
    // Reads the list's selection and enables the buttons for it.
    void OnListSelChanged();
    // Selects the member's row, when the list shows it.
    void SelectMember(const Vireo::HBAbstractKey& key);
    // The one selected member; KNull for none or several.
    Vireo::HBAbstractKey GetSingleSelection() const;

protected:
    virtual void AbleItems(int event);
    virtual void Reload();
    virtual void InitListCtrl();
    virtual void OnListKeydown(void* header);
    // A new member object of the catalogue's kind (KUnknown: one to create).
    virtual std::unique_ptr<Vireo::DBCatalogMember> MakeMember(const Vireo::HBAbstractKey& key) = 0;
    // False drops the new member.
    virtual bool MemberCreated(Vireo::DBCatalogMember&) { return true; }
    virtual void AddNewMemberToList(const Vireo::HBAbstractKey& key);
    virtual void OnCreateButton();
    virtual void OnEditButton();
    virtual void EditMember(const Vireo::HBAbstractKey&) {}
    virtual void OnDuplicateButton();
    virtual void GetDupInfoList(std::vector<DupInfo>& list);
    virtual bool PlaceDuplicatesAfterOriginals() { return false; }
    virtual Vireo::DBError DuplicatingMember(const Vireo::HBAbstractKey&) { return {}; }
    // The copy's name.
    virtual Vireo::unistring MemberDuplicated(Vireo::DBCatalogMember& copy, Vireo::DBCatalogMember& source,
        const Vireo::unistring& sourceName);
    virtual void OnDeleteButton();
    virtual Vireo::DBError DeletingMember(const Vireo::HBAbstractKey&) { return {}; }

    void ReselectListItem();
    void OnRenameButton();
    Vireo::DBError CreateMember();
    void MemberModified();

    Vireo::DBCatalog& m_catalog;
    TNCatalogDialogSpec m_spec;
    TNCatalogListData& m_list;
    int32_t m_selectionState = 0;
    Vireo::HBAbstractKey m_selectedKey;
    int32_t m_busy = 0;

private:
    // Opens the catalogue for changes unless it is in direct mode.
    Vireo::DBError OpenCatalog();
    // Opens the catalogue for a change of several members; false when it
    // could not be (the error was shown). `opened`: a direct-mode catalogue
    // opened here, to be committed after the change.
    bool OpenForMembers(size_t count, bool& opened);
    bool NameDiffers() const;
    Vireo::unistring SelectedName() const;

    XWndBroadcaster m_wndObserver;
    XListDataBroadcaster m_listObserver;
};
