/*
 * Turns the layout, script, menu, menu set, folder and trigger elements of a solution description
 * into catalogs and stores them in the file being built. RegisterElements gives a
 * DBSolutionBuilder one handler per element name, and the handlers fill one shared Model. Menu
 * items look up scripts and submenus, and sets look up menus, when they are read, so those must
 * already be in the Model; triggers are put aside and resolved when the build finishes.
 * Model::Store then sets the triggers and writes the catalogs through TNSolutionStore. Build runs
 * this into a temporary file and renames it on success.
 */
#include "Trellis/TNSolutionBuilder.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TNSolutionStore.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

using Element = DBSolutionBuilder::Element;

unistring U(const std::string& s) { return unistring::FromUTF8(s); }
// Exactly these three spellings count as yes; an empty value, "Yes" or "TRUE" is no.
bool Yes(const std::string& v) { return v == "yes" || v == "true" || v == "1"; }

// An XML reader turns a raw carriage return into a line feed anywhere, and a raw line feed or tab
// in an attribute into a space. Those characters are therefore written as character references, so
// that the value read back is the one given here.
void Escape(std::string& out, const std::string& s, bool attribute)
{
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '\r') out += "&#13;";
        else if (attribute && c == '"') out += "&quot;";
        else if (attribute && c == '\n') out += "&#10;";
        else if (attribute && c == '\t') out += "&#9;";
        else out += c;
    }
}

// The element written back as XML, for the layout reader.
void Write(const Element& e, std::string& out)
{
    out += "<" + e.name;
    for (const auto& [k, v] : e.attributes) {
        out += " " + k + "=\"";
        Escape(out, v, true);
        out += "\"";
    }
    out += ">";
    // The element's text goes out in one piece before the children, so text that stood between two
    // children is not put back in its place.
    Escape(out, e.text, false);
    for (const auto& c : e.children)
        Write(c, out);
    out += "</" + e.name + ">";
}

// Declared ahead of its definition because SetTrigger calls it first.
bool Bits(const std::string& text, std::initializer_list<std::pair<const char*, uint32_t>> words, uint32_t& out);

// A trigger of a layout (object 0), of one of its objects or (no layout)
// of the file's windows, set once the scripts it names are known.
struct PendingTrigger {
    // TakeTriggers leaves this empty and Layout fills it in; it stays empty for a trigger given at
    // file level, which is how SetTrigger tells the two apart.
    RefCountedObjPtr<TNLayout> layout;
    LayoutObject::Key object = 0;
    Element element;
};

// <trigger event=".." script="name" modes="browse find preview" param="..">.
DBError SetTrigger(DBSolutionBuilder& b, const TNScriptCatalog& scripts, const PendingTrigger& p,
    ScriptTriggerList& windows)
{
    const Element& t = p.element;
    long long id;
    // Event ids must fit the 16 bits of ScriptTrigger's id, and 0 is refused.
    if (!LayoutAttr::ToInt(t.Attr("event"), 1, UINT16_MAX, id))
        return b.Fail(t, "bad trigger event '" + t.Attr("event") + "'");
    auto script = scripts.FindScriptByName(U(t.Attr("script")));
    if (!script)
        return b.Fail(t, "unknown script '" + t.Attr("script") + "'");
    // Without a modes attribute the trigger works in browse mode only. Bits clears its output
    // first, so it is called only when there are words to read; otherwise this default would be
    // lost.
    uint32_t modes = ScriptTrigger::kBrowseMode;
    if (!t.Attr("modes").empty()
        && !Bits(t.Attr("modes"),
            { { "browse", ScriptTrigger::kBrowseMode }, { "find", ScriptTrigger::kFindMode },
                { "preview", ScriptTrigger::kPreviewMode } },
            modes))
        return b.Fail(t, "unknown trigger mode");
    ScriptTrigger trigger { uint16_t(id) };
    trigger.SetScriptNumber(script->GetKey());
    trigger.SetModeFlags(modes);
    // The presence of the attribute is tested, not its value: param="" sets an empty parameter
    // text, while a missing param sets none.
    if (t.attributes.count("param"))
        trigger.SetParamText(U(t.Attr("param")));
    // No layout means a trigger of the file's windows. Only the five events listed here are taken,
    // and the result goes into the list that Store saves by itself rather than into a layout.
    if (!p.layout) {
        constexpr uint16_t kWindowEvents[] = { ScriptTrigger::kOnFileOpen, ScriptTrigger::kOnFileClose,
            ScriptTrigger::kOnWindowOpen, ScriptTrigger::kOnWindowClose, ScriptTrigger::kOnWindowActivate };
        if (std::find(std::begin(kWindowEvents), std::end(kWindowEvents), trigger.GetID()) == std::end(kWindowEvents))
            return b.Fail(t, "event " + t.Attr("event") + " is not one of the file's windows");
        if (windows.GetScriptTrigger(trigger.GetID()))
            return b.Fail(t, "trigger of an event given twice");
        windows.SetScriptTrigger(trigger);
        return {};
    }
    // Key 0 stands for the layout itself. Any other key must name an object that the layout reader
    // really made, or the trigger is refused.
    LayoutObject* object = p.object ? p.layout->GetObjectStore().GetObject(p.object) : nullptr;
    if (p.object && !object)
        return b.Fail(t, "a trigger of no object");
    // One trigger per event on each owner: a second one for the same event is an error instead of
    // replacing the first. The same event on two objects of one layout is fine.
    if (object ? object->GetScriptTrigger(trigger.GetID()) : p.layout->GetScriptTrigger(trigger.GetID()))
        return b.Fail(t, "trigger of an event given twice");
    if (object)
        object->SetScriptTrigger(trigger);
    else
        p.layout->SetScriptTrigger(trigger);
    return {};
}

// What the elements have made, stored once at the end of the build, inside
// its transaction.
struct Model {
    TNLayoutCatalog layouts;
    TNScriptCatalog scripts;
    TNCustomMenuCatalog menus;
    TNCustomMenuSetCatalog sets;
    std::vector<PendingTrigger> triggers;
    // Set by the handlers RegisterElements adds. A description without any of these elements
    // leaves it false, and Store then writes no solution records at all.
    bool used = false;

    DBError Store(DBSolutionBuilder& b, const Element& root)
    {
        if (!used)
            return {};
        ScriptTriggerList windows;
        // Triggers are set before Save because they change the layouts in the catalog; set later,
        // they would be missing from the layout records. By now every script element has been
        // read, so a trigger may name a script given after its layout.
        for (const PendingTrigger& p : triggers)
            if (DBError err = SetTrigger(b, scripts, p, windows))
                return err;
        if (Error err = TNSolutionStore::Save(b.GetFileUser(), layouts, scripts, menus, sets))
            return b.Fail(root, "cannot store the solution", err.Code());
        if (Error err = TNSolutionStore::SaveWindowTriggers(b.GetFileUser().GetHBFile(), windows))
            return b.Fail(root, "cannot store the window triggers", err.Code());
        return {};
    }
};

// The triggers of the layout and its objects are taken out of the element,
// to be set when the scripts are known.
std::vector<PendingTrigger> TakeTriggers(Element& e)
{
    std::vector<PendingTrigger> out;
    auto take = [&](Element& owner, LayoutObject::Key key) {
        // Moves the triggers behind the other children and keeps both groups in their given order,
        // so the tail can be moved out and cut off in one piece.
        auto it = std::stable_partition(owner.children.begin(), owner.children.end(),
            [](const Element& c) { return c.name != "trigger"; });
        for (auto t = it; t != owner.children.end(); ++t)
            out.push_back({ {}, key, std::move(*t) });
        owner.children.erase(it, owner.children.end());
    };
    // Only the layout element and its direct object children are searched. An object whose key is
    // missing or out of range keeps its trigger elements, and they go on to the layout reader with
    // it.
    take(e, 0);
    for (Element& c : e.children) {
        long long key = 0;
        if (c.name == "object" && LayoutAttr::ToInt(c.Attr("key"), 1, UINT32_MAX - 1, key))
            take(c, LayoutObject::Key(key));
    }
    return out;
}

// Works on a copy of the element, since the triggers are cut out of it before it is written back
// as XML for TNLayoutXML::Read. The layout joins the catalog only after it has been read and its
// table checked, and its triggers wait in the Model until the finish.
DBError Layout(DBSolutionBuilder& b, Model& m, const Element& given)
{
    Element e = given;
    std::vector<PendingTrigger> triggers = TakeTriggers(e);
    std::string xml, why;
    Write(e, xml);
    auto layout = MakeRefCounted<TNLayout>();
    if (Error err = TNLayoutXML::Read(xml, *layout, &why))
        return b.Fail(e, "layout '" + e.Attr("name") + "': " + why, err.Code());
    // A layout may name no table, but one it names must already be known to the builder.
    if (!layout->GetTableAliasKey().empty() && !b.FindAlias(layout->GetTableAliasKey().ToUTF8()))
        return b.Fail(e, "layout '" + e.Attr("name") + "' shows the unknown table '" + layout->GetTableAliasKey().ToUTF8() + "'");
    if (Error err = m.layouts.AddLayout(layout, Yes(e.Attr("hidden"))))
        return b.Fail(e, "layout '" + e.Attr("name") + "' given twice", err.Code());
    // The triggers are handed over only now that the layout has been accepted, each with a
    // reference to the layout SetTrigger will change.
    for (PendingTrigger& t : triggers) {
        t.layout = layout;
        m.triggers.push_back(std::move(t));
    }
    return {};
}

bool Blank(const std::string& s)
{
    // An empty string counts as blank too, as the search then finds nothing.
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A setting of a step: <number n="..">, <text n="..">, <field n=".."
// table=".." repetition="..">, <calc n=".." context=".." type="..">.
DBError StepSetting(DBSolutionBuilder& b, const Element& script, const Element& e, TNScriptStep& step)
{
    const std::string where = "script '" + script.Attr("name") + "': ";
    long long n;
    if (!LayoutAttr::ToInt(e.Attr("n"), 1, 65535, n))
        return b.Fail(e, where + "a setting needs a number n from 1 to 65535");
    // The number is the key of the step's settings whatever their kind, so a number setting 1 and
    // a text setting 1 in the same step clash.
    if (step.settings.count(uint16_t(n)))
        return b.Fail(e, where + "setting " + e.Attr("n") + " given twice");
    if (e.name == "number") {
        long long v;
        if (!LayoutAttr::ToInt(e.text, INT64_MIN, INT64_MAX, v))
            return b.Fail(e, where + "a number setting holds a whole number");
        step.SetNumericData(uint16_t(n), v);
    } else if (e.name == "text") {
        step.SetTextData(uint16_t(n), U(e.text));
    } else if (e.name == "field") {
        long long repetition;
        // The repetition defaults to 1 and its upper limit keeps it within int16_t. A field name
        // of nothing but white space is refused.
        if (Blank(e.text) || !LayoutAttr::ToInt(e.Attr("repetition", "1"), 1, 32767, repetition))
            return b.Fail(e, where + "a field setting names a field and a repetition from 1");
        if (std::string table = e.Attr("table"); !table.empty() && !b.FindAlias(table))
            return b.Fail(e, where + "unknown table '" + table + "'");
        step.SetFieldSpec(uint16_t(n), { U(e.Attr("table")), U(e.text), int16_t(repetition) });
    } else if (e.name == "calc") {
        // The position in this table is the stored result type, so the order must not change: no
        // type gives 0, "text" gives 1 and "date" gives 3. A new type can only go at the end.
        static const char* const kTypes[] = { "", "text", "number", "date", "time", "timestamp", "container" };
        const std::string type = e.Attr("type");
        const auto it = std::find(std::begin(kTypes), std::end(kTypes), type);
        if (it == std::end(kTypes))
            return b.Fail(e, where + "unknown result type '" + type + "'");
        // An empty context is allowed; one that is given must be a known table.
        if (std::string context = e.Attr("context"); !context.empty() && !b.FindAlias(context))
            return b.Fail(e, where + "unknown table '" + context + "'");
        step.SetCalculation(uint16_t(n), { U(e.text), U(e.Attr("context")), int16_t(it - std::begin(kTypes)) });
    } else {
        return b.Fail(e, where + "a step holds only number, text, field and calc settings");
    }
    return {};
}

// Builds the script with its steps first and adds it to the catalog last, so a script with a bad
// step never gets in. Error messages from StepSetting carry the script's name because the script
// element is passed along with each setting.
DBError Script(DBSolutionBuilder& b, Model& m, const Element& e)
{
    auto s = MakeRefCounted<TNScript>();
    s->SetName(U(e.Attr("name")));
    s->SetRunsWithFullAccess(Yes(e.Attr("fullAccess")));
    const std::string where = "script '" + e.Attr("name") + "': ";
    for (const auto& st : e.children) {
        long long id, option, bits, state;
        // The limit keeps the id positive in the step's int16_t.
        if (st.name != "step" || !LayoutAttr::ToInt(st.Attr("id"), 1, 32767, id))
            return b.Fail(st, where + "a step needs an id from 1 to 32767");
        if (!LayoutAttr::ToInt(st.Attr("option", "0"), 0, 65535, option)
            || !LayoutAttr::ToInt(st.Attr("bits", "0"), 0, UINT32_MAX, bits)
            || !LayoutAttr::ToInt(st.Attr("state", "0"), 0, UINT32_MAX, state))
            return b.Fail(st, where + "a step's option is from 0 to 65535, its bits and state whole numbers from 0");
        // Stray text would otherwise be dropped without a word, for instance when a value is typed
        // straight into the step instead of into a text element.
        if (!Blank(st.text))
            return b.Fail(st, where + "a step's settings are number, text, field and calc elements, not text");
        // Steps are enabled unless the description says otherwise.
        TNScriptStep step(int16_t(id), Yes(st.Attr("enabled", "yes")));
        step.option = uint16_t(option);
        step.optionBits = uint32_t(bits);
        step.stateFlags = uint32_t(state);
        for (const auto& setting : st.children)
            if (DBError err = StepSetting(b, e, setting, step))
                return err;
        s->GetSteps().push_back(std::move(step));
    }
    if (Error err = m.scripts.AddScript(s, Yes(e.Attr("hidden"))))
        return b.Fail(e, "script '" + e.Attr("name") + "' given twice", err.Code());
    return {};
}

// Words of a list attribute mapped to bits; false for an unknown word.
bool Bits(const std::string& text, std::initializer_list<std::pair<const char*, uint32_t>> words, uint32_t& out)
{
    // Clears the output before reading, so the result holds only the words found. Runs of spaces
    // give empty words, which are skipped: "browse  preview" yields the browse and preview bits.
    // On an unknown word the output may hold the bits read so far, and the callers here then give
    // up.
    out = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (word.empty())
            continue;
        auto it = std::find_if(words.begin(), words.end(), [&](const auto& w) { return word == w.first; });
        if (it == words.end())
            return false;
        out |= it->second;
    }
    return true;
}

// Fills an item from its attributes and sets a flag for each part the item brings itself: a title
// or title formula, a script, a submenu. Scripts and submenus are stored by key, so both must be
// in the Model before the menu is read.
DBError MenuItem(DBSolutionBuilder& b, Model& m, const Element& it, CustomMenuItem& item)
{
    item.title = U(it.Attr("title"));
    item.nameCalc = U(it.Attr("titlecalc"));
    if (!item.title.empty() || !item.nameCalc.empty())
        item.flags |= CustomMenuItem::kOwnTitle;
    item.installCalc = U(it.Attr("install"));
    long long cmd = 0;
    // A missing command leaves the id at 0, which cannot be given explicitly because the range
    // starts at 1.
    if (!it.Attr("command").empty() && !LayoutAttr::ToInt(it.Attr("command"), 1, UINT32_MAX, cmd))
        return b.Fail(it, "bad command id");
    item.commandID = uint32_t(cmd);
    if (std::string script = it.Attr("script"); !script.empty()) {
        auto s = m.scripts.FindScriptByName(U(script));
        if (!s)
            return b.Fail(it, "unknown script '" + script + "'");
        item.scriptKey = s->GetKey();
        item.flags |= CustomMenuItem::kOwnAction;
    }
    if (std::string sub = it.Attr("submenu"); !sub.empty()) {
        // Menu adds a menu only after its items have been read, so a menu cannot name itself as a
        // submenu here.
        const TNCustomMenu* menu = m.menus.FindMenuByName(U(sub));
        if (!menu)
            return b.Fail(it, "unknown submenu '" + sub + "'");
        item.submenuKey = menu->key;
        item.flags |= CustomMenuItem::kSubmenu;
    }
    unistring key = U(it.Attr("key"));
    if (key.size() > 1)
        return b.Fail(it, "a shortcut is one character");
    // 0 stands for no shortcut.
    item.shortcutKey = key.empty() ? 0 : key.str()[0];
    uint32_t modifiers = 0;
    if (!Bits(it.Attr("modifiers"), { { "shift", CustomMenuItem::kShift }, { "option", CustomMenuItem::kOption },
                { "command", CustomMenuItem::kCommand }, { "control", CustomMenuItem::kControl } }, modifiers))
        return b.Fail(it, "unknown shortcut modifier");
    item.shortcutModifiers = uint8_t(modifiers);
    return {};
}

// A menu of items, or with standard="yes" a stand-in for the program's
// menu of its base id.
DBError Menu(DBSolutionBuilder& b, Model& m, const Element& e)
{
    TNCustomMenu menu;
    menu.name = U(e.Attr("name"));
    // The title falls back to the menu's name when the attribute is missing.
    menu.title = U(e.Attr("title", e.Attr("name")));
    menu.titleCalc = U(e.Attr("titlecalc"));
    menu.installCalc = U(e.Attr("install"));
    long long base = 0;
    if (!e.Attr("base").empty() && !LayoutAttr::ToInt(e.Attr("base"), 1, INT16_MAX, base))
        return b.Fail(e, "bad base menu id");
    menu.baseMenuID = uint32_t(base);
    uint32_t modes = TNCustomMenu::kAllModes;
    if (!e.Attr("modes").empty()
        && !Bits(e.Attr("modes"),
            { { "browse", TNCustomMenu::kBrowse }, { "find", TNCustomMenu::kFind }, { "preview", TNCustomMenu::kPreview } },
            modes))
        return b.Fail(e, "unknown menu mode");
    // A built menu is marked for both platforms; the description only chooses the modes, and
    // without that choice it gets all of them.
    menu.flags = TNCustomMenu::kMac | TNCustomMenu::kWindows | modes;
    // A standard menu is only a reference to its base id, so it needs that id and may hold no
    // items of its own.
    if (Yes(e.Attr("standard"))) {
        if (!menu.baseMenuID)
            return b.Fail(e, "a standard menu needs its base menu id");
        if (!e.children.empty())
            return b.Fail(e, "a standard menu holds no items");
        menu.flags |= TNCustomMenu::kStandardMenu;
    }
    for (const auto& it : e.children) {
        CustomMenuItem item;
        // A separator takes only its flag; any attributes on it are not read.
        if (it.name == "separator") {
            item.flags |= CustomMenuItem::kSeparator;
        } else if (it.name != "item") {
            return b.Fail(it, "unknown element <" + it.name + "> in a menu");
        } else if (DBError err = MenuItem(b, m, it, item)) {
            return err;
        }
        menu.items.push_back(std::move(item));
    }
    if (Error err = m.menus.AddMenu(std::move(menu)))
        return b.Fail(e, "menu '" + e.Attr("name") + "' given twice", err.Code());
    return {};
}

// Collects the keys of the named menus in the order given. A child that is not a menu element
// fails with the same message as a menu that is not known.
DBError MenuSet(DBSolutionBuilder& b, Model& m, const Element& e)
{
    TNCustomMenuSet set;
    set.name = U(e.Attr("name"));
    for (const auto& it : e.children) {
        const TNCustomMenu* menu = it.name == "menu" ? m.menus.FindMenuByName(U(it.Attr("name"))) : nullptr;
        if (!menu)
            return b.Fail(it, "unknown menu '" + it.Attr("name") + "'");
        set.menuKeys.push_back(menu->key);
    }
    uint32_t key;
    if (Error err = m.sets.AddMenuSet(std::move(set), &key))
        return b.Fail(e, "menu set '" + e.Attr("name") + "' given twice", err.Code());
    // The key exists only once the set has been added. If several sets ask to be the default, the
    // last one read gets it.
    if (Yes(e.Attr("default")))
        m.sets.SetDefaultMenuSetKey(key);
    return {};
}

}

void TNSolutionBuilder::RegisterElements(DBSolutionBuilder& builder)
{
    // The handlers below share this Model and keep it alive for as long as the builder holds them.
    // Each call makes a fresh one, so two builds do not mix.
    auto model = std::make_shared<Model>();
    auto add = [&](const char* name, DBError (*fn)(DBSolutionBuilder&, Model&, const Element&)) {
        builder.RegisterElement(name, [model, fn](DBSolutionBuilder& b, const Element& e) -> DBError {
            model->used = true;
            return fn(b, *model, e);
        });
    };
    builder.AddFinishHandler([model](DBSolutionBuilder& b, const Element& root) { return model->Store(b, root); });
    add("layout", Layout);
    add("script", Script);
    add("menu", Menu);
    add("menuset", MenuSet);
    // Put aside without a layout and with object key 0, which makes it a trigger of the file's
    // windows.
    add("trigger", [](DBSolutionBuilder&, Model& m, const Element& e) -> DBError {
        m.triggers.push_back({ {}, 0, e });
        return {};
    });
    // A folder is a pair of entries in the catalog's order, with its members between them. The
    // layouts go through the same function as those outside a folder, so the same checks apply,
    // and a folder cannot hold another folder.
    add("layoutfolder", [](DBSolutionBuilder& b, Model& m, const Element& e) -> DBError {
        m.layouts.GetOrder().AppendFolder(U(e.Attr("name")));
        for (const auto& c : e.children) {
            if (c.name != "layout")
                return b.Fail(c, "a layout folder holds layouts only");
            if (DBError err = Layout(b, m, c))
                return err;
        }
        // Closes the folder; without this entry the layouts that follow would fall inside it.
        m.layouts.GetOrder().AppendEndFolder();
        return {};
    });
    add("scriptfolder", [](DBSolutionBuilder& b, Model& m, const Element& e) -> DBError {
        m.scripts.GetOrder().AppendFolder(U(e.Attr("name")));
        for (const auto& c : e.children) {
            if (c.name != "script")
                return b.Fail(c, "a script folder holds scripts only");
            if (DBError err = Script(b, m, c))
                return err;
        }
        m.scripts.GetOrder().AppendEndFolder();
        return {};
    });
}

Error TNSolutionBuilder::Build(const std::filesystem::path& description, const std::filesystem::path& output,
    std::string& message)
{
    std::error_code ec;
    std::filesystem::path temp = output;
    temp += ".building";
    // Clears what an interrupted build left behind, including the database's side files, which
    // must not be paired with a new main file. Errors are ignored here since the files are usually
    // not there.
    for (const char* side : { "", "-wal", "-shm" })
        std::filesystem::remove(temp.string() + side, ec);
    DBSolutionBuilder builder;
    RegisterElements(builder);
    Error e = builder.BuildFromFile(description, temp);
    // Taken before the error check, so the caller has the builder's message on failure as well.
    message = builder.GetMessage();
    if (e)
        return e;
    // The output is touched only here. The temporary name is the output's name with an ending, so
    // both lie in the same folder, and an existing output is replaced by the finished file.
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        message = "cannot move the file into place: " + ec.message();
        std::filesystem::remove(temp, ec);
        return Error(DBErr::kDiskIO);
    }
    return {};
}

std::string TNSolutionBuilder::PrimaryFileName()
{
    return DBResource::GetResourceString(329, 1937).ToUTF8() + DBResource::GetResourceString(229, 5).ToUTF8();
}

}
