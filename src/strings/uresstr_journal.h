// Named texts: Journal page, its text export and fls-cli journal. Expanded inside uresstr_texts.h;
// no include guard.
