#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class TNDocWindow;
struct AEDesc;
using AppleEvent = AEDesc;

// An event a Send Event step sends.
struct AEExecType {
    uint32_t eventClass = 0;
    uint32_t eventID = 0;
    bool waitForReply = false;
    bool copyResult = false;
    bool bringToFront = false;
    // 1 the calculation's text, 2 the stored text, otherwise the document.
    int16_t kind = 0;
    // "NUTD": the application that opens the document.
    uint32_t signature = 0;
    Vireo::unistring text;
};

// The signature that means no application was given.
extern const uint32_t gDummy;

// Whether programs with the signature are their own documents.
bool AEIsAppletSignature(uint32_t signature);
// Resolves the document against the window's file, builds the event and
// sends it to the running application or launches the application with it.
Vireo::Error AESendExternal(TNDocWindow* window, const AEExecType& exec, const std::vector<std::filesystem::path>& paths);
Vireo::Error AEMakeAppleEvent(TNDocWindow* window, const AEExecType& exec, AppleEvent* event, uint32_t signature,
    const std::filesystem::path& document);
Vireo::Error AELaunch(const std::filesystem::path* application, const AppleEvent& event, bool bringToFront);
// The signature of the application that opens the document; gDummy when none is known.
uint32_t GetPreferredApp(const std::filesystem::path& document);
// Opens the file with the desktop's opener; with arguments, starts the
// program at the path with them instead.
Vireo::Error SendOpenEvent(const std::filesystem::path& path, const std::optional<std::vector<Vireo::unistring>>& arguments);
