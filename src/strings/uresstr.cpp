#include "uresstr.h"
#include <QCoreApplication>

#define FLS_RESSTR(name, text) \
    QString name() { return QCoreApplication::translate("uresstr", text); }
// A source text that reads otherwise in another language where it is used so: the
// text and the use that tells it apart (QT_TRANSLATE_NOOP3).
#define FLS_RESSTR_AS(name, text_and_use)                                  \
    QString name()                                                         \
    {                                                                      \
        static const char *const t[2] = text_and_use;                      \
        return QCoreApplication::translate("uresstr", t[0], t[1]);         \
    }
#include "uresstr_texts.h"
#undef FLS_RESSTR_AS
#undef FLS_RESSTR
