#include "app/CForceSingleDlog.h"

#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"

#include "framework/CMacListCtrl.h"
#include "framework/CocoaBridge.h"
#include "framework/CMacMessageMap.h"
#include "framework/XListDataSpec.h"
#include "framework/XResString.h"

#include "AppKit/NSApplication.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBFile.h"

#include <string>

namespace {

Vireo::unistring BaseName(const TNAppFileUser& fileUser)
{
    return Vireo::unistring::FromUTF8(fileUser.GetFile().GetPath().filename().string());
}

Vireo::unistring SessionUserName(const TNAppFileUser& fileUser)
{
    auto* session = dynamic_cast<TNAppSession*>(&fileUser.GetSession());
    return session ? session->GetUserName() : Vireo::unistring();
}

}

MAC_BEGIN_MESSAGE_MAP(CForceSingleDlog, XDialog)
    MAC_ON_COMMAND(100, OnAskButton)
MAC_END_MESSAGE_MAP()

CForceSingleDlog::CForceSingleDlog(TNAppFileUser& fileUser, GuestSource guests)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_fileUser(fileUser)
    , m_guests(std::move(guests))
{
    AddCtlDynamic(102, MAC_RUNTIME_CLASS(CMacListCtrl));
}

CForceSingleDlog::CForceSingleDlog(TNAppFileUser& fileUser) : CForceSingleDlog(fileUser, EngineGuests(fileUser)) {}

CForceSingleDlog::GuestSource CForceSingleDlog::EngineGuests(const TNAppFileUser& fileUser)
{
    return [&fileUser] {
        std::vector<NetGuest> guests;
        for (const auto& name : fileUser.GetGuests())
            guests.push_back({ name, {}, {} });
        return guests;
    };
}

CForceSingleDlog::~CForceSingleDlog() { m_timer.Stop(); }

size_t CForceSingleDlog::GuestCount() const { return m_guests ? m_guests().size() : 0; }

bool CForceSingleDlog::DoModalForGuests()
{
    if (GuestCount() == 0)
        return true;
    DoModal();
    return GuestCount() == 0;
}

bool CForceSingleDlog::OnInitDialog()
{
    XDialog::OnInitDialog();
    SetWindowText(XGetResString(329, 1001));
    GetCtlText(101, m_template);
    if (m_template.empty())
        m_template = XGetResString(329, 1022);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(102))) {
        list->SingleColumn({}, kListAlignLeft, 300, 0, false);
        m_listData = std::make_unique<XListData>(list);
    }
    RecountUsers(false);
    SetCtlFocus(100);
    m_timer.Start(
        [this](unsigned int id) {
            OnTimer(id);
            // A dialog ended by its timer leaves the modal run at once.
            if (CocoaDialogGetResult(GetCocoaDialog()) != 0 && NSApp)
                NSApp->abortModal();
        },
        kTimerID, kTimerTicks);
    return true;
}

void CForceSingleDlog::RecountUsers(bool redraw)
{
    if (!m_listData)
        return;
    m_listData->DeleteAllItems();
    AddGuestName add(*m_listData);
    if (m_guests) {
        for (const NetGuest& guest : m_guests())
            add(guest);
    }
    m_shownCount = add.GetCount();
    Vireo::unistring text = m_template;
    Vireo::Unicode::ParamText(text, Vireo::unistring::FromASCII(std::to_string(m_shownCount)), BaseName(m_fileUser), {}, {});
    SetCtlText(101, text);
    if (redraw)
        RedrawCtl(102);
}

void CForceSingleDlog::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        XDialog::OnTimer(id);
        return;
    }
    const size_t count = GuestCount();
    if (count == 0) {
        m_timer.Stop();
        EndDialog(1);
        return;
    }
    if (int(count) != m_shownCount)
        RecountUsers(true);
}

void CForceSingleDlog::OnAskButton()
{
    m_lastRequest = XGetResString(329, 849);
    Vireo::Unicode::ParamText(m_lastRequest, SessionUserName(m_fileUser), {}, {}, {});
}

void CForceSingleDlog::OnOK()
{
    m_timer.Stop();
    XDialog::OnOK();
}
