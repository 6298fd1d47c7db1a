#pragma once

#include "framework/XListDataSpec.h"
#include "framework/XWndObserver.h"

#include <cstdint>
#include <map>

class TNCatalogListData;

// Ties a pop-up of orderings (a view-by pop-up) to a catalogue list's sort
// column: choosing an item sorts the list, sorting the list selects the item.
class TNViewOrderMediator : public XUIBehavior {
public:
    TNViewOrderMediator(TNCatalogListData* list, XWndView* view, short popupId);
    ~TNViewOrderMediator() override;

    // Pop-up item (from 0) `item` stands for `ordering`.
    void Map(int32_t item, int32_t ordering);
    void SelectListSubItem(int32_t ordering);
    int32_t GetSelectedListSubItem() const;

    void OnInitDialog();
    void OnNotify(XAspect* aspect) override;

private:
    TNCatalogListData* m_list;
    short m_popupId;
    XWndBroadcaster m_wndObserver;
    XListDataBroadcaster m_listObserver;
    std::map<int32_t, int32_t> m_itemToOrdering;
    std::map<int32_t, int32_t> m_orderingToItem;
    bool m_observing = false;
};
