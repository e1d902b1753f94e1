// Passwords never come from the command line: from an environment variable, or,
// when it is unset and standard input is a terminal, from a prompt without echo.
#pragma once
#include <QString>

// Throws UsageError when the variable is unset and there is no terminal to ask on.
// With a confirmation prompt, a prompted secret is asked twice and must match.
QString ObtainSecret(const char *envName, const QString &prompt, const QString &confirmPrompt = QString());
