#pragma once

#include "services/tavi_link.h"

namespace numerology {

class NumStore;

/// How the shared profile maps onto the store: this app's details for sharing, and another
/// app's details taken in.
namespace profile_sync {

TaviProfile profileOf(const NumStore& store);
/// Takes the name and date of birth (the date only with a name), the mobile, the business and
/// the vehicle and house identifiers; empty values leave the store as it is.
void apply(NumStore& store, const TaviProfile& values);
/// Hands the store's mapping to the link, which takes over a waiting profile at once.
void connect(TaviLink& link, NumStore& store);

} // namespace profile_sync

} // namespace numerology
