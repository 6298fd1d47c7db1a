#pragma once

// The edition the program is built as.
class ProductEdition {
public:
    // The developer edition, whose alerts explain problems in its own words.
    static bool IsBrandedDeveloper();
};
