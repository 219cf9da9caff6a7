// The object the test binaries take their precompiled header from.
