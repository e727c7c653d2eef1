// Linked into sanitizer builds only. Qt's tray support keeps a D-Bus
// interface description in a cache it never frees; that is Qt's, not a
// leak of ours, and it must not fail every run that looks for a tray.
// The quick unwinder sees no deeper than Qt's D-Bus library, so that is
// what is named.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6DBus.so\n";
}
