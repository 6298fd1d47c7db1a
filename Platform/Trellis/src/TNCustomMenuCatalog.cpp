/*
 * Keeps custom menus by key and works out what a menu or item shows on a given record: its title
 * and whether it is installed. Titles and install conditions may be formulas, evaluated through
 * one helper that treats a missing file, a parse error and an evaluation error alike. Default
 * titles and shortcuts of commands sit in one table shared by the whole process, filled through
 * AddCommandDefaults; items without a title of their own read it.
 */
#include "Trellis/TNCustomMenuCatalog.h"

#include "Plinth/TextBuffer.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"

#include <algorithm>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

std::map<uint32_t, TNCustomMenu::CommandDefaults>& Defaults()
{
    static std::map<uint32_t, TNCustomMenu::CommandDefaults> defaults;
    return defaults;
}

// The formula's result on the record; false when it does not parse or
// evaluate (or there is no file to evaluate in).
bool Evaluate(const unistring& formula, const MenuRecordContext& record, DBData& out)
{
    if (!record.user)
        return false;
    DBCalcFormula calc;
    // Parse and Evaluate return an error, which tests true on failure.
    if (calc.Parse(formula, record.contextAlias, record.user->GetSchema()))
        return false;
    return !calc.Evaluate(*record.user, record.row, out);
}

// No formula means installed; one that fails or gives false means not installed.
bool Installed(const unistring& formula, const MenuRecordContext& record)
{
    if (formula.empty())
        return true;
    DBData value;
    return Evaluate(formula, record, value) && value.AsBoolean();
}

// Line breaks become spaces: a menu title is one line.
unistring OneLine(unistring text)
{
    std::u16string s = text.str();
    std::replace(s.begin(), s.end(), u'\r', u' ');
    std::replace(s.begin(), s.end(), u'\n', u' ');
    return unistring(s);
}

}

Error CheckMenuFormula(const unistring& formula, DBFileUser& user, uint64_t contextAlias)
{
    if (formula.empty())
        return {};
    DBCalcFormula calc;
    return calc.Parse(formula, contextAlias, user.GetSchema());
}

unistring MenuTitleText(const unistring& title, const unistring& calc)
{
    return calc.empty() ? DBCalcFormula::QuoteText(title) : calc;
}

// Undoes MenuTitleText: the text becomes either a plain title or a formula. Text that can't be
// parsed, or has no file to parse it with, is taken as the title itself.
void ReadMenuTitleText(const unistring& text, DBFileUser* user, unistring& title, unistring& calc)
{
    DBCalcFormula formula;
    if (!user || formula.Parse(text, 0, user->GetSchema())) {
        title = text;
        calc.clear();
        return;
    }
    DBData value;
    // A formula that is just one quoted text becomes a plain title: quoting its result gives the
    // formula back. "a" & "b" gives ab, which quotes to another formula, so it stays a
    // calculation.
    if (!formula.Evaluate(*user, 0, value)
        && formula.GetNormalizedText() == DBCalcFormula::QuoteText(value.GetAsText())) {
        title = value.GetAsText();
        calc.clear();
        return;
    }
    // Here title keeps what the caller had in it.
    calc = formula.GetNormalizedText();
}

// A calculated name counts only for an item with its own title; if it fails, the plain name is
// shown.
unistring CustomMenuItem::GetName(const MenuRecordContext& record) const
{
    DBData value;
    if (HasOwnTitle() && !nameCalc.empty() && Evaluate(nameCalc, record, value))
        return OneLine(value.GetAsText());
    return OneLine(GetName());
}

bool CustomMenuItem::GetInstallResult(const MenuRecordContext& record) const { return Installed(installCalc, record); }

unistring TNCustomMenu::GetTitle(const MenuRecordContext& record) const
{
    DBData value;
    if (!titleCalc.empty() && Evaluate(titleCalc, record, value))
        return OneLine(value.GetAsText());
    return OneLine(title);
}

bool TNCustomMenu::GetInstallResult(const MenuRecordContext& record) const { return Installed(installCalc, record); }

unistring PlatformInstallCalculation(bool thisPlatform, bool otherPlatform)
{
    if (thisPlatform && otherPlatform)
        return u"Get ( SystemPlatform ) = 1 or Get ( SystemPlatform ) = 2";
    if (thisPlatform)
        return u"Get ( SystemPlatform ) = 1";
    if (otherPlatform)
        return u"Get ( SystemPlatform ) = 2";
    // False rather than empty, because an empty formula would count as installed.
    return u"False";
}

void CustomMenuItem::SetInstallCalculation_Platforms()
{
    installCalc = PlatformInstallCalculation(flags & kMac, flags & kWindows);
}

void TNCustomMenu::SetInstallCalculation_Platforms()
{
    installCalc = PlatformInstallCalculation(flags & kMac, flags & kWindows);
}

// ownAction is set only when the command is found, from the first item that has it; submenus
// aren't searched.
bool TNCustomMenu::DoesCommandExist(uint32_t cmd, bool& ownAction) const
{
    for (const CustomMenuItem& item : items)
        if (!item.IsSeparator() && !item.IsSubmenu() && item.commandID == cmd) {
            ownAction = item.HasOwnAction();
            return true;
        }
    return false;
}

unistring CustomMenuItem::GetName() const
{
    if (HasOwnTitle() || commandID == 0)
        return title;
    const TNCustomMenu::CommandDefaults* d = TNCustomMenu::GetCommandDefaults(commandID);
    return d ? d->title : title;
}

void TNCustomMenu::AddCommandDefaults(
    uint32_t id, const unistring& title, char16_t key, uint8_t modifiers, uint32_t menuID)
{
    Defaults()[id] = { id, title, key, modifiers, menuID };
}

// The pointer stays good while other commands are added, as map nodes don't move, but not past
// ClearCommandDefaults.
const TNCustomMenu::CommandDefaults* TNCustomMenu::GetCommandDefaults(uint32_t id)
{
    auto it = Defaults().find(id);
    return it == Defaults().end() ? nullptr : &it->second;
}

const std::map<uint32_t, TNCustomMenu::CommandDefaults>& TNCustomMenu::AllCommandDefaults() { return Defaults(); }

void TNCustomMenu::ClearCommandDefaults() { Defaults().clear(); }

Error TNCustomMenuCatalog::AddMenu(TNCustomMenu menu, uint32_t* outKey)
{
    if (FindMenuByName(menu.name))
        return Error(DBErr::kNotUnique);
    if (menu.key == 0)
        menu.key = m_nextKey;
    if (m_menus.count(menu.key))
        return Error(DBErr::kNotUnique);
    // Keeps new keys above those added: after a menu with key 40 the next is at least 41, while a
    // lower key leaves the counter alone.
    m_nextKey = std::max(m_nextKey, menu.key + 1);
    if (outKey)
        *outKey = menu.key;
    m_menus[menu.key] = std::move(menu);
    return {};
}

const TNCustomMenu* TNCustomMenuCatalog::GetMenu(uint32_t key) const
{
    auto it = m_menus.find(key);
    return it == m_menus.end() ? nullptr : &it->second;
}

const TNCustomMenu* TNCustomMenuCatalog::FindMenuByName(const unistring& name) const
{
    for (const auto& [k, m] : m_menus)
        if (m.name == name)
            return &m;
    return nullptr;
}

// A base ID of 0 matches no menu, and 0 is also the answer when none is found. With several
// matches the lowest key wins, as the map is in key order.
uint32_t TNCustomMenuCatalog::GetKeyByBaseMenuID(uint32_t baseMenuID) const
{
    for (const auto& [k, m] : m_menus)
        if (baseMenuID != 0 && m.baseMenuID == baseMenuID)
            return k;
    return 0;
}

Error TNCustomMenuCatalog::UpdateMenu(const TNCustomMenu& menu)
{
    auto it = m_menus.find(menu.key);
    if (it == m_menus.end())
        return Error(115);
    if (IsNameUsed(menu.name, menu.key))
        return Error(12);
    it->second = menu;
    return {};
}

// Compares names with case folded; exceptKey lets a menu being updated keep its own name.
bool TNCustomMenuCatalog::IsNameUsed(const unistring& name, uint32_t exceptKey) const
{
    const unistring folded = TextBuffer::FoldCase(name.str(), 0);
    for (const auto& [k, m] : m_menus)
        if (k != exceptKey && TextBuffer::FoldCase(m.name.str(), 0) == folded)
            return true;
    return false;
}

}
