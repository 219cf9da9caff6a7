#pragma once

namespace mosaic {

// Debian builds Chipmunk with its debug checks on, and the library's first
// cpSpaceInit prints a two-line banner ("Initializing cpSpace - Chipmunk
// v7.0.3 (Debug Enabled)") to standard output, into the middle of the log.
// This makes and frees that first space with standard output pointed at
// /dev/null, so later spaces print nothing. It swaps the process's file
// descriptor 1: call it while no other thread can write (at the top of
// main). Later calls do nothing.
void quietChipmunkBanner();

}  // namespace mosaic
