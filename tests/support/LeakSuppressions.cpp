// LeakSanitizer asks for this at start-up: caches that system libraries keep
// for the life of the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           // The web engine's script runtime keeps its atoms and global objects.
           "leak:libjavascriptcoregtk-4.1.so\n"
           // What a library allocates once while it is loaded (GLib's quark table).
           "leak:_dl_init\n";
}
