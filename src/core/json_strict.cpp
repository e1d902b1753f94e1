/*
 * Finds a repeated key by walking the JSON text once, without building a document. Each call of
 * value() consumes one value and calls itself for nested ones, handing down the path that leads
 * there. The position i_ and the result found_ are shared by all levels: once found_ is set, every
 * level returns at once, so the first repeat in text order is the one reported.
 */
#include "json_strict.h"

#include <QSet>

namespace {

// Good for one run, since i_ is not set back. The bounds checks stop it at the end of the text,
// but syntax errors are not reported.
class KeyScan {
public:
    explicit KeyScan(const QByteArray &json) : s_(json) {}

    QString run()
    {
        value(QString());
        return found_;
    }

private:
    void blank()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

    // A string at i_ (the opening quote), decoded; i_ ends after the closing quote.
    QString string()
    {
        QByteArray raw;
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"') {
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the string.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) raw += s_[i_++];
            raw += s_[i_++];
        }
        ++i_;
        // Two spellings of one key ("a" and "\u0061") are one key.
        QString out;
        // UTF-8 is decoded before the escapes, so a character of several bytes is already whole
        // when the loop looks at it.
        const QString text = QString::fromUtf8(raw);
        for (int j = 0; j < text.size(); ++j) {
            if (text[j] != QLatin1Char('\\') || j + 1 >= text.size()) {
                out += text[j];
                continue;
            }
            const QChar e = text[++j];
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'u':
                if (j + 4 < text.size()) {
                    // One escape gives one UTF-16 unit; a surrogate pair written as two escapes
                    // comes together again in out.
                    out += QChar(text.mid(j + 1, 4).toUShort(nullptr, 16));
                    j += 4;
                }
                break;
            default: out += e;
            }
        }
        return out;
    }

    void value(const QString &path)
    {
        blank();
        if (i_ >= s_.size() || !found_.isEmpty()) return;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            // The set belongs to this object alone: the same key in a nested or neighbouring
            // object is no repeat. {"a":{"b":1,"b":2}} gives "a.b".
            QSet<QString> keys;
            for (;;) {
                blank();
                if (i_ >= s_.size() || s_[i_] == '}') break;
                if (s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                const QString key = string();
                const QString keyPath = path.isEmpty() ? key : path + QLatin1Char('.') + key;
                if (keys.contains(key)) {
                    found_ = keyPath;
                    return;
                }
                keys.insert(key);
                blank();
                if (i_ < s_.size() && s_[i_] == ':') ++i_;
                value(keyPath);
                if (!found_.isEmpty()) return;
            }
            ++i_;
        } else if (c == '[') {
            ++i_;
            int n = 0;
            for (;;) {
                blank();
                if (i_ >= s_.size() || s_[i_] == ']') break;
                if (s_[i_] == ',') {
                    ++i_;
                    // Commas count the elements, so in [1,{"x":1,"x":2}] the repeat is reported as
                    // "[1].x".
                    ++n;
                    continue;
                }
                value(path + QStringLiteral("[%1]").arg(n));
                if (!found_.isEmpty()) return;
            }
            ++i_;
        } else if (c == '"') {
            // The text is dropped; the call only moves i_ past it, so braces and commas inside a
            // string are not taken for structure.
            string();
        } else {
            // A number, true, false or null.
            while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ' && s_[i_] != '\n'
                   && s_[i_] != '\r' && s_[i_] != '\t')
                ++i_;
        }
    }

    // A reference, not a copy: the bytes must outlive the scan.
    const QByteArray &s_;
    int i_ = 0;
    QString found_;
};

}  // namespace

QString FirstDuplicateKey(const QByteArray &json) { return KeyScan(json).run(); }
