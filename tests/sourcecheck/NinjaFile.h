// Writing the check's Ninja file, and files the check makes, so that Ninja sees a change only
// where there is one.
#pragma once

#include "CheckStep.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct PrecompiledHeader;

// Writes content to path where it differs (making the folder); false where that fails.
bool WriteIfChanged(const QString &path, const QByteArray &content);
// Ninja's escapes for a path in a build line ($, space, colon) and for a variable's value ($).
QString NinjaPath(QString path);
QString NinjaValue(QString value);

// The check's Ninja file: a step builds each precompiled header (on the one it is built on)
// and parses each file after the one chosen for it, each leaving a file behind that tells
// Ninja it is done, and the files it read.
QByteArray CheckNinjaText(const QList<CheckStep> &steps, const QList<PrecompiledHeader> &headers,
                          const QString &sourceDir, const QString &checkDir);
