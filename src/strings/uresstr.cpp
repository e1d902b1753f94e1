#include "uresstr.h"
#include <QCoreApplication>

#define FLS_RESSTR(name, text) \
    QString name() { return QCoreApplication::translate("uresstr", text); }
#include "uresstr_texts.h"
#undef FLS_RESSTR
