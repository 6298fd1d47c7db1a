#include "importexport/ImportMenuMapping.h"

#include "Trellis/TNTranslationData.h"

#include <array>
#include <utility>

namespace ImportMenuMapping {

namespace {

using Vireo::TNTranslationData;

constexpr std::array<std::pair<short, Vireo::QuadChar>, 11> kPositions { {
    { 1, TNTranslationData::FTAllAvailable },
    { 2, TNTranslationData::FTTNNova },
    { 3, TNTranslationData::FTTabSep },
    { 4, TNTranslationData::FTCommaSep },
    { 5, TNTranslationData::FTMerge },
    { 6, TNTranslationData::FTExcel2003 },
    { 7, TNTranslationData::FTExcel2007 },
    { 8, TNTranslationData::FTDBase },
    { 9, TNTranslationData::FTXML },
    { 10, TNTranslationData::FTODBC },
    { 13, TNTranslationData::FTBatchFile },
} };

}

Vireo::QuadChar MenuToType(short position)
{
    for (const auto& [p, type] : kPositions)
        if (p == position)
            return type;
    return TNTranslationData::FTAllAvailable;
}

short TypeToMenu(Vireo::QuadChar type)
{
    for (const auto& [p, t] : kPositions)
        if (t == type)
            return p;
    return 1;
}

}
