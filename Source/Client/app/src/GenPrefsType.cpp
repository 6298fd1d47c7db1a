/*
 * Defines the storage of the two global preference objects.
 */
#include "app/GenPrefs2Type.h"
#include "app/GenPrefsType.h"

GenPrefsType gGenPrefs;
GenPrefs2Type gGenPrefs2;
