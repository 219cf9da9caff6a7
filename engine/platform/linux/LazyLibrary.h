#pragma once

#include <cstddef>
#include <string>

namespace mosaic {

// Shared libraries that the first frame does not need (system-font text,
// HTTP, WebSocket, audio, the window, some image formats) are not linked:
// the engine calls entry points of its own (LazyLibraryStubs.S) that open the
// library on the first call of any of its functions. A library that cannot be
// opened, or lacks a function, ends the process with a message naming it.
namespace lazylibrary {

// Opens the libraries of system-font text (Pango, Cairo, GLib, fontconfig,
// FreeType) on a thread of its own and returns at once, so that a game's
// first label finds them open. A call of one of their functions meanwhile
// waits for its library; one that cannot be opened is left to that call to
// report. Later calls do nothing.
void openSystemFontLibrariesInBackground();

// Opens now the library whose file name starts with `stem` ("libopenal.so"),
// for a caller that can do without it: false, with the loader's reason in
// `why`, when it cannot be opened (a file missing, or no room to map it),
// instead of ending the process at its first call. True when it is open,
// and for a library that is linked (or not in the list).
bool openOrSayWhy(const char* stem, std::string* why);

// How many of the libraries are open so far (for tests and diagnostics).
size_t openCount();
// Whether the library of that file name (as in LazyLibrarySymbols.def) is open.
bool isOpen(const char* soname);

}  // namespace lazylibrary
}  // namespace mosaic
