#pragma once

#include <cstdint>
#include <string>

namespace Vireo {

using SystemFontID = uint32_t;

// The installed fonts by system font id. Id 0 is the user's default UI font.
class SystemFontManager {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";

    static SystemFontID RegisterFamily(const std::string& family);
    // The family of an id; the default family for an unknown one.
    static std::string GetFamily(SystemFontID id);
    // Non-zero for fonts of a non-Roman script.
    static int32_t GetCodeSet(SystemFontID id);
    // Chooses the installed font for id and face: the face left to synthesise
    // is what the font does not have; Core Text decides that per trait, so
    // the face is passed through.
    static void MapToBestSystem(SystemFontID id, uint16_t face, SystemFontID& outId, uint16_t& outFace);
};

}
