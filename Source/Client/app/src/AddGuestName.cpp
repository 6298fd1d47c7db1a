/*
 * Appends one row per guest to a list and counts it, with text such as "Ann [web]/Staff".
 */
#include "app/AddGuestName.h"

#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "Stratum/DBUserAccountCatalog.h"

namespace {

Vireo::unistring ShownName(const Vireo::unistring& name)
{
    // The stored guest account name gives way to a resource string; other names are shown as they
    // are.
    return name == Vireo::DBUserAccount::sGuestAccountName ? XGetResString(129, 117) : name;
}

}

Vireo::unistring AddGuestName::RowText(const NetGuest& guest)
{
    Vireo::unistring text = ShownName(guest.userName);
    // The client id "tnapp" is left out, like an empty one.
    if (!guest.clientId.empty() && guest.clientId != u"tnapp")
        text = text + u" [" + guest.clientId + u"]";
    if (!guest.accountName.empty())
        text = text + u"/" + ShownName(guest.accountName);
    return text;
}

void AddGuestName::operator()(const NetGuest& guest)
{
    m_list.InsertItem(m_list.GetItemCount(), RowText(guest), -2, {}, false);
    ++m_count;
}
