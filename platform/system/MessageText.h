#pragma once

#include <QString>
#include <QStringView>

namespace sys {

// A text from outside (a file name, a setting, a server's message) as a message quotes it:
// control characters shown as "?", and a text longer than `maxLength` characters cut to that
// length with "..." after it, so that a message stays readable whatever it quotes.
QString quotedText(QStringView text, qsizetype maxLength = 200);

// quotedText between quotation marks that it does not hold itself: "Piet", '"Piet' (a name
// that begins with a double quote), or “it's "x"” when it holds both kinds.
QString quoted(QStringView text, qsizetype maxLength = 200);

// The text as a sentence: a full stop after it, unless it already ends a sentence.
QString withFullStop(const QString& text);

// A message's text as a message box shows it: the messages write a line break as "\n\r" (or
// "\r\n"), which is one break, not two.
QString shownText(const QString& text);

// A message's text as a box can lay it out: a word too long for a line (a path of thousands
// of characters) may break after its slashes and every 60 characters, and one longer than
// 400 characters shows its start and its end with " … " between them.
QString wrappableText(const QString& text);

} // namespace sys
