#pragma once

#include <QString>

// Input as a message echoes it back: a port, a value, a file name or a plan cell, with each
// control character written out (\t, \n, \r, else \xNN), so that what was typed or read
// can neither hide in a message nor act on the terminal that shows it.
QString Shown(const QString& input);
