// The salts and the two linear programs of the water-treatment proposal.
#include "recipe/WaterTreatment.h"

#include "core/SharedRoutines.h"
#include "platform/Database.h"
#include "platform/NumberText.h"
#include "recipe/LPsimplex.h"

#include <cmath>

SaltTable ReadSaltTable(Database &db)
{
    SaltTable salts;
    // rowid order is the table order; it makes the proposal's row order repeatable.
    Statement s = db.query(QStringLiteral("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM SALTS ORDER BY rowid"));
    while (s.next()) {
        // Names and Yields are appended together for each row, so index s names the same salt in
        // both.
        salts.Names.append(s.text(0));
        IonValues yields{};
        for (int k = 0; k < TreatmentIonCount; ++k)
            yields[k] = s.isNull(k + 1) ? 0.0 : s.real(k + 1);
        salts.Yields.push_back(yields);
    }
    return salts;
}

// Each ion row states that e(k) plus the salts' yield of ion k equals need(k), so e(k) is the part
// of the need the salts leave unmet.
std::int16_t SolveShortfallLP(int S, const IonValues &need, const std::vector<IonValues> &a, std::vector<double> &g,
                              std::int32_t maxIter)
{
    // Variables 0..5 the shortfalls e(k), 6.. the salts.
    const int n = S + TreatmentIonCount;
    LPsimplex lp;
    // n variables and n constraints: the six ion equalities plus one g >= 0 row for each of the S
    // salts.
    lp.Initialize(n, n);

    std::vector<double> row(size_t(n), 0.0);
    // The sulfate shortfall does not count: sulfate is only capped, never sought.
    for (int k = 0; k < TreatmentIonCount - 1; ++k)
        row[size_t(k)] = 1.0;
    // The objective weighs e(0) to e(4) by 1 and e(5), sulfate, by 0.
    lp.specifyObjective(row, true);

    for (int k = 0; k < TreatmentIonCount; ++k) {
        std::fill(row.begin(), row.end(), 0.0);
        row[size_t(k)] = 1.0;
        for (int s = 0; s < S; ++s)
            row[size_t(TreatmentIonCount + s)] = a[size_t(s)][size_t(k)];
        lp.addConstraint(row, need[size_t(k)], LPsimplex::Equal);
    }
    // Only the salt columns get explicit lower bounds here; the shortfall columns get none.
    for (int j = TreatmentIonCount; j < n; ++j) {
        std::fill(row.begin(), row.end(), 0.0);
        row[size_t(j)] = 1.0;
        lp.addConstraint(row, 0.0, LPsimplex::GreaterEqual);
    }

    std::vector<double> x;
    const std::int16_t status = lp.Solve(x, maxIter);
    // g is rebuilt with S entries taken from the salt columns of x; the shortfalls themselves are
    // dropped.
    g.assign(size_t(S), 0.0);
    for (int s = 0; s < S; ++s)
        g[size_t(s)] = x[size_t(TreatmentIonCount + s)];
    return status;
}

std::int16_t SolveMaxSaltLP(int S, const IonValues &need, const std::vector<IonValues> &a, std::vector<double> &g,
                            std::int32_t maxIter)
{
    LPsimplex lp;
    // S variables and one constraint per ion; each row caps the salts' total yield of ion k at
    // need(k), and the objective sums every g with weight 1, so the program takes as much salt as
    // fits under all six caps.
    lp.Initialize(S, TreatmentIonCount);
    std::vector<double> row(size_t(S), 1.0);
    lp.specifyObjective(row, false);
    for (int k = 0; k < TreatmentIonCount; ++k) {
        for (int s = 0; s < S; ++s)
            row[size_t(s)] = a[size_t(s)][size_t(k)];
        lp.addConstraint(row, need[size_t(k)], LPsimplex::LessEqual);
    }
    const std::int16_t status = lp.Solve(g, maxIter);
    // The resize gives g exactly S entries whatever length Solve left it, so callers can index it
    // by salt.
    g.resize(size_t(S), 0.0);
    return status;
}

double TreatmentDeviation(const IonValues &need, const std::vector<IonValues> &a, const std::vector<double> &g)
{
    // Example: the need for calcium is 50, the salts give 40, and every other ion is met exactly,
    // so the deviation is 10. The inner loop stops at the shorter of g and a, so a salt missing
    // from either gives nothing.
    double total = 0.0;
    for (int k = 0; k < TreatmentIonCount; ++k) {
        double given = 0.0;
        for (size_t s = 0; s < g.size() && s < a.size(); ++s)
            given += g[s] * a[s][size_t(k)];
        total += std::abs(need[size_t(k)] - given);
    }
    return total;
}

TreatmentAnswer ChooseTreatmentAnswer(std::int16_t status1, const std::vector<double> &g1, std::int16_t status2,
                                      const std::vector<double> &g2, const IonValues &need,
                                      const std::vector<IonValues> &a)
{
    // Only LPsimplex::Optimal counts; any other status, the iteration limit included, means that
    // program has no answer.
    const bool have1 = status1 == LPsimplex::Optimal;
    const bool have2 = status2 == LPsimplex::Optimal;
    if (!have1 && !have2)
        return TreatmentAnswer::None;
    if (!have1)
        return TreatmentAnswer::Fill;
    if (!have2)
        return TreatmentAnswer::Shortfall;
    // The strict < makes a tie, such as both deviations 0, keep the shortfall answer g1.
    return TreatmentDeviation(need, a, g2) < TreatmentDeviation(need, a, g1) ? TreatmentAnswer::Fill
                                                                             : TreatmentAnswer::Shortfall;
}

TreatmentSolution SolveTreatment(const SaltTable &salts, IonValues need, std::int32_t maxIter)
{
    // need is a copy, so this clean-up reaches both programs and the deviation but not the caller.
    for (double &v : need)
        if (!(v > 0.0)) // negatives, and a NaN from an unreadable cell, ask for nothing
            v = 0.0;
    const int S = salts.Count();
    TreatmentSolution out;
    std::vector<double> g1;
    std::vector<double> g2;
    // Both programs always run, because the choice compares their deviations when both are
    // optimal.
    out.ShortfallStatus = SolveShortfallLP(S, need, salts.Yields, g1, maxIter);
    out.FillStatus = SolveMaxSaltLP(S, need, salts.Yields, g2, maxIter);
    out.Answer = ChooseTreatmentAnswer(out.ShortfallStatus, g1, out.FillStatus, g2, need, salts.Yields);
    // With Answer None, GramsPerGallon stays empty and neither vector is kept.
    if (out.Answer == TreatmentAnswer::Shortfall)
        out.GramsPerGallon = std::move(g1);
    else if (out.Answer == TreatmentAnswer::Fill)
        out.GramsPerGallon = std::move(g2);
    return out;
}

std::vector<TreatmentRowPlan> PlanTreatmentRows(const SaltTable &salts, const std::vector<double> &gramsPerGallon,
                                                double totalVolume)
{
    // The smallest amount worth a row; the allowance keeps 0.001 g itself in spite of
    // the binary product g x volume landing a hair below it.
    static constexpr double MinimumGrams = 0.001 * (1.0 - 1e-9);
    std::vector<TreatmentRowPlan> rows;
    // S is the shorter of the table and the answer, so a short or empty answer gives fewer rows or
    // none.
    const int S = qMin(salts.Count(), int(gramsPerGallon.size()));
    for (int s = 0; s < S; ++s) {
        double amount = gramsPerGallon[size_t(s)] * totalVolume;
        // Non-finite amounts are skipped along with amounts below the threshold, so neither gets a
        // row.
        if (!std::isfinite(amount) || amount < MinimumGrams)
            continue;
        TreatmentRowPlan row;
        row.Salt = s;
        row.Name = salts.Names.value(s);
        // The data rounds halves to even, the text (RoundValue) halves away from zero:
        // 1.0625 g shows "1.063 grams" and keeps 1.062.
        row.Grams = NumberText::ParseOr(NumberText::FixedHalfEven(amount, 3), amount);
        row.AmountText = RoundValue(amount, 3) + QStringLiteral(" grams");
        rows.push_back(row);
    }
    return rows;
}
