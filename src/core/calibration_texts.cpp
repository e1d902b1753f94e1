// The calibration refusal texts (see calibration_texts.h).
#include "calibration_texts.h"

#include "uresstr.h"

// Turns a calibration error code into message text through one switch, whose default catches every
// code without a case.
QString CalibErrorText(quint8 code)
{
    switch (code) {
    case 1:
    case 13: return msg_mfsc_sens_calib_unstable();
    case 2: return msg_mfsc_sens_calib_invert();
    case 3: return msg_mfsc_sens_calib_small();
    default: return msg_mfsc_sens_calib_err();
    }
}
