#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"

#include <string>
#include <vector>

// What the system's Services menu may take from the front document window
// and put into it, as pasteboard type names; a request is carried out by
// the ordinary Copy and Paste commands.

// Appends the pasteboard type of a clipboard code ("NSStringPboardType"
// for text, ...; the code's four characters for others). Nothing for a
// null list or a zero code.
void AddTypeCodeToArray(Vireo::QuadChar code, std::vector<std::string>* array);
// The types the front window can send: text while a field is edited and
// Copy is enabled; nothing otherwise.
void SCRAP_GetAvailableAppServiceDataTypes_Wrapper(std::vector<std::string>* array);
// The types it can take: text while a field is edited, pictures, sounds
// and files while a container field is active; nothing otherwise.
void SCRAP_GetAcceptableAppServiceDataTypes_Wrapper(std::vector<std::string>* array);

// Shows help for a help context given by the Cocoa side (empty when none).
void TNHelpCocoa_ShowHelpFor(const Vireo::unistring* contextText);
