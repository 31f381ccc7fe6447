// The virtual keyboard protocol's interface tables, as wayland-scanner writes them, compiled with
// the rest of the test. The client header comes first: its declarations give the tables the C
// names the Wayland library looks for. The tables' "hidden" visibility then comes after a plain
// declaration, which the compiler notes and ignores; the test is one program, so it changes
// nothing.

#include "virtual-keyboard-unstable-v1-client.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "virtual-keyboard-unstable-v1-protocol.c"
#pragma GCC diagnostic pop
