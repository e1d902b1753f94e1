// Named texts: Firmware update dialog and fls-cli firmware commands. Expanded inside uresstr_texts.h;
// no include guard.
