/*
 * TextWidths estimates a text's width from cached advances of its characters. WidestText measures
 * candidates in order of that estimate and stops at the first whose estimate cannot beat the
 * widest width measured so far.
 */
#include "platform/TextWidths.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr char16_t kFirstShaped = 0x300; // combining marks and everything beyond
}

TextWidths::TextWidths(const QFont &font)
    : m_metrics(font), m_metricsF(font), m_advance(kFirstShaped, -1),
      // Kerning and rounding may add a pixel or two to the sum of the advances.
      m_allowance(1 + std::ceil(m_metricsF.height() / 10))
{}

int TextWidths::Estimate(QStringView text)
{
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters and everything from the combining marks on need not add up by
        // advances, so the estimate gives up.
        if (u >= kFirstShaped || u < 0x20)
            return kUnknown;
        qreal &advance = m_advance[u];
        if (advance < 0)
            advance = m_metricsF.horizontalAdvance(c);
        sum += advance;
    }
    // Empty text is 0, without the allowance.
    return text.isEmpty() ? 0 : int(std::ceil(sum + m_allowance));
}

int WidestText::Widest(const std::function<int(qint64 id)> &measure, int limit)
{
    m_widestId = -1;
    const auto wider = [](const std::pair<int, qint64> &a, const std::pair<int, qint64> &b) {
        return a.first > b.first;
    };
    // Candidates without an estimate go first, and all of them are measured.
    const auto unknown = std::partition(m_candidates.begin(), m_candidates.end(),
                                        [](const auto &c) { return c.first >= TextWidths::kUnknown; });
    // Only the first limit + 1 estimated candidates are sorted widest first.
    const auto end = unknown + std::min<std::ptrdiff_t>(limit + 1, m_candidates.end() - unknown);
    std::partial_sort(unknown, end, m_candidates.end(), wider);
    int widest = 0;
    for (auto it = m_candidates.begin(); it != m_candidates.end(); ++it) {
        if (it >= unknown) {
            // Sorted by estimate: the first that cannot beat the widest ends the search.
            if (it->first <= widest)
                break;
            // Reaching the sorted candidate at index limit means more than limit would need
            // measuring, so its estimate is returned with no widest id.
            if (it == end - 1 && it - unknown == limit) {
                m_widestId = -1;
                return it->first;
            }
        }
        const int width = measure(it->second);
        // The first candidate measured is taken even at width 0.
        if (width > widest || m_widestId < 0) {
            widest = std::max(widest, width);
            m_widestId = it->second;
        }
    }
    return widest;
}
