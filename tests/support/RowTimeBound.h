#pragma once
// Every row of a table (a value-parameterized case) runs under a time bound:
// a row that opens, reads or waits on outside state (a file that turned out
// to be a named pipe, a socket, a child process) and blocks there fails by
// its name within the bound, instead of holding its binary until CTest's
// timeout of the whole shard or a person ends it. A blocked open() or read()
// cannot be undone from inside the process, so past the bound a watchdog
// thread says which row ran over, as GoogleTest names a failing case, and
// ends the binary with status 1.
//
// The test main installs it for every binary; a row that needs a bound of its
// own (shorter, to show the bound, or longer, a measured slow row) calls
// boundThisRow() as it starts.

#include <chrono>

namespace mosaic_test {

// A row of any table here ends in seconds (a shard of a few hundred rows
// runs in at most half a minute on two busy cores): one that is still running
// after a minute is waiting on something that will not come. The sanitizers
// run the same rows some four times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::chrono::seconds kRowTimeBound{240};
#else
constexpr std::chrono::seconds kRowTimeBound{60};
#endif

// Installs the watchdog as a listener of GoogleTest's events: each row is
// bounded from its start to its end (its fixture's set-up and tear-down
// included). Call once, after InitGoogleTest.
void installRowTimeBound();

// The running row's bound, counted from now.
void boundThisRow(std::chrono::milliseconds bound);

}  // namespace mosaic_test
