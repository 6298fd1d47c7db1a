/*
 * Offers the context menu for a container field and passes the chosen command on to the document
 * window. Reset comes first: it keeps the window and sorts the content into a kind by the type of
 * its main stream. GetMenuItems then builds the list from that state, taking each title from the
 * current menu bar, so a command missing there is left out. Execution and enabling go to the
 * application with the window from Reset, and both answer false when there is none.
 */
#include "browse/TNContainerContextMenuBuilder.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"

#include "Stratum/DBData.h"
#include "Plinth/CommandIds.h"

#include <array>
#include <string_view>

namespace {

constexpr int16_t kStrings = 329;

using Stream = Vireo::DBBinaryData::StreamType;

// Stream types are four characters long, so shorter names are padded with a space, as in "MP4 ",
// or they would not match.
bool Is(const Stream& type, std::string_view name) { return std::string_view(type.data(), 4) == name; }

// Streams that describe the content rather than hold it.
bool IsDescription(const Stream& type) { return Is(type, "SIZE") || Is(type, "FNAM") || Is(type, "DPI_"); }

// The stream that holds the content itself.
const Stream* MasterType(const Vireo::DBBinaryData& data)
{
    // The first stream that is not a description wins. With SIZE, FNAM and "PDF " in that order,
    // the result is "PDF ".
    for (const auto& [type, bytes] : data.Streams())
        if (!IsDescription(type))
            return &type;
    return nullptr;
}

bool IsSoundType(const Stream& t) { return Is(t, "snd "); }
bool IsInteractiveType(const Stream& t)
{
    for (std::string_view m : { "MOOV", "MP4 ", "M4A ", "MP3 ", "WAV ", "AIFF" })
        if (Is(t, m))
            return true;
    return false;
}
bool IsDocumentType(const Stream& t) { return Is(t, "PDF ") || Is(t, "FILE"); }

}

void TNContainerContextMenuBuilder::Reset(TNDocWindow& window, const Vireo::DBData& data, bool interactive)
{
    m_window = &window;
    m_interactive = interactive;
    // The kind is cleared before the early returns, so an empty or non-container field does not
    // keep the kind of the field before it.
    m_kind = kNone;
    if (data.GetKind() != Vireo::DBData::Kind::kContainer || data.GetBinary().IsEmpty())
        return;
    const Stream* type = MasterType(data.GetBinary());
    if (!type)
        return;
    // The three groups have no type in common, so the order of these tests does not affect the
    // result.
    if (IsDocumentType(*type))
        m_kind = kDocument;
    else if (IsInteractiveType(*type))
        m_kind = kInteractive;
    else if (IsSoundType(*type))
        m_kind = kSound;
}

// The string list and index are ignored; the title is the text of the menu bar item that carries
// the command. A false result tells GetMenuItems to leave the item out.
bool TNContainerContextMenuBuilder::GetContextCommandName(int16_t, int16_t, uint32_t& command, Vireo::unistring& title)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    const CMacMenu* menu = nullptr;
    int position = 0;
    if (!bar || !bar->MenuItemIDToMenu(command, menu, position) || !menu)
        return false;
    return menu->GetItemText(short(position), title);
}

void TNContainerContextMenuBuilder::GetMenuItems(bool edit, std::vector<MenuItemDef>& items)
{
    // Tells whether the item went in, which decides below whether a separator follows.
    auto add = [&](int16_t index, uint32_t command, bool checked = false) {
        MenuItemDef item;
        item.command = command;
        item.checked = checked;
        if (!GetContextCommandName(kStrings, index, item.command, item.title))
            return false;
        items.push_back(std::move(item));
        return true;
    };
    // A separator is an item with an empty title and command 0. The empty title is what the end of
    // GetMenuItems recognises it by.
    auto separator = [&] { items.push_back(MenuItemDef { {}, 0, true, false, false, -1 }); };

    if (m_kind == kSound && add(1026, cmd::kPlaySound, true))
        separator();
    if (edit) {
        bool any = add(2233, cmd::kCut);
        // The add call stands before the "or"; the other way round, an earlier success would
        // short-circuit it and the item would be missing.
        any = add(2246, cmd::kCopy) || any;
        any = add(2234, cmd::kPaste) || any;
        any = add(2235, cmd::kClear) || any;
        if (any)
            separator();
    }
    bool any = add(1056, cmd::kInsertPicture);
    if (m_interactive)
        any = add(1057, cmd::kInsertAudioOrVideo) || any;
    any = add(1059, cmd::kInsertPDF) || any;
    any = add(1065, cmd::kInsertFile) || any;
    if (any)
        separator();
    // Without the export command no separator is left hanging.
    if (!add(1066, cmd::kExportFieldContents) && !items.empty() && items.back().title.empty())
        items.pop_back();
}

bool TNContainerContextMenuBuilder::DoTNCommand(uint32_t command)
{
    return m_window && AppExecuteCommand(m_window, command, Scripted::No, Confirm::Yes);
}

bool TNContainerContextMenuBuilder::IsTNCommandEnabled(uint32_t command)
{
    return m_window && AppCommandEnabled(m_window, command, Scripted::No);
}
