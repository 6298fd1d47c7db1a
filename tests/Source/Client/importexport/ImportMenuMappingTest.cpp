#include "importexport/ImportMenuMapping.h"

#include "Trellis/TNTranslationData.h"

#include <gtest/gtest.h>

using Vireo::TNTranslationData;

TEST(ImportMenuMapping, PositionsAndTypesMapBothWays)
{
    const struct {
        short position;
        Vireo::QuadChar type;
    } table[] = {
        { 1, TNTranslationData::FTAllAvailable }, { 2, TNTranslationData::FTTNNova }, { 3, TNTranslationData::FTTabSep },
        { 4, TNTranslationData::FTCommaSep }, { 5, TNTranslationData::FTMerge }, { 6, TNTranslationData::FTExcel2003 },
        { 7, TNTranslationData::FTExcel2007 }, { 8, TNTranslationData::FTDBase }, { 9, TNTranslationData::FTXML },
        { 10, TNTranslationData::FTODBC }, { 13, TNTranslationData::FTBatchFile },
    };
    for (const auto& row : table) {
        EXPECT_EQ(ImportMenuMapping::MenuToType(row.position), row.type) << row.position;
        EXPECT_EQ(ImportMenuMapping::TypeToMenu(row.type), row.position) << row.position;
    }
    for (short gap : { 0, 11, 12, 14, -1 })
        EXPECT_EQ(ImportMenuMapping::MenuToType(gap), TNTranslationData::FTAllAvailable) << gap;
    for (Vireo::QuadChar other : { TNTranslationData::FTNone, TNTranslationData::FTHTML })
        EXPECT_EQ(ImportMenuMapping::TypeToMenu(other), 1);
}
