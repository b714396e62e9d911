#pragma once
// Text of a style's range for one quantity: empty, "<= HI", ">= LO", a single value,
// or "LO - HI"; the low end of a range uses lowFormat (no unit word). Null or invalid
// ends count as missing.
#include <QString>
#include <QVariant>

QString StyleRangeText(const QVariant &lo, const QVariant &hi, const QString &format, const QString &lowFormat);
