#pragma once

#include "dialogs/CTNPopupCtl.h"

#include "Stratum/DBCatalog.h"

#include <cstdint>
#include <memory>
#include <vector>

class XMenu;

// A pop-up of the members of one catalogue in one of its orderings. Items
// before the members (the base index) belong to the kinds.
class TNCatalogPopup : public CTNPopupCtl {
    MAC_DECLARE_DYNCREATE(TNCatalogPopup)
public:
    explicit TNCatalogPopup(int16_t ordering = Vireo::DBCatalog::kByCreation);
    ~TNCatalogPopup() override;

    // Takes the catalogue's stored view ordering and rebuilds; with define
    // the menu ends in the item that opens the catalogue's manage dialog.
    void SetCatalog(Vireo::DBCatalog* catalog, bool define = false);
    Vireo::DBCatalog* GetCatalog() const { return m_catalog; }

    virtual int16_t GetCatalogOrder() const { return m_ordering; }
    virtual bool GetSelectedKey(Vireo::HBAbstractKey& key);
    virtual void SetSelectByKey(const Vireo::HBAbstractKey& key);
    virtual void GetDefineStringInfo(int16_t& list, int16_t& index) const;
    virtual void SetDefineStringInfo(int16_t list, int16_t index);
    virtual bool IsDefineSelected() const;
    // Which of the items just before the define item is selected (from 0),
    // -1 for none; Manage Data Sources… has those that make a reference.
    int GetSelectedDefineLeader() const;
    virtual void RebuildMenu();
    virtual void DisableForeignItems(bool disable);
    virtual void BuildMenu();
    virtual void ClearMenu();
    virtual void AddSpecialMenuItems() {}
    virtual void RemoveSpecialMenuItems() {}
    virtual void AddDefineMenuItem();
    virtual void RemoveDefineMenuItem();
    virtual bool IsDefineEnabled() const { return m_catalog != nullptr; }
    virtual int16_t ViewOrder() const { return m_ordering; }

    XMenu* GetMenu() const { return m_menu; }
    int32_t GetBaseIndex() const { return m_baseIndex; }

protected:
    // Appends, or puts at the position, an item that no command update touches.
    void AppendItem(const Vireo::unistring& text, bool enabled);
    void InsertItem(short position, const Vireo::unistring& text, bool enabled);
    void BindMenu();
    // Whether the build lists a member, and offers it; kinds filter here.
    virtual bool ListsMember(const Vireo::HBAbstractKey&) const { return true; }
    virtual bool OffersMember(const Vireo::HBAbstractKey&) const { return true; }
    // The text of a member's item.
    virtual Vireo::unistring MemberText(const Vireo::HBAbstractKey& key) const;

    Vireo::DBCatalog* m_catalog = nullptr;
    // The members as the menu lists them, from the base index on.
    std::vector<Vireo::HBAbstractKey> m_listed;
    uint32_t m_modStamp = 0;
    XMenu* m_menu = nullptr;
    int32_t m_baseIndex = 0;
    int32_t m_definePosition = -1;
    // The items between the define item's separator and itself, and
    // whether that separator was added with it.
    int32_t m_defineLeaders = 0;
    bool m_defineSeparator = false;
    int16_t m_defineList = -1;
    int16_t m_defineIndex = -1;
    bool m_defineWanted = false;
    bool m_disableForeign = false;
    int16_t m_ordering;
};
