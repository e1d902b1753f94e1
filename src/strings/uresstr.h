// Every text the program writes at run time, by name. The Russian text is the
// source; other languages come from the translation catalogues (context "uresstr").
#pragma once
#include <QString>

#define FLS_RESSTR(name, text) QString name();
#define FLS_RESSTR_AS(name, text_and_use) QString name();
#include "uresstr_texts.h"
#undef FLS_RESSTR_AS
#undef FLS_RESSTR
