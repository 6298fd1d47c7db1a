#pragma once

#include "Plinth/NotificationSubject.h"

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
    // Non-zero for fonts of a non-Roman script: the code set a document
    // gave the family (SetCodeSet), else 0.
    static int32_t GetCodeSet(SystemFontID id);
    static void SetCodeSet(SystemFontID id, int32_t codeSet);
    // The family text of the id is drawn in: its own when installed; for a
    // family of an East Asian code set that is not, the one the system shows
    // that script in, so the text stays readable.
    static std::string GetDrawingFamily(SystemFontID id);
    // Chooses the installed font for id and face: the face left to synthesise
    // is what the font does not have; Core Text decides that per trait, so
    // the face is passed through.
    static void MapToBestSystem(SystemFontID id, uint16_t face, SystemFontID& outId, uint16_t& outFace);

    static constexpr SystemFontID kNoFont = 0xFFFFFFFF;
    // The installed family of that name (case ignored) that covers the code
    // set's language (4 Japanese, 5 traditional and 6 simplified Chinese,
    // 11 Korean; any other: no language); kNoFont when none is installed.
    static SystemFontID GetFontByName(const std::string& name, int32_t codeSet);
    // The font this system shows input-method text in: the family the font
    // configuration chooses for the code set's language, serif or sans
    // serif; kNoFont when it knows no font at all.
    static SystemFontID GetInputMethodFont(int32_t codeSet, bool serif);

    // Notifies its observers when the installed fonts changed.
    static NotificationSubject& InstalledFontsSubject();
    // Reads the font configuration again when fonts were added or removed
    // since it was read, and then notifies; true when it did.
    static bool CheckForInstalledFontChanges();
};

}
