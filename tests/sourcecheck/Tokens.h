// A source's code as the check reads it, token by token: comments and preprocessor lines
// passed over, each string or character literal one token.
#pragma once

#include <QList>
#include <QString>

struct Token {
    QString text;
    bool word = false;   // a name, keyword or number
    bool string = false; // a string or character literal
};

QList<Token> Tokens(const QString &text);
