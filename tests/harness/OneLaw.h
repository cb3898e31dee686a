#pragma once

// The one law between client and server, shared with the tests of the layers that talk to the server.

#include "server/OneLaw.h"  // IWYU pragma: export
