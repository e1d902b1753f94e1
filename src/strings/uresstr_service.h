// Named texts: Service page and its password dialogs. Expanded inside uresstr_texts.h;
// no include guard.
