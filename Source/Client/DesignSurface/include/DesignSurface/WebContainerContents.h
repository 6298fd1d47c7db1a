#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <string>
#include <string_view>

// Text made safe for HTML element content and quoted attribute values.
std::string HTMLEscapeForPage(std::string_view utf8);

// The page that shows an interactive container: the stored file's name
// and size, or a note that the field is empty. Every text that comes from
// the data or the caller is escaped.
std::string GenerateWebContainerContents(const Vireo::DBData& data, const Vireo::CoordRect& rect,
    const Vireo::unistring& title);
