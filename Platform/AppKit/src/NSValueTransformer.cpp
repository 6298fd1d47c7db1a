/*
 * Keeps value transformers by name in one process-wide map that holds a reference to each; setting
 * a null transformer removes the name.
 */
#include "AppKit/NSValueTransformer.h"

#include <map>

NS_DEFINE_CLASS_FACTORY(NSValueTransformer, NSObject, nullptr)

namespace {

std::map<std::string, NSRef<NSValueTransformer>>& Registry()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialization.
    static std::map<std::string, NSRef<NSValueTransformer>> registry;
    return registry;
}

}

void NSValueTransformer::setValueTransformerForName(NSRef<NSValueTransformer> transformer, const std::string& name)
{
    if (!transformer) {
        Registry().erase(name);
        return;
    }
    Registry()[name] = std::move(transformer);
}

NSValueTransformer* NSValueTransformer::valueTransformerForName(const std::string& name)
{
    auto it = Registry().find(name);
    // The pointer is borrowed: replacing or removing the name drops the registry's reference to
    // it.
    return it == Registry().end() ? nullptr : it->second.get();
}

std::vector<std::string> NSValueTransformer::valueTransformerNames()
{
    std::vector<std::string> names;
    for (const auto& [name, transformer] : Registry())
        names.push_back(name);
    return names;
}

void NSValueTransformer::removeAll() { Registry().clear(); }
