/*
 * Gives each transfer format a compile-time four-character code, held as static constants so that
 * no instance is needed.
 */
#pragma once

#include "Plinth/QuadChar.h"

namespace Vireo {

// The file types of import and export.
struct TNTranslationData {
    static constexpr QuadChar FTAllAvailable { 'A', 'L', 'L', ' ' };
    // Built from a single zero, not four letters, so it differs from every format code below.
    static constexpr QuadChar FTNone { 0 };
    static constexpr QuadChar FTTNNova { 'T', 'N', 'P', '2' };
    static constexpr QuadChar FTTabSep { 'T', 'A', 'B', 'S' };
    static constexpr QuadChar FTCommaSep { 'C', 'S', 'V', ' ' };
    static constexpr QuadChar FTMerge { 'M', 'E', 'R', 'G' };
    // The trailing space fills the fourth place; only that character separates this code from
    // XLSX.
    static constexpr QuadChar FTExcel2003 { 'X', 'L', 'S', ' ' };
    static constexpr QuadChar FTExcel2007 { 'X', 'L', 'S', 'X' };
    static constexpr QuadChar FTDBase { 'D', 'B', 'F', ' ' };
    static constexpr QuadChar FTXML { 'X', 'M', 'L', ' ' };
    static constexpr QuadChar FTODBC { 'O', 'D', 'B', 'C' };
    static constexpr QuadChar FTBatchFile { 'B', 'T', 'C', 'H' };
    static constexpr QuadChar FTHTML { 'H', 'T', 'M', 'L' };
};

}
