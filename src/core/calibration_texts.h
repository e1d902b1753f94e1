// Why the sensor refused a calibration: the text for its calibration error code, as
// the Calibration page's error box and fls-cli show it.
#pragma once

#include <QString>
#include <QtGlobal>

// 1 and 13: unstable level; 2: "inverted" calibration (the full tank's frequency not
// below the empty tank's); 3: the two points too close; anything else, 0 included:
// an unknown error.
QString CalibErrorText(quint8 code);
