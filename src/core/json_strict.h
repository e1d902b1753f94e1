// What Qt's JSON parser lets pass silently: a key given twice in one object (the later
// one wins there). A file the user picks is refused instead, with the key named.
#pragma once

#include <QByteArray>
#include <QString>

// The first key that stands twice in one object of `json`, as a path
// ("settings.output_mode", "table[2].volume", "table" at the top); empty when every key
// is once. `json` must already have parsed as JSON.
QString FirstDuplicateKey(const QByteArray &json);
