/*
 * Chops all trailing line feeds; those inside the text stay.
 */
#include "dialogs/layout/ShownTitle.h"

QString shownTitle(QString title)
{
    while (title.endsWith('\n'))
        title.chop(1);
    return title;
}
