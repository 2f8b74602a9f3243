/*
 * Creates the one shared TaviJump on first use, never deleting it.
 */
#include "tavi_jump.h"

namespace numerology {

TaviJump& taviJump()
{
    static TaviJump* one = new TaviJump;
    return *one;
}

} // namespace numerology
