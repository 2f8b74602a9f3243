#pragma once

// Self-update: the offer, the package, the install script and the updater.

#include "services/tavi_update_offer.h"
#include "services/tavi_update_package.h"
#include "services/tavi_update_script.h"
#include "services/tavi_updater.h"
