// Named texts: Technological page, the data log and the two-sensor log. Expanded inside uresstr_texts.h;
// no include guard.
