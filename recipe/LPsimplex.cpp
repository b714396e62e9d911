#include "recipe/LPsimplex.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

void requireFinite(const std::vector<double> &values, int count, const char *what)
{
    if (int(values.size()) < count)
        throw std::invalid_argument(std::string("LPsimplex: ") + what + " has " + std::to_string(values.size())
                                    + " entries, " + std::to_string(count) + " needed");
    for (int j = 0; j < count; ++j)
        if (!std::isfinite(values[j]))
            throw std::invalid_argument(std::string("LPsimplex: ") + what + " entry " + std::to_string(j)
                                        + " is not a finite number");
}

double maxAbs(const std::vector<double> &values, int count)
{
    double big = 0.0;
    for (int i = 0; i < count; ++i)
        big = std::max(big, std::abs(values[i]));
    return big;
}

} // namespace

void LPsimplex::Initialize(std::int32_t numVar, std::int32_t numCon)
{
    if (numVar < 0 || numCon < 0)
        throw std::invalid_argument("LPsimplex: negative number of variables or constraints");
    *this = LPsimplex();
    m_n = numVar;
    m_m = numCon;
    m_width = numVar + 2 * numCon;
    m_columns = numVar;

    const auto m = std::size_t(m_m);
    const auto w = std::size_t(m_width);
    m_A.assign(m * w, 0.0);
    m_b.assign(m, 0.0);
    m_type.assign(m, LessEqual);
    m_cost.assign(w, 0.0);
    m_savedCost.assign(w, 0.0);
    m_basis.assign(m, 0);
    m_xB.assign(m, 0.0);
    m_nonbasic.assign(w, 0);
    m_kind.assign(w, Structural);
    m_artificialRow.assign(w, -1);
    m_columnSize.assign(w, 0.0);
    m_rowScale.assign(m, 1.0);
    m_reducedCost.assign(w, 0.0);
    m_costTolerance.assign(w, 0.0);
    m_y.assign(m, 0.0);
    m_cB.assign(m, 0.0);
    m_d.assign(m, 0.0);
    m_aq.assign(m, 0.0);
    m_B.assign(m * m, 0.0);
    m_Bt.assign(m * m, 0.0);
}

std::int16_t LPsimplex::Solve(std::vector<double> &solution, std::int32_t MaxIter)
{
    if (m_solved)
        throw std::logic_error("LPsimplex: Solve called twice without Initialize");
    m_solved = true;
    solution.assign(std::size_t(m_n), 0.0);
    m_iterations = 0;
    BuildStartingBasis();

    for (;;) {
        const int code = Iterate();
        // The limit is checked before the code, so an optimum found one step late still counts as over.
        if (m_iterations > MaxIter) {
            CopySolution(solution);
            return IterationLimit;
        }
        switch (code) {
        case IsOptimalCode:
            if (m_phaseOne) {
                if (!PhaseOneFeasible())
                    return Failed;
                if (!GetRidOfArtificials())
                    return Failed;
                break;
            }
            CopySolution(solution);
            return Optimal;
        case Unbounded:
        case Singular:
            return Failed;
        default:
            break;
        }
    }
}

void LPsimplex::addConstraint(const std::vector<double> &coefficients, double rhs, std::int32_t ctype)
{
    if (m_solved)
        throw std::logic_error("LPsimplex: constraint added after Solve");
    if (m_constraints >= m_m)
        throw std::out_of_range("LPsimplex: more constraints than the " + std::to_string(m_m) + " declared");
    if (ctype < LessEqual || ctype > Equal)
        throw std::invalid_argument("LPsimplex: unknown constraint type " + std::to_string(ctype));
    requireFinite(coefficients, m_n, "constraint coefficients");
    if (!std::isfinite(rhs))
        throw std::invalid_argument("LPsimplex: right-hand side is not a finite number");

    const int row = m_constraints++;
    for (int j = 0; j < m_n; ++j)
        a(row, j) = coefficients[j];
    m_b[row] = rhs;
    m_type[row] = ctype;
}

void LPsimplex::specifyObjective(const std::vector<double> &coefficients, bool minimize)
{
    if (m_solved)
        throw std::logic_error("LPsimplex: objective given after Solve");
    requireFinite(coefficients, m_n, "objective coefficients");
    std::copy_n(coefficients.begin(), m_n, m_cost.begin());
    m_minimize = minimize;
}

double LPsimplex::ObjectiveValue() const
{
    double value = 0.0;
    for (int i = 0; i < m_m; ++i)
        value += m_cost[m_basis[i]] * m_xB[i];
    return m_minimize ? value : -value;
}

void LPsimplex::CopySolution(std::vector<double> &solution) const
{
    for (int i = 0; i < m_m; ++i)
        if (m_basis[i] < m_n)
            solution[m_basis[i]] = m_xB[i];
}

void LPsimplex::BuildStartingBasis()
{
    m_savedMinimize = m_minimize;
    if (!m_minimize)
        for (int j = 0; j < m_n; ++j)
            m_cost[j] = -m_cost[j];

    // Each row (with its right-hand side) is scaled by a power of two, exactly, to a largest
    // coefficient near 1, so the tolerances see rows of like size whatever their units. The
    // pivots are the same as on the rows as given: reduced costs and ratios do not change,
    // and phase 1 weighs each artificial by the inverse scale (see SetPhaseOneCosts).
    for (int i = 0; i < m_m; ++i) {
        double big = 0.0;
        for (int j = 0; j < m_n; ++j)
            big = std::max(big, std::abs(a(i, j)));
        if (big == 0.0)
            big = std::abs(m_b[i]);
        const double f = big > 0.0 ? std::ldexp(1.0, -std::ilogb(big)) : 1.0;
        for (int j = 0; j < m_n; ++j)
            a(i, j) *= f;
        m_b[i] *= f;
        m_rowScale[i] = f;
    }

    int nonbasic = 0;
    for (int j = 0; j < m_n; ++j)
        m_nonbasic[nonbasic++] = j;

    int col = m_n;
    std::vector<int> slackOf(std::size_t(m_m), -1);
    for (int i = 0; i < m_m; ++i) {
        if (m_type[i] == Equal)
            continue;
        a(i, col) = m_type[i] == LessEqual ? 1.0 : -1.0;
        m_kind[col] = Slack;
        m_cost[col] = 0.0;
        slackOf[i] = col++;
    }

    for (int i = 0; i < m_m; ++i) {
        const double rhs = m_b[i];
        double artificialSign = 0.0;
        switch (m_type[i]) {
        case LessEqual:
            if (rhs >= 0.0) {
                m_basis[i] = slackOf[i];
                m_xB[i] = rhs;
            } else {
                artificialSign = -1.0;
                m_nonbasic[nonbasic++] = slackOf[i];
            }
            break;
        case GreaterEqual:
            if (rhs <= 0.0) {
                m_basis[i] = slackOf[i];
                m_xB[i] = -rhs;
            } else {
                artificialSign = 1.0;
                m_nonbasic[nonbasic++] = slackOf[i];
            }
            break;
        default:
            artificialSign = rhs >= 0.0 ? 1.0 : -1.0;
            break;
        }
        if (artificialSign != 0.0) {
            a(i, col) = artificialSign;
            m_kind[col] = Artificial;
            m_artificialRow[col] = i;
            m_cost[col] = 0.0;
            m_basis[i] = col++;
            m_xB[i] = std::abs(rhs);
            m_phaseOne = true;
            ++m_basicArtificials;
        }
    }

    m_columns = col;
    m_nonbasicCount = m_columns - m_m;
    for (int j = 0; j < m_columns; ++j) {
        double big = 0.0;
        for (int i = 0; i < m_m; ++i)
            big = std::max(big, std::abs(a(i, j)));
        m_columnSize[j] = big;
    }
    if (m_phaseOne)
        SetPhaseOneCosts();
}

// Phase 1 has reached its optimum. An artificial's value is its row's residual
// b - sum(a x), so it is judged against the size of the terms of that sum: within rounding
// noise of them the row holds and the program is feasible.
bool LPsimplex::PhaseOneFeasible() const
{
    for (int p = 0; p < m_m; ++p) {
        const int j = m_basis[p];
        if (m_kind[j] != Artificial)
            continue;
        const int row = m_artificialRow[j];
        double terms = std::abs(m_b[row]);
        for (int k = 0; k < m_m; ++k)
            if (m_kind[m_basis[k]] != Artificial)
                terms += std::abs(a(row, m_basis[k]) * m_xB[k]);
        if (std::abs(m_xB[p]) > kFeasibleTol * terms)
            return false;
    }
    return true;
}

void LPsimplex::SetPhaseOneCosts()
{
    for (int j = 0; j < m_columns; ++j) {
        m_savedCost[j] = m_cost[j];
        // 1 per unit of the row as given: the phase-1 objective is the plain sum of residuals.
        m_cost[j] = m_kind[j] == Artificial ? 1.0 / m_rowScale[m_artificialRow[j]] : 0.0;
    }
    m_minimize = true;
}

// Ends phase 1. Artificial columns leave pricing for good; one stays basic (at 0, cost 0)
// only for a row that the real columns cannot span, i.e. a redundant equality.
bool LPsimplex::GetRidOfArtificials()
{
    std::vector<char> isBasic(std::size_t(m_columns), 0);
    std::vector<double> value(std::size_t(m_columns), 0.0);
    for (int i = 0; i < m_m; ++i) {
        isBasic[m_basis[i]] = 1;
        value[m_basis[i]] = m_xB[i];
    }

    int pos = 0;
    for (int j = 0; j < m_columns; ++j)
        if (isBasic[j] && m_kind[j] != Artificial) {
            m_basis[pos] = j;
            m_xB[pos++] = value[j];
        }
    const int k0 = pos;
    for (int j = 0; j < m_columns; ++j)
        if (isBasic[j] && m_kind[j] == Artificial) {
            m_basis[pos] = j;
            m_xB[pos++] = value[j];
        }

    if (k0 < m_m) {
        std::vector<int> newBasis;
        if (!AugmentBasis(k0, newBasis))
            return false;
        std::fill(isBasic.begin(), isBasic.end(), 0);
        for (int i = 0; i < m_m; ++i)
            isBasic[newBasis[i]] = 1;
        pos = 0;
        for (int j = 0; j < m_columns; ++j)
            if (isBasic[j]) {
                m_basis[pos] = j;
                // A kept artificial passed the feasibility test, so its value is noise.
                m_xB[pos++] = m_kind[j] == Artificial ? 0.0 : value[j];
            }
    }

    m_basicArtificials = 0;
    for (int i = 0; i < m_m; ++i)
        if (m_kind[m_basis[i]] == Artificial)
            ++m_basicArtificials;
    int k = 0;
    for (int j = 0; j < m_columns; ++j)
        if (!isBasic[j] && m_kind[j] != Artificial)
            m_nonbasic[k++] = j;
    m_nonbasicCount = k;

    m_phaseOne = false;
    for (int j = 0; j < m_columns; ++j)
        m_cost[j] = m_savedCost[j];
    m_minimize = m_savedMinimize;
    return true;
}

// Completes the first k0 basis columns to m independent ones by Householder QR with column
// pivoting (on the scaled rows, as B is): at step k the candidate with the largest |entry| in row k
// (the leftmost of equals), among those not dependent on the columns already chosen. Real
// columns are the candidates; a basic artificial is taken only when no real column is left
// independent (a redundant row). False when no basis can be formed.
bool LPsimplex::AugmentBasis(int k0, std::vector<int> &newBasis) const
{
    const int m = m_m;
    if (m > m_columns || k0 < 0 || k0 > m || m < 1 || m_columns < 1)
        return false;
    for (int i = 0; i < k0; ++i)
        if (m_basis[i] < 0 || m_basis[i] >= m_columns)
            return false;
    if (k0 == m) {
        newBasis.assign(m_basis.begin(), m_basis.begin() + m);
        return true;
    }

    // Positions: kept columns in ascending order, other real columns descending, then the
    // artificials still basic (fallback candidates only).
    std::vector<int> order;
    for (int j = 0; j < m_columns; ++j)
        if (IsInList(j, k0, m_basis))
            order.push_back(j);
    for (int j = m_columns - 1; j >= 0; --j)
        if (m_kind[j] != Artificial && !IsInList(j, k0, m_basis))
            order.push_back(j);
    for (int j = m_columns - 1; j >= 0; --j)
        if (m_kind[j] == Artificial && IsInList(j, m, m_basis))
            order.push_back(j);

    const int count = int(order.size());
    std::vector<double> M(std::size_t(count) * m); // column-major: position p, row i
    std::vector<double> norm0(std::size_t(count), 0.0);
    std::vector<char> fallback(std::size_t(count), 0);
    for (int p = 0; p < count; ++p) {
        double s = 0.0;
        for (int i = 0; i < m; ++i) {
            const double v = a(i, order[p]);
            M[std::size_t(p) * m + i] = v;
            s += v * v;
        }
        norm0[p] = std::sqrt(s);
        fallback[p] = m_kind[order[p]] == Artificial;
    }
    auto col = [&](int p) { return M.data() + std::size_t(p) * m; };
    // How much of column p is left outside the span of the first k positions.
    auto remaining = [&](int p, int k) {
        if (norm0[p] == 0.0)
            return 0.0;
        const double *c = col(p);
        double s = 0.0;
        for (int i = k; i < m; ++i)
            s += c[i] * c[i];
        return std::sqrt(s) / norm0[p];
    };
    auto householder = [&](int k) {
        double *c = col(k);
        double s = 0.0;
        for (int i = k; i < m; ++i)
            s += c[i] * c[i];
        s = std::sqrt(s);
        if (s == 0.0)
            return; // an all-zero column: nothing to reflect (and nothing to divide by)
        std::vector<double> v(c + k, c + m);
        if (v[0] < 0.0) {
            c[k] = s;
            v[0] -= s;
        } else {
            c[k] = -s;
            v[0] += s;
        }
        for (int i = k + 1; i < m; ++i)
            c[i] = 0.0;
        double vv = 0.0;
        for (double e : v)
            vv += e * e;
        const double beta = 2.0 / vv;
        for (int p = k + 1; p < count; ++p) {
            double *cp = col(p);
            double t = 0.0;
            for (int i = k; i < m; ++i)
                t += cp[i] * v[i - k];
            t *= beta;
            for (int i = k; i < m; ++i)
                cp[i] -= t * v[i - k];
        }
    };
    auto swapPositions = [&](int p, int q) {
        if (p == q)
            return;
        std::swap(order[p], order[q]);
        std::swap_ranges(col(p), col(p) + m, col(q));
        std::swap(norm0[p], norm0[q]);
        std::swap(fallback[p], fallback[q]);
    };

    for (int k = 0; k < k0; ++k) {
        if (remaining(k, k) <= kRankTol)
            return false; // the kept columns came from a basis, so this means lost precision
        householder(k);
    }
    for (int k = k0; k < m; ++k) {
        int best = -1;
        for (int pass = 0; pass < 2 && best < 0; ++pass) {
            double bestValue = 0.0;
            for (int p = k; p < count; ++p) {
                // A column (all but) in the span of the chosen ones would make B singular.
                if (fallback[p] != pass || remaining(p, k) <= kRankTol)
                    continue;
                const double v = std::abs(col(p)[k]);
                if (best < 0 || v > bestValue) { // strictly larger: the leftmost of equals stays
                    best = p;
                    bestValue = v;
                }
            }
        }
        if (best < 0)
            return false;
        swapPositions(k, best);
        if (k < m - 1)
            householder(k);
    }
    newBasis.assign(order.begin(), order.begin() + m);
    return true;
}

bool LPsimplex::IsInList(int value, int count, const std::vector<int> &list)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == value)
            return true;
    return false;
}

int LPsimplex::Iterate()
{
    ++m_iterations;
    LoadBasisTranspose();
    if (!SolveLinearSystem(m_Bt, m_y, m_cB, m_m))
        return Singular;
    PriceColumns();
    if (IsOptimal())
        return IsOptimalCode;
    ChooseEntering();
    LoadBasisMatrix();
    const int q = m_nonbasic[m_entering];
    for (int i = 0; i < m_m; ++i)
        m_aq[i] = a(i, q);
    if (!SolveLinearSystem(m_B, m_d, m_aq, m_m))
        return Singular;
    if (IsUnbounded())
        return Unbounded;
    RatioTest();
    Pivot();
    return Pivoted;
}

void LPsimplex::LoadBasisTranspose()
{
    for (int i = 0; i < m_m; ++i) {
        const int j = m_basis[i];
        for (int k = 0; k < m_m; ++k)
            m_Bt[std::size_t(i) * m_m + k] = a(k, j);
        m_cB[i] = m_cost[j];
    }
}

void LPsimplex::LoadBasisMatrix()
{
    for (int i = 0; i < m_m; ++i)
        for (int k = 0; k < m_m; ++k)
            m_B[std::size_t(i) * m_m + k] = a(i, m_basis[k]);
}

// a_q = sum of B's columns times d. An entry whose share of that sum is rounding size next
// to the largest share is noise: it must neither block unboundedness nor become a
// (near-singular) pivot. Shares, unlike the d(i) themselves, do not depend on the variables' units.
double LPsimplex::share(int i) const
{
    return m_d[i] * m_columnSize[m_basis[i]];
}

double LPsimplex::directionTolerance() const
{
    double big = 0.0;
    for (int i = 0; i < m_m; ++i)
        big = std::max(big, std::abs(share(i)));
    return kDirectionTol * big;
}

// After phase 1 an artificial still basic (a redundant row) must stay at 0, so it blocks
// a step in either direction.
bool LPsimplex::BlocksStep(int i, double tol) const
{
    if (!m_phaseOne && m_kind[m_basis[i]] == Artificial)
        return std::abs(share(i)) > tol;
    return share(i) > tol;
}

bool LPsimplex::IsUnbounded() const
{
    const double tol = directionTolerance();
    for (int i = 0; i < m_m; ++i)
        if (BlocksStep(i, tol))
            return false;
    return true;
}

void LPsimplex::PriceColumns()
{
    // y carries rounding noise on the scale of its largest entry, even where it should be 0;
    // a reduced cost within that noise of 0 is 0.
    const double yScale = maxAbs(m_y, m_m);
    for (int k = 0; k < m_nonbasicCount; ++k) {
        const int j = m_nonbasic[k];
        double reduced = m_cost[j];
        double columnSize = 0.0;
        for (int i = 0; i < m_m; ++i) {
            reduced -= m_y[i] * a(i, j);
            columnSize += std::abs(a(i, j));
        }
        m_reducedCost[k] = reduced;
        m_costTolerance[k] = kCostTol * (std::abs(m_cost[j]) + yScale * columnSize);
    }
}

bool LPsimplex::IsOptimal() const
{
    for (int k = 0; k < m_nonbasicCount; ++k)
        if (m_reducedCost[k] < -m_costTolerance[k])
            return false;
    return true;
}

double LPsimplex::DotProduct(const double *u, const double *v, int count)
{
    double s = 0.0;
    for (int i = 0; i < count; ++i)
        s += u[i] * v[i];
    return s;
}

void LPsimplex::RatioTest()
{
    const double tol = directionTolerance();
    m_leaving = -1;
    for (int i = 0; i < m_m; ++i) {
        if (!BlocksStep(i, tol))
            continue;
        // A basic value below 0 only by rounding must not give a negative step.
        const double r = m_d[i] > 0.0 ? std::max(m_xB[i], 0.0) / m_d[i] : 0.0;
        if (m_leaving < 0 || r < m_theta - kTieTol * std::max(m_theta, r)) {
            m_leaving = i;
            m_theta = r;
        }
    }
}

void LPsimplex::Pivot()
{
    // Entries the ratio test judged to be noise are 0: they must not move their basic value.
    const double tol = directionTolerance();
    for (int i = 0; i < m_m; ++i) {
        if (std::abs(share(i)) <= tol)
            continue;
        const double step = m_d[i] * m_theta;
        const double next = m_xB[i] - step;
        // Cancellation down to rounding size is an exact 0 (a degenerate row stays a tie).
        m_xB[i] = std::abs(next) <= kTieTol * (std::abs(m_xB[i]) + std::abs(step)) ? 0.0 : next;
    }
    m_xB[m_leaving] = m_theta;

    const int leavingColumn = m_basis[m_leaving];
    const int enteringColumn = m_nonbasic[m_entering];
    if (m_kind[leavingColumn] == Artificial)
        --m_basicArtificials;
    if (m_kind[enteringColumn] == Artificial)
        ++m_basicArtificials;
    m_basis[m_leaving] = enteringColumn;
    if (!m_phaseOne && m_kind[leavingColumn] == Artificial) {
        // After phase 1 an artificial never returns to pricing.
        std::copy(m_nonbasic.begin() + m_entering + 1, m_nonbasic.begin() + m_nonbasicCount,
                  m_nonbasic.begin() + m_entering);
        --m_nonbasicCount;
    } else {
        m_nonbasic[m_entering] = leavingColumn;
    }
}

void LPsimplex::ChooseEntering()
{
    int best = -1;
    for (int k = 0; k < m_nonbasicCount; ++k) {
        if (m_reducedCost[k] >= -m_costTolerance[k])
            continue;
        // Equal within rounding counts as a tie, and the earlier position keeps it.
        if (best < 0 || m_reducedCost[k] < m_reducedCost[best] - kTieTol * std::abs(m_reducedCost[k]))
            best = k;
    }
    m_entering = best;
}

bool LPsimplex::SolveLinearSystem(std::vector<double> &M, std::vector<double> &x, std::vector<double> &r, int m)
{
    if (m <= 0)
        return true;
    if (M.size() < std::size_t(m) * m || int(r.size()) < m)
        throw std::invalid_argument("LPsimplex: linear system arrays too small");
    auto at = [&](int i, int j) -> double & { return M[std::size_t(i) * m + j]; };

    // Scale rows, then columns, by powers of two (exactly) to a largest entry near 1, so the
    // singularity test does not depend on the units of the rows or of the variables.
    std::vector<double> columnScale(std::size_t(m), 1.0);
    for (int i = 0; i < m; ++i) {
        double big = 0.0;
        for (int j = 0; j < m; ++j)
            big = std::max(big, std::abs(at(i, j)));
        if (big == 0.0)
            return false;
        const double f = std::ldexp(1.0, -std::ilogb(big));
        for (int j = 0; j < m; ++j)
            at(i, j) *= f;
        r[i] *= f;
    }
    for (int j = 0; j < m; ++j) {
        double big = 0.0;
        for (int i = 0; i < m; ++i)
            big = std::max(big, std::abs(at(i, j)));
        if (big == 0.0)
            return false;
        columnScale[j] = std::ldexp(1.0, -std::ilogb(big));
        for (int i = 0; i < m; ++i)
            at(i, j) *= columnScale[j];
    }
    // With entries of order 1, a pivot this small is rounding noise: the matrix is singular.
    const double tol = kPivotTol;

    for (int k = 0; k < m; ++k) {
        int p = k;
        double big = std::abs(at(k, k));
        for (int i = k + 1; i < m; ++i)
            if (std::abs(at(i, k)) > big) {
                p = i;
                big = std::abs(at(i, k));
            }
        if (!(big > tol))
            return false;
        if (p != k) {
            for (int j = 0; j < m; ++j)
                std::swap(at(k, j), at(p, j));
            std::swap(r[k], r[p]);
        }
        for (int i = k + 1; i < m; ++i) {
            const double f = at(i, k) / at(k, k);
            if (f == 0.0)
                continue;
            r[i] -= f * r[k];
            for (int j = k; j < m; ++j)
                at(i, j) -= f * at(k, j);
        }
    }

    if (int(x.size()) < m)
        x.resize(std::size_t(m));
    for (int i = m - 1; i >= 0; --i) {
        const double s = DotProduct(M.data() + std::size_t(i) * m + i + 1, x.data() + i + 1, m - i - 1);
        x[i] = (r[i] - s) / at(i, i);
    }
    for (int j = 0; j < m; ++j)
        x[j] *= columnScale[j];
    return true;
}
