/*
 * Checks a name typed for a layout object and hands back the form to store. The two three-argument
 * overloads funnel into one four-argument check, which strips trailing spaces and then tests
 * length and uniqueness against the layout of the top document window. A refusal returns false,
 * leaves the output untouched and fills whichever of message and error was passed. An empty name,
 * or the lack of a document window, passes without these tests.
 */
#include "app/ObjectNameFormatter.h"

#include "app/CTNNovaApp.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

NS_DEFINE_CLASS_FACTORY(TNXObjectNameFormatter, TNXBridgeFormatter, nullptr)

TNXObjectNameFormatter::TNXObjectNameFormatter() { setFormatter(std::make_unique<ObjectNameFormatter>()); }

namespace {

constexpr int16_t kErrTooLong = 3951;
constexpr int16_t kErrNameInUse = 12;

// Removes U+0020 at the end only: "Box  " becomes "Box", while leading spaces and tabs stay. A
// name made of spaces alone becomes empty, which the formatter accepts.
Vireo::unistring WithoutTrailingSpaces(const Vireo::unistring& text)
{
    std::u16string s = text.str();
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    return Vireo::unistring(std::move(s));
}

// The object being named: the last selected one outside a group, else the
// first selected one.
Vireo::LayoutObject::Key NamedObject(const Vireo::LayoutObjectStore& store)
{
    std::vector<const Vireo::LayoutObject*> selected;
    for (size_t i = 0; i < store.Count(); ++i)
        if (store.GetObjectAt(i).HasFlag(Vireo::LayoutObject::kSelected))
            selected.push_back(&store.GetObjectAt(i));
    if (selected.empty())
        return Vireo::LayoutObject::kNoObjectKey;
    // With A (grouped), B and C (grouped) selected in store order, the walk from the back skips C
    // and returns B. Were B grouped too, the fallback below would return A.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (!(*it)->GetOwningGroup())
            return (*it)->GetKey();
    return selected.front()->GetKey();
}

void Refuse(int16_t code, Vireo::unistring text, Vireo::unistring* message, Vireo::Error* error)
{
    if (message)
        *message = std::move(text);
    if (error)
        *error = Vireo::Error(code, 0);
}

}

bool ObjectNameFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output,
    Vireo::unistring* message)
{
    return GetStringValue(input, output, message, nullptr);
}

bool ObjectNameFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output,
    Vireo::Error* error)
{
    return GetStringValue(input, output, nullptr, error);
}

bool ObjectNameFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output,
    Vireo::unistring* message, Vireo::Error* error)
{
    const Vireo::unistring name = WithoutTrailingSpaces(input);
    Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
    if (window && !name.empty()) {
        // The length counts char16_t units, so a character outside the basic plane takes two of
        // the allowed places.
        if (name.str().size() > kMaxNameLength) {
            Vireo::unistring text = XGetResString(329, 19);
            Vireo::Unicode::ParamText(text, Vireo::unistring(u"100"), {}, {}, {});
            Refuse(kErrTooLong, std::move(text), message, error);
            return false;
        }
        const Vireo::RefCountedObjPtr<Vireo::TNLayout>& layout = window->GetLayout();
        if (layout) {
            const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
            // With nothing selected, the key passed here is kNoObjectKey.
            if (!store.IsObjectNameUnique(name, NamedObject(store))) {
                Vireo::unistring text = XGetResString(329, 410);
                Vireo::Unicode::ParamText(text, name, {}, {}, {});
                Refuse(kErrNameInUse, std::move(text), message, error);
                return false;
            }
        }
    }
    output = name;
    return true;
}
