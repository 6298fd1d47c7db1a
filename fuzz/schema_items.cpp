// Schema items pasted from the clipboard, which another program may have
// filled: the bytes under the script-step type are read as the item list's
// document and pasted into a small script; the same bytes read as themes
// give only well-formed themes, which write out and read back the same.
#include "importexport/ItemExchange.h"
#include "importexport/XMLItemExListType.h"
#include "text/XScrap.h"

#include "Trellis/ScriptStepList.h"

#include <cstdint>
#include <vector>

namespace {

Vireo::RefCountedObjPtr<Vireo::TN_XML_Results> NewDocument()
{
    return Vireo::RefCountedObjPtr<Vireo::TN_XML_Results>(new Vireo::TN_XML_Results);
}

void ReadThemes(const uint8_t* data, size_t size)
{
    XMLThemeExList themes(NewDocument());
    if (themes.Load(data, size) || themes.empty())
        return;
    XMLThemeExList copy(NewDocument());
    if (copy.CreateFrom(themes))
        __builtin_trap();
    std::string text;
    copy.GetAsUTF8Text(text);
    XMLThemeExList again(NewDocument());
    if (again.Load(text.data(), text.size()) || again.size() != themes.size())
        __builtin_trap();
    for (size_t i = 0; i < themes.size(); ++i) {
        Vireo::TNThemeData a, b;
        auto* first = dynamic_cast<Vireo::XMLThemeEx*>(themes[i].get());
        auto* second = dynamic_cast<Vireo::XMLThemeEx*>(again[i].get());
        if (!first || !second || !first->GetTheme(a) || !second->GetTheme(b) || a.name != b.name
            || a.baseName != b.baseName || a.custom != b.custom)
            __builtin_trap();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    XScrap::Clear();
    XScrap::PutScrap(XScrap::kType_XMSS, data, int64_t(size));
    Vireo::ScriptStepListIter steps(new Vireo::ScriptStepList({ Vireo::TNScriptStep(68), Vireo::TNScriptStep(70) }));
    const std::vector<Vireo::TNScriptStep> before = steps->Steps();
    // A refused paste leaves the script as it was; only the scan of the
    // pasted script's blocks fails after the steps went in.
    const Vireo::Error error = PasteScriptSteps(steps, 0);
    if (error && error.Code() != 3702 && error.Code() != 3703 && steps->Steps() != before)
        __builtin_trap();
    CopyScriptSteps(steps, { 0, 1 });
    ReadThemes(data, size);
    return 0;
}
