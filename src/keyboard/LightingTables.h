#pragma once

// The lighting tables are shared by every device page and live with the model; this name is
// kept for the keyboard's own code.
#include "model/LightingTables.h"
