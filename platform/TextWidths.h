#pragma once
// The widest of many texts in one font, without measuring every text: measuring shapes
// the text (microseconds each), too slow for a list of 100,000 rows. Each text gets an
// estimate from its characters' advances instead (nanoseconds), which is never below
// its measured width: a small allowance covers kerning. Texts are then measured in the
// order of their estimates, until no estimate left can beat the widest measured.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class TextWidths
{
public:
    explicit TextWidths(const QFont &font);

    // At least the text's measured width; kUnknown for text whose characters the font
    // shapes together (combining marks, scripts beyond Latin, surrogate pairs).
    int Estimate(QStringView text);
    int Measure(const QString &text) const { return m_metrics.horizontalAdvance(text); }
    static constexpr int kUnknown = 1 << 28;

private:
    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF;
    std::vector<qreal> m_advance; // by character, below U+0300; -1 until asked
    qreal m_allowance;
};

// Gathers texts by an identifier with their estimates, then finds the widest.
class WidestText
{
public:
    void Add(int estimate, qint64 id) { m_candidates.emplace_back(estimate, id); }
    void Reserve(size_t texts) { m_candidates.reserve(texts); }
    bool IsEmpty() const { return m_candidates.empty(); }
    // The widest measured width (0 with no text), measure(id) measuring a text. Texts of
    // unknown estimate are all measured, at most `limit` others; past those the next
    // estimate stands for the rest.
    int Widest(const std::function<int(qint64 id)> &measure, int limit = 64);
    // The text measured widest, or -1 (none, or an estimate stood for the rest).
    qint64 WidestId() const { return m_widestId; }

private:
    std::vector<std::pair<int, qint64>> m_candidates;
    qint64 m_widestId = -1;
};
