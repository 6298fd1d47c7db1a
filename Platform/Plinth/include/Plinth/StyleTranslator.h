#pragma once

#include "Plinth/CharacterStyle.h"

namespace Vireo {

// Rewrites styles taken from one file into another file's terms.
class StyleTranslator {
public:
    virtual ~StyleTranslator() = default;
    virtual void TranslateCharacterStyle(CharacterStyle& style) = 0;
};

}
