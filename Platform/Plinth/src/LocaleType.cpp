#include "Plinth/LocaleType.h"

namespace Vireo::Locale {

namespace {

struct Language {
    int32_t type;
    const char* name;
    const char* icu;
};

constexpr Language kLanguages[] = {
    { 2, "French", "fr" },
    { kEnglish, "English", "en" },
    { 4, "German", "de" },
    { 5, "Spanish", "es" },
    { 6, "Swedish", "sv" },
    { 7, "Danish", "da" },
    { kUnicode, "Unicode", "" },
};

}

Type GetTypeFromNonLocalizedName(const std::string& name)
{
    for (const Language& l : kLanguages)
        if (name == l.name)
            return Type(l.type);
    return kSystem;
}

std::string GetICUName(Type type)
{
    for (const Language& l : kLanguages)
        if (l.type == type)
            return l.icu;
    return {};
}

}
