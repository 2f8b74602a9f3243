/*
 * Drops jump requests that would lead nowhere new and passes the rest to post().
 */
#include "app/tavi_jump.h"

namespace numerology {

void TaviJump::jumpTo(const QString& tab)
{
    if (tab.isEmpty() || tab == QLatin1String("home"))
        return;
    post(tab);
}

} // namespace numerology
