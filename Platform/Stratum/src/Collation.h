#pragma once

struct sqlite3;

namespace Vireo {

// Registers the engine's collations ("tn_icu": ICU root order, strength
// secondary) and SQL functions (tn_words: word-start text match) on a
// connection.
void RegisterCollations(sqlite3* db);

}
