/*
 * Answers false to the branded developer question in all cases.
 */
#include "framework/ProductEdition.h"

bool ProductEdition::IsBrandedDeveloper() { return false; }
