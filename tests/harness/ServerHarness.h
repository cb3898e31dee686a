#pragma once

// The real server on fixture tables, and a client that speaks the game's framing: the server tests' harness, which
// stands on core and data alone, shared with the tests of the layers that talk to the server.

#include "server/ServerHarness.h"  // IWYU pragma: export
