/*
 * Creates one shared key generator on first use and never deletes it.
 */
#include "files/KeyGeneratorSingleton.h"

KeyGeneratorSingleton& KeyGeneratorSingleton::Instance()
{
    static KeyGeneratorSingleton* instance = new KeyGeneratorSingleton;
    return *instance;
}
