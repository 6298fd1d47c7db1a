/*
 * Composes the text that tells the user which script a trigger runs. The short form is the quoted
 * script name, with a prefix if the script is in another file; the long form adds that file's name
 * and the parameter. A trigger without a script gives empty text.
 */
#include "scripts/ScriptNameFromTrigger.h"

#include "framework/XResString.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFileReference.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"

namespace {

constexpr int16_t kStrings = 129;
constexpr int16_t kUnknownScript = 154, kFromFile = 155, kExternal = 156, kNotAvailable = 157, kParameter = 158;
constexpr int16_t kOpenQuote = 1018, kCloseQuote = 1019;

Vireo::unistring Res(int16_t index) { return XGetResString(kStrings, index); }

}

void ScriptNameFromTrigger(Vireo::TNFileUser& file, const Vireo::ScriptTrigger& trigger, Vireo::unistring& out,
    bool longForm)
{
    out.clear();
    if (!trigger.HasScript())
        return;
    const Vireo::unistring open = Res(kOpenQuote), close = Res(kCloseQuote);
    Vireo::unistring fileText;
    Vireo::TNFileUser* scriptFile = &file;
    Vireo::DBFileUserPtr referenced;
    if (!trigger.GetFileReferenceKey().IsNull()) {
        Vireo::DBFileRefCatalog references(file.GetFile());
        // The name comes from this file's reference catalogue, so it can be shown while the other
        // file is closed.
        Vireo::unistring name;
        (void)references.GetMemberName(trigger.GetFileReferenceKey(), name);
        fileText = Res(kFromFile) + open.str() + name.str() + close.str();
        // Only a file already open is named: showing a trigger opens none.
        const Vireo::DBFileReference reference(references, trigger.GetFileReferenceKey());
        // Cleared so that a script number from the other file is never looked up in this one,
        // where it could belong to a different script.
        scriptFile = nullptr;
        if (reference.Exists() && !reference.GetReferencedFileUser(file, referenced, false))
            scriptFile = dynamic_cast<Vireo::TNFileUser*>(referenced.get());
        if (!scriptFile) {
            fileText += u' ';
            fileText += Res(kNotAvailable).str();
        }
        if (!longForm)
            out = Res(kExternal) + u": ";
    }
    auto script = scriptFile ? scriptFile->GetScriptCatalog().GetScript(trigger.GetScriptNumber()) : nullptr;
    // An unknown script replaces the text so far, prefix included, while a found name is added
    // after the prefix.
    if (script)
        out += (open + script->GetName().str() + close.str()).str();
    else
        out = Res(kUnknownScript);
    if (longForm) {
        out += fileText.str();
        if (!trigger.GetParamText().empty())
            out += (u"; " + Res(kParameter).str() + trigger.GetParamText().str());
    }
    // The opening quote is the parenthesis after a word elsewhere.
    const size_t first = out.str().find_first_not_of(u' ');
    // With an opening quote of " (" the text " (Print)" becomes "(Print)". Text of spaces alone
    // becomes empty.
    out.str().erase(0, first == std::u16string::npos ? out.str().size() : first);
}
