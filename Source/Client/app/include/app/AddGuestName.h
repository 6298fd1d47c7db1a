#pragma once

#include "Plinth/unistring.h"

class XListData;

// A guest of a shared file, as the host's guest list keeps it.
struct NetGuest {
    Vireo::unistring userName;
    Vireo::unistring clientId;
    Vireo::unistring accountName;
};

// Adds one row per guest to the list and counts them.
class AddGuestName {
public:
    explicit AddGuestName(XListData& list) : m_list(list) {}
    void operator()(const NetGuest& guest);
    int GetCount() const { return m_count; }
    // The row text of a guest: name, [client] unless it is this client, /account.
    static Vireo::unistring RowText(const NetGuest& guest);

private:
    XListData& m_list;
    int m_count = 0;
};
