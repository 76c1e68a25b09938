#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's own picture, drawn by the program so that it looks the same everywhere: a
// year calendar page with a few booked days. The splash screen, the about box and the
// window icon show it.
QPixmap Productbeeld(const QSize& grootte);
QIcon Programmaicoon();
