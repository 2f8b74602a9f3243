#pragma once

// Self-update: the offer, the package, the install script and the updater.

#include "tavi_update_offer.h"
#include "tavi_update_package.h"
#include "tavi_update_script.h"
#include "tavi_updater.h"
