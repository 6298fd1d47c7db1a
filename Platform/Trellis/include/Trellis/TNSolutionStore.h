#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNCustomMenuCatalog.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNScriptCatalog.h"
#include "Trellis/ScriptTriggerList.h"

#include <functional>

namespace Vireo {

class DBFile;
class HBFile;

// The solution part of a file in the engine's keyed storage: layouts (in
// their XML form) under KLayoutDefs, scripts under KScriptDefs, each
// member under KItems by its key with the custom order under KDescription,
// and the custom menus and menu sets under KMenuDefs.
class TNSolutionStore {
public:
    // Reads everything or nothing; error 805 when what is stored is damaged.
    static Error Load(DBFileUser& user, TNLayoutCatalog& layouts, TNScriptCatalog& scripts, TNCustomMenuCatalog& menus,
        TNCustomMenuSetCatalog& sets);
    // Replaces what is stored, in one savepoint.
    static Error Save(DBFileUser& user, const TNLayoutCatalog& layouts, const TNScriptCatalog& scripts,
        const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets);
    // Replaces every stored layout (whatever its form) by the catalogue's.
    static Error SaveLayouts(HBFile& file, const TNLayoutCatalog& layouts);
    // Writes the scripts' order beside the scripts stored under KItems.
    static Error SaveScriptOrder(HBFile& file, const TNCatalogOrder& order, uint32_t nextKey);
    // After a recovery: leaves out the layouts and scripts that cannot be
    // read (the custom menus only as a whole), mends the orders to name
    // what is left and writes the result back; mended counts what was left
    // out or mended (0: nothing is written).
    static Error Repair(DBFile& file, size_t& mended);
    // Passes every step of every stored script to change, whatever the
    // file's version, and writes back the scripts it changed (change
    // answers true). Error 805 when a script cannot be read.
    static Error ChangeScriptSteps(HBFile& file, const std::function<bool(TNScriptStep&)>& change);
    // Passes every object of every stored layout to change and writes back
    // the layouts it changed (change answers true). Error 805 when a
    // layout cannot be read. With takes, only the layouts it answers true for.
    static Error ChangeLayoutObjects(HBFile& file, const std::function<bool(LayoutObject&)>& change,
        const std::function<bool(const TNLayout&)>& takes = nullptr);
    // The same for the own steps of the custom menu items that have one.
    static Error ChangeMenuItemSteps(HBFile& file, const std::function<bool(TNScriptStep&)>& change);
    // The triggers of the file's windows, under KLocalToFile + KScriptDefs
    // (none stored reads as none); error 805 when what is stored is damaged.
    static Error LoadWindowTriggers(const HBFile& file, ScriptTriggerList& out);
    static Error SaveWindowTriggers(HBFile& file, const ScriptTriggerList& triggers);
    // The record of a file's custom menus and menu sets, and back (false
    // for a damaged one, which leaves the catalogues in no known state).
    static std::vector<uint8_t> EncodeMenus(const TNCustomMenuCatalog& menus, const TNCustomMenuSetCatalog& sets);
    static bool DecodeMenus(const std::vector<uint8_t>& bytes, TNCustomMenuCatalog& menus, TNCustomMenuSetCatalog& sets);
    // The record of a trigger list, and back (false for a damaged one).
    static std::vector<uint8_t> EncodeTriggers(const ScriptTriggerList& triggers);
    static bool DecodeTriggers(const std::vector<uint8_t>& bytes, ScriptTriggerList& out);
    // A step's option words in the form scripts kept before their settings
    // ("key=value" or bare words separated by ';') as its settings; words
    // without a setting are kept as they were under a setting of their own.
    static void ConvertEarlierStepOptions(const unistring& options, TNScriptStep& step);
};

}
