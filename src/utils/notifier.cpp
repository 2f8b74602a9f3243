/*
 * Hands out one shared Notifier, built on the first call and not destroyed at exit.
 */
#include "notifier.h"

namespace numerology {

Notifier& notifier()
{
    static Notifier* one = new Notifier;
    return *one;
}

} // namespace numerology
