/*
 * Gives the last day number of an employee's working year, as the year reports it.
 */
#include "core/dagen/Werkjaar.h"

int LaatsteDagnummerWerkjaar(const TWerknemerJaar& jaar) {
    return jaar.LaatsteDagnummer();
}
