// What the .xls writer and the .xls reader of the tarir table share: the record
// numbers of the binary workbook format; and the set-up of libgsf, which makes the
// compound file around the workbook stream the writer writes.
#pragma once

// The GLib headers come before Qt's, whose keyword macros clash with them.
#include <gsf/gsf-utils.h>

#include <QtGlobal>

namespace Tarir::Biff {

// Record numbers.
enum : quint16 {
    kRecFormula = 0x0006,
    kRecEof = 0x000A,
    kRecDateMode = 0x0022,
    kRecFilePass = 0x002F,
    kRecFont = 0x0031,
    kRecContinue = 0x003C,
    kRecWindow1 = 0x003D,
    kRecCodepage = 0x0042,
    kRecColInfo = 0x007D,
    kRecBoundSheet = 0x0085,
    kRecPalette = 0x0092,
    kRecMulRk = 0x00BD,
    kRecMulBlank = 0x00BE,
    kRecRString = 0x00D6,
    kRecXf = 0x00E0,
    kRecSst = 0x00FC,
    kRecLabelSst = 0x00FD,
    kRecExtSst = 0x00FF,
    kRecDimensions = 0x0200,
    kRecBlank = 0x0201,
    kRecNumber = 0x0203,
    kRecLabel = 0x0204,
    kRecBoolErr = 0x0205,
    kRecString = 0x0207,
    kRecWindow2 = 0x023E,
    kRecRk = 0x027E,
    kRecStyle = 0x0293,
    kRecFormat = 0x041E,
    kRecBof = 0x0809,
};

// libgsf wants its set-up once before its first use.
inline void InitGsf()
{
    static const bool done = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace Tarir::Biff
