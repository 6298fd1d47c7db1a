#pragma once

#include <cstdint>

namespace Vireo {
class TNWindowModel;
}

// What the clipboard holds, as the edit commands judge a paste.
namespace SCRAP {

// The kinds of clipboard data; bit n of the word below is the kind n.
enum : int32_t {
    stText = 1,
    stWText = 2,
    stPict = 3,
    stSnd = 4,
    stEPS = 6,
    stMoov = 7,
    stMeta = 8,
    stBitMap = 9,
    stWave = 12,
    stHDrop = 15,
    stGIF = 17,
    stJPEG = 18,
    stUnicode = 19,
    stFileEnclosure = 21,
    stFileReference = 22,
    stStreamList = 23,
    stPDF = 24,
    stZLIB = 25,
    stFURL = 26,
    stPNG = 27,
    stVideo = 28,
    stAudio = 29,
    stXMLO2 = 30,
    stTNds = 31,
    // Lies outside the word: never recorded.
    stXMLD = 32,
};

constexpr uint32_t Bit(int32_t kind) { return kind >= 0 && kind < 32 ? uint32_t(1) << kind : 0; }

// The kinds a paste of text takes, and those a container field takes.
inline constexpr uint32_t kTextKinds = Bit(stText) | Bit(stWText) | Bit(stUnicode);
inline constexpr uint32_t kContainerKinds = Bit(stPict) | Bit(stSnd) | Bit(stEPS) | Bit(stMoov) | Bit(stMeta)
    | Bit(stBitMap) | Bit(stWave) | Bit(stHDrop) | Bit(stGIF) | Bit(stJPEG) | Bit(stFileEnclosure)
    | Bit(stFileReference) | Bit(stPDF) | Bit(stZLIB) | Bit(stFURL) | Bit(stPNG) | Bit(stVideo) | Bit(stAudio);

// The kinds found by the last Examine; nothing clears it in between.
extern uint32_t gTypesAvail;

// Records which kinds the general clipboard holds now; a file drop does
// not count in a window in layout mode.
void Examine(const Vireo::TNWindowModel* window);

inline bool Has(int32_t kind) { return (gTypesAvail & Bit(kind)) != 0; }

}
