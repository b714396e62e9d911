#include "recipe/LPsimplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int LE = LPsimplex::LessEqual;
constexpr int GE = LPsimplex::GreaterEqual;
constexpr int EQ = LPsimplex::Equal;

struct Row {
    std::vector<double> a;
    double b;
    int type;
};

struct Program {
    int n = 0;
    std::vector<double> c;
    bool minimize = true;
    std::vector<Row> rows;
};

struct Result {
    int status = -1;
    std::vector<double> x;
    double objective = 0.0;
    int iterations = 0;
};

Result solve(const Program &p, int maxIter = 1000)
{
    LPsimplex lp;
    lp.Initialize(p.n, int(p.rows.size()));
    lp.specifyObjective(p.c, p.minimize);
    for (const Row &r : p.rows)
        lp.addConstraint(r.a, r.b, r.type);
    Result res;
    res.x.assign(7, 99.0); // must be resized and cleared by Solve
    res.status = lp.Solve(res.x, maxIter);
    res.objective = lp.ObjectiveValue();
    res.iterations = lp.IterationCount();
    return res;
}

double dot(const std::vector<double> &u, const std::vector<double> &v)
{
    double s = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i)
        s += u[i] * v[i];
    return s;
}

bool satisfies(const Program &p, const std::vector<double> &x, double tol)
{
    for (double v : x)
        if (v < -tol)
            return false;
    for (const Row &r : p.rows) {
        const double lhs = dot(r.a, x);
        const double slack = tol * (1.0 + std::abs(r.b));
        if ((r.type == LE && lhs > r.b + slack) || (r.type == GE && lhs < r.b - slack)
            || (r.type == EQ && std::abs(lhs - r.b) > slack))
            return false;
    }
    return true;
}

// Independent answer: every vertex is n linearly independent active constraints (rows taken
// as equalities, or x_j = 0); the best feasible one is the optimum of a bounded program.
struct BruteForce {
    bool feasible = false;
    double objective = 0.0;
};

bool solveSquare(std::vector<std::vector<double>> M, std::vector<double> r, std::vector<double> &x)
{
    const int n = int(r.size());
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(M[i][k]) > std::abs(M[p][k]))
                p = i;
        if (std::abs(M[p][k]) < 1e-9)
            return false;
        std::swap(M[k], M[p]);
        std::swap(r[k], r[p]);
        for (int i = k + 1; i < n; ++i) {
            const double f = M[i][k] / M[k][k];
            for (int j = k; j < n; ++j)
                M[i][j] -= f * M[k][j];
            r[i] -= f * r[k];
        }
    }
    x.assign(n, 0.0);
    for (int i = n - 1; i >= 0; --i) {
        double s = r[i];
        for (int j = i + 1; j < n; ++j)
            s -= M[i][j] * x[j];
        x[i] = s / M[i][i];
    }
    return true;
}

BruteForce enumerateVertices(const Program &p)
{
    std::vector<std::vector<double>> planes;
    std::vector<double> rhs;
    for (const Row &r : p.rows) {
        planes.push_back(r.a);
        rhs.push_back(r.b);
    }
    for (int j = 0; j < p.n; ++j) {
        std::vector<double> e(p.n, 0.0);
        e[j] = 1.0;
        planes.push_back(e);
        rhs.push_back(0.0);
    }
    BruteForce best;
    const int total = int(planes.size());
    std::vector<int> pick(p.n);
    for (int i = 0; i < p.n; ++i)
        pick[i] = i;
    for (;;) {
        std::vector<std::vector<double>> M;
        std::vector<double> r;
        for (int i : pick) {
            M.push_back(planes[i]);
            r.push_back(rhs[i]);
        }
        std::vector<double> x;
        if (solveSquare(M, r, x) && satisfies(p, x, 1e-9)) {
            const double value = dot(p.c, x);
            if (!best.feasible || (p.minimize ? value < best.objective : value > best.objective)) {
                best.feasible = true;
                best.objective = value;
            }
        }
        int i = p.n - 1;
        while (i >= 0 && pick[i] == total - p.n + i)
            --i;
        if (i < 0)
            break;
        ++pick[i];
        for (int j = i + 1; j < p.n; ++j)
            pick[j] = pick[j - 1] + 1;
    }
    return best;
}

// Random program of 1-4 variables and 1-4 rows of every type, closed by sum(x) <= U so that
// it is bounded. With a planted point it is feasible; without one it may be either.
Program randomProgram(std::mt19937 &rng, bool planted, bool integral)
{
    std::uniform_int_distribution<int> size(1, 4), type(0, 2), coef(-4, 4), pct(0, 99);
    std::uniform_real_distribution<double> real(-4.0, 4.0);
    auto coefficient = [&] {
        if (pct(rng) < 25)
            return 0.0;
        return integral ? double(coef(rng)) : real(rng);
    };

    Program p;
    p.n = size(rng);
    const int m = size(rng);
    p.minimize = pct(rng) < 50;
    for (int j = 0; j < p.n; ++j)
        p.c.push_back(coefficient());

    std::vector<double> point(p.n);
    for (double &v : point)
        v = pct(rng) < 30 ? 0.0 : (integral ? double(pct(rng) % 6) : std::abs(real(rng)));
    for (int i = 0; i < m; ++i) {
        Row r;
        for (int j = 0; j < p.n; ++j)
            r.a.push_back(coefficient());
        r.type = type(rng);
        const double gap = pct(rng) < 40 ? 0.0 : double(1 + pct(rng) % 3);
        if (planted)
            r.b = dot(r.a, point) + (r.type == LE ? gap : r.type == GE ? -gap : 0.0);
        else
            r.b = double(coef(rng)) * 2.0;
        p.rows.push_back(r);
    }
    double sum = 0.0;
    for (double v : point)
        sum += v;
    p.rows.push_back({std::vector<double>(p.n, 1.0), std::floor(sum) + 1.0 + pct(rng) % 5, LE});
    return p;
}

std::string describe(const Program &p)
{
    std::string s = p.minimize ? "min" : "max";
    // Appended piece by piece: g++ 12 at -O3 takes " " + a string for an overlapping copy
    // (-Wrestrict).
    for (double v : p.c)
        s.append(" ").append(std::to_string(v));
    for (const Row &r : p.rows) {
        s += "\n ";
        for (double v : r.a)
            s.append(" ").append(std::to_string(v));
        s += std::string(r.type == LE ? " <= " : r.type == GE ? " >= " : " = ") + std::to_string(r.b);
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Statuses and iteration counting

TEST(LPsimplexStatus, RowsOfOnlyLessEqualWithNonNegativeRhsNeedNoPhaseOne)
{
    // Minimising non-negative costs: the all-slack start is optimal, found by the first iteration.
    // A phase 1 would need at least one more iteration to detect its own optimum. (A >= row
    // with right-hand side 0 starts with its surplus basic, so it needs no artificial either.)
    Program p{2, {1, 2}, true, {{{1, 1}, 4, LE}, {{1, 0}, 0, LE}, {{0, 1}, 0, GE}}};
    Result r = solve(p, 1);
    EXPECT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_EQ(r.x, (std::vector<double>{0, 0}));

    // The same with an equality needs an artificial and so a phase 1.
    p.rows.push_back({{1, 1}, 0, EQ});
    EXPECT_EQ(solve(p, 1).status, LPsimplex::IterationLimit);
    EXPECT_EQ(solve(p).status, LPsimplex::Optimal);
}

TEST(LPsimplexStatus, NeedingKIterationsIsOptimalFromKAndOverTheLimitBelow)
{
    // max x0 + x1, x0 <= 1, x1 <= 1: x0 enters (tie, earlier position), then x1, then the
    // third iteration finds the optimum.
    const Program p{2, {1, 1}, false, {{{1, 0}, 1, LE}, {{0, 1}, 1, LE}}};
    const int k = 3;
    for (int maxIter : {k, k + 1, 50}) {
        Result r = solve(p, maxIter);
        EXPECT_EQ(r.status, LPsimplex::Optimal) << maxIter;
        EXPECT_EQ(r.iterations, k);
        EXPECT_EQ(r.x, (std::vector<double>{1, 1}));
        EXPECT_DOUBLE_EQ(r.objective, 2.0);
    }
    struct Limited {
        int maxIter;
        std::vector<double> x; // basic values after maxIter + 1 iterations
    };
    for (const Limited &c : {Limited{k - 1, {1, 1}}, Limited{1, {1, 1}}, Limited{0, {1, 0}}}) {
        Result r = solve(p, c.maxIter);
        EXPECT_EQ(r.status, LPsimplex::IterationLimit) << c.maxIter;
        EXPECT_EQ(r.x, c.x) << c.maxIter;
    }
}

TEST(LPsimplexStatus, MaxIterZeroAlwaysStopsAfterTheFirstIteration)
{
    const std::vector<Program> programs = {
        {2, {1, 1}, false, {{{1, 0}, 1, LE}, {{0, 1}, 1, LE}}},
        {1, {1}, true, {{{1}, 1, EQ}, {{1}, 0.5, LE}}}, // infeasible
        {2, {1, 0}, false, {{{1, -1}, 1, LE}}},         // unbounded
        {2, {1, 1}, true, {{{1, 1}, 2, LE}}},           // optimal at the start
        {0, {}, true, {}},                              // nothing at all
    };
    for (const Program &p : programs) {
        Result r = solve(p, 0);
        EXPECT_EQ(r.status, LPsimplex::IterationLimit) << describe(p);
        EXPECT_EQ(r.iterations, 1);
        EXPECT_EQ(int(r.x.size()), p.n);
    }
    Program negative{1, {1}, true, {{{1}, 1, LE}}};
    EXPECT_EQ(solve(negative, -5).status, LPsimplex::IterationLimit);
}

TEST(LPsimplexStatus, InfeasibleAndUnboundedGiveStatusOneAndZeros)
{
    struct Case {
        const char *name;
        Program p;
    };
    const std::vector<Case> cases = {
        {"x0 = 1 and x0 <= 0.5", {1, {1}, true, {{{1}, 1, EQ}, {{1}, 0.5, LE}}}},
        {"x0 + x1 >= 3, x0 <= 1, x1 <= 1", {2, {0, 0}, true, {{{1, 1}, 3, GE}, {{1, 0}, 1, LE}, {{0, 1}, 1, LE}}}},
        {"x0 <= -1", {1, {1}, true, {{{1}, -1, LE}}}},
        {"max x0, x0 - x1 <= 1", {2, {1, 0}, false, {{{1, -1}, 1, LE}}}},
        {"min -x0 - x1, x0 - x1 = 2 (phase 2 unbounded after phase 1)", {2, {-1, -1}, true, {{{1, -1}, 2, EQ}}}},
        {"no rows, negative cost", {1, {-1}, true, {}}},
    };
    for (const Case &c : cases) {
        Result r = solve(c.p);
        EXPECT_EQ(r.status, LPsimplex::Failed) << c.name;
        EXPECT_EQ(r.x, std::vector<double>(c.p.n, 0.0)) << c.name;
    }
}

TEST(LPsimplexStatus, RowsNeverGivenAreZeroLessEqualZero)
{
    LPsimplex lp;
    lp.Initialize(2, 3);
    lp.specifyObjective({1, 1}, false);
    lp.addConstraint({1, 2}, 4, LE);
    lp.addConstraint({3, 1}, 6, LE);
    std::vector<double> x;
    ASSERT_EQ(lp.Solve(x, 100), LPsimplex::Optimal);
    EXPECT_NEAR(x[0], 1.6, 1e-12);
    EXPECT_NEAR(x[1], 1.2, 1e-12);
    EXPECT_NEAR(lp.ObjectiveValue(), 2.8, 1e-12);
}

TEST(LPsimplexStatus, TiesGoToTheEarlierPositionAlsoWhenRoundingSplitsThem)
{
    // Entering: equal reduced costs, the earlier nonbasic column enters. 0.1 + 0.2 is
    // 0.30000000000000004, a tie all the same.
    for (double second : {0.3, 0.1 + 0.2}) {
        const Program p{2, {0.3, second}, false, {{{1, 0}, 1, LE}, {{0, 1}, 1, LE}}};
        Result r = solve(p, 0);
        EXPECT_EQ(r.x, (std::vector<double>{1, 0})) << second;
    }
    // Leaving: ratios 2 and 2 (and 0.1 against 0.7 / 7 = 0.09999999999999999). The earlier
    // row leaves, so x1 still enters by a degenerate step and the optimum is found on the
    // third iteration; had the second row left, the second iteration would have stopped.
    struct Case {
        Program p;
        double x0;
    };
    const std::vector<Case> cases = {
        {{2, {1, 1}, false, {{{1, 0}, 2, LE}, {{1, 1}, 2, LE}}}, 2.0},
        {{2, {1, 1}, false, {{{1, 0}, 0.1, LE}, {{7, 7}, 0.7, LE}}}, 0.1},
    };
    for (const Case &c : cases) {
        Result r = solve(c.p);
        ASSERT_EQ(r.status, LPsimplex::Optimal) << describe(c.p);
        EXPECT_EQ(r.iterations, 3) << describe(c.p);
        EXPECT_EQ(r.x[0], c.x0);
        EXPECT_NEAR(r.x[1], 0.0, 1e-15);
    }
}

// ---------------------------------------------------------------------------------------
// Objective direction and known optima

TEST(LPsimplexSolve, MaximisingEqualsMinimisingTheNegatedObjective)
{
    const std::vector<Program> programs = {
        {2, {3, 5}, false, {{{1, 0}, 4, LE}, {{0, 2}, 12, LE}, {{3, 2}, 18, LE}}},
        {3, {1, -2, 1}, false, {{{1, 1, 1}, 10, LE}, {{1, -1, 0}, 1, GE}, {{0, 1, 2}, 4, EQ}}},
        {2, {-1, -1}, false, {{{1, 2}, 3, GE}, {{2, 1}, 3, GE}}},
    };
    for (Program p : programs) {
        Result maxResult = solve(p);
        p.minimize = true;
        for (double &c : p.c)
            c = -c;
        Result minResult = solve(p);
        ASSERT_EQ(maxResult.status, LPsimplex::Optimal) << describe(p);
        ASSERT_EQ(minResult.status, LPsimplex::Optimal);
        EXPECT_EQ(maxResult.x, minResult.x);
        EXPECT_NEAR(maxResult.objective, -minResult.objective, 1e-12);
        EXPECT_EQ(maxResult.iterations, minResult.iterations);
    }
    // The classic one: max 3x + 5y at (2, 6), value 36.
    Result r = solve(programs[0]);
    EXPECT_NEAR(r.x[0], 2, 1e-12);
    EXPECT_NEAR(r.x[1], 6, 1e-12);
    EXPECT_NEAR(r.objective, 36, 1e-12);
}

TEST(LPsimplexSolve, ScalingTheDataScalesTheAnswer)
{
    // Tolerances are relative: tiny or huge units must not read as noise or as infeasible.
    // Variables in units 10^24 apart from the slacks solve alike.
    const std::vector<Program> programs = {
        {2, {3, 5}, false, {{{1, 0}, 4, LE}, {{0, 2}, 12, LE}, {{3, 2}, 18, LE}}},
        {3, {1, -2, 1}, false, {{{1, 1, 1}, 10, LE}, {{1, -1, 0}, 1, GE}, {{0, 1, 2}, 4, EQ}}},
        {2, {1, 1}, true, {{{0.1, 0.2}, 0.3, EQ}, {{0.7, -0.3}, 0.4, EQ}, {{0.3, 0.6}, 0.9, EQ}}},
    };
    for (const Program &base : programs) {
        const Result expected = solve(base);
        ASSERT_EQ(expected.status, LPsimplex::Optimal);
        for (double scale : {1e-12, 1e-6, 1e6, 1e12}) {
            Program p = base; // a x <= b becomes (scale a)(x / scale) <= b, costs likewise
            for (Row &r : p.rows)
                for (double &v : r.a)
                    v *= scale;
            for (double &v : p.c)
                v *= scale;
            const Result r = solve(p);
            ASSERT_EQ(r.status, LPsimplex::Optimal) << scale << "\n" << describe(base);
            for (int j = 0; j < p.n; ++j)
                EXPECT_NEAR(r.x[j] * scale, expected.x[j], 1e-9) << scale;
            EXPECT_NEAR(r.objective, expected.objective, 1e-9) << scale;
            EXPECT_EQ(r.iterations, expected.iterations) << scale;
        }
        // Rows in units up to 10^8 apart: the same answer, reached by the same pivots.
        const std::vector<double> rowScales = {1e4, 1e-4, 1e3, 1e-2, 1e-3, 10};
        for (std::size_t shift = 0; shift < rowScales.size(); ++shift) {
            Program p = base;
            for (std::size_t i = 0; i < p.rows.size(); ++i) {
                const double f = rowScales[(i + shift) % rowScales.size()];
                for (double &v : p.rows[i].a)
                    v *= f;
                p.rows[i].b *= f;
            }
            const Result r = solve(p);
            ASSERT_EQ(r.status, LPsimplex::Optimal) << shift << "\n" << describe(p);
            for (int j = 0; j < p.n; ++j)
                EXPECT_NEAR(r.x[j], expected.x[j], 1e-9) << shift;
            EXPECT_NEAR(r.objective, expected.objective, 1e-9) << shift;
            EXPECT_EQ(r.iterations, expected.iterations) << shift;
        }
    }
}

TEST(LPsimplexSolve, AgreesWithVertexEnumerationOnRandomFeasiblePrograms)
{
    std::mt19937 rng(20240611);
    int checked = 0;
    for (int t = 0; t < 800; ++t) {
        const Program p = randomProgram(rng, true, t % 2 == 0);
        const BruteForce expected = enumerateVertices(p);
        ASSERT_TRUE(expected.feasible) << describe(p);
        const Result r = solve(p);
        ASSERT_EQ(r.status, LPsimplex::Optimal) << "program " << t << ":\n" << describe(p);
        ASSERT_EQ(int(r.x.size()), p.n);
        EXPECT_TRUE(satisfies(p, r.x, 1e-9)) << describe(p);
        EXPECT_NEAR(r.objective, expected.objective, 1e-9) << describe(p);
        EXPECT_NEAR(dot(p.c, r.x), expected.objective, 1e-9) << describe(p);
        ++checked;
    }
    EXPECT_EQ(checked, 800);
}

TEST(LPsimplexSolve, DetectsInfeasibilityExactlyWhenNoVertexIsFeasible)
{
    std::mt19937 rng(77);
    int infeasible = 0;
    for (int t = 0; t < 600; ++t) {
        const Program p = randomProgram(rng, false, true);
        const BruteForce expected = enumerateVertices(p);
        const Result r = solve(p);
        if (!expected.feasible) {
            ++infeasible;
            EXPECT_EQ(r.status, LPsimplex::Failed) << describe(p);
            EXPECT_EQ(r.x, std::vector<double>(p.n, 0.0));
        } else {
            ASSERT_EQ(r.status, LPsimplex::Optimal) << describe(p);
            EXPECT_NEAR(r.objective, expected.objective, 1e-9) << describe(p);
        }
    }
    EXPECT_GT(infeasible, 50); // the sample really holds both kinds
    EXPECT_LT(infeasible, 550);
}

// ---------------------------------------------------------------------------------------
// Rounding noise, singular bases and the end of phase 1

TEST(LPsimplexNumerics, PhaseOneSumWithinRoundingNoiseIsFeasible)
{
    // Decimal data are not exact in binary: consistent rows through (1, 1), more of them than
    // variables, leave phase 1 with artificials a rounding error away from 0.
    const std::vector<Program> programs = {
        {2, {1, 1}, true, {{{0.1, 0.2}, 0.3, EQ}, {{0.7, -0.3}, 0.4, EQ}, {{0.3, 0.6}, 0.9, EQ}}},
        {2,
         {0, -1},
         true,
         {{{0.629539, -2.302939}, 0.629539 - 2.302939, EQ},
          {{-1.587153, 2.477548}, -1.587153 + 2.477548, EQ},
          {{-1.956884, 3.308684}, -1.956884 + 3.308684, EQ},
          {{1.265578, -3.703688}, 1.265578 - 3.703688, EQ}}},
        {2, {1, 1}, false, {{{1.1, 2.2}, 3.3, GE}, {{0.7, 0.1}, 0.8, EQ}, {{0.3, 0.9}, 1.2, EQ}}},
    };
    for (const Program &p : programs) {
        Result r = solve(p);
        EXPECT_EQ(r.status, LPsimplex::Optimal) << describe(p);
        EXPECT_NEAR(r.x[0], 1, 1e-12);
        EXPECT_NEAR(r.x[1], 1, 1e-12);
    }
}

TEST(LPsimplexNumerics, SingularMatricesAreReportedNotSolved)
{
    // Rows of 0.1 .. 0.9 are dependent, but elimination leaves a pivot of rounding size.
    std::vector<double> noisy = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    std::vector<double> r = {1, 2, 3};
    std::vector<double> x = {-7, -7, -7};
    EXPECT_FALSE(LPsimplex::SolveLinearSystem(noisy, x, r, 3));
    EXPECT_EQ(x, (std::vector<double>{-7, -7, -7}));

    std::vector<double> exact = {1, 2, 2, 4};
    r = {1, 2};
    EXPECT_FALSE(LPsimplex::SolveLinearSystem(exact, x, r, 2));
    std::vector<double> zero(4, 0.0);
    r = {0, 0};
    EXPECT_FALSE(LPsimplex::SolveLinearSystem(zero, x, r, 2));

    // Needs a row exchange; the first row's zero pivot is not a singular matrix.
    std::vector<double> regular = {0, 2, 1, 3, 1, 0, 1, 1, 1};
    r = {5, 5, 4};
    ASSERT_TRUE(LPsimplex::SolveLinearSystem(regular, x, r, 3));
    EXPECT_NEAR(x[0], 1, 1e-14);
    EXPECT_NEAR(x[1], 2, 1e-14);
    EXPECT_NEAR(x[2], 1, 1e-14);
}

TEST(LPsimplexNumerics, EndOfPhaseOneKeepsEveryRealColumnAndNoArtificialWithoutNeed)
{
    // Phase 1 ends with x0 basic and an artificial basic at 0 for the duplicated row. x1 must
    // still be priced afterwards (it is the optimum) and the artificial must not come back.
    Program p{2, {0, -1}, true, {{{1, 1}, 1, EQ}, {{2, 2}, 2, EQ}}};
    Result r = solve(p);
    ASSERT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_EQ(r.x, (std::vector<double>{0, 1}));
    EXPECT_DOUBLE_EQ(r.objective, -1);

    // Three copies, a slack row and a variable in no row at all (an all-zero column).
    p = {3, {1, -2, 0.5}, true, {{{1, 1, 0}, 1, EQ}, {{3, 3, 0}, 3, EQ}, {{-1, -1, 0}, -1, EQ}, {{1, 0, 0}, 5, LE}}};
    r = solve(p);
    ASSERT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_EQ(r.x, (std::vector<double>{0, 1, 0}));
    EXPECT_DOUBLE_EQ(r.objective, -2);

    // The empty column with a negative cost may grow without bound.
    p.c = {1, -2, -0.5};
    EXPECT_EQ(solve(p).status, LPsimplex::Failed);

    // Phase 1 is optimal at once with the equality's artificial basic at 0. The basis is
    // completed with x0, not the artificial, so phase 2 has nothing to price and stops at once.
    p = {1, {1}, false, {{{-0.5}, 0, EQ}, {{1}, 3, LE}}};
    r = solve(p);
    ASSERT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_EQ(r.iterations, 2);
    EXPECT_EQ(r.x, (std::vector<double>{0}));

    // Redundant rows through 0: direction entries of rounding size must not move x0 or the
    // artificials away from 0, or phase 1 would end "infeasible".
    p = {3,
         {0, 0, 1},
         false,
         {{{4, -2, -1}, -7, EQ},
          {{-2, -1, -1}, -6, LE},
          {{2, 0, 0}, 0, EQ},
          {{1, 0, 0}, 0, EQ},
          {{3, -4, 4}, 17, LE},
          {{1, 1, 1}, 8, LE}}};
    r = solve(p);
    ASSERT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_EQ(r.x[0], 0.0);
    EXPECT_TRUE(satisfies(p, r.x, 1e-12));
    EXPECT_NEAR(r.objective, enumerateVertices(p).objective, 1e-12);

    // A degenerate >= row leaves an artificial basic at 0 although no row is redundant.
    p = {2, {-1, -3}, true, {{{1, 1}, 2, GE}, {{1, 1}, 2, LE}, {{0, 1}, 1.5, LE}}};
    r = solve(p);
    ASSERT_EQ(r.status, LPsimplex::Optimal);
    EXPECT_NEAR(r.x[0], 0.5, 1e-12);
    EXPECT_NEAR(r.x[1], 1.5, 1e-12);
}

// ---------------------------------------------------------------------------------------
// Misuse

TEST(LPsimplexMisuse, OneConstraintTooManyIsRefused)
{
    LPsimplex lp;
    lp.Initialize(2, 2);
    lp.specifyObjective({1, 1}, false);
    lp.addConstraint({1, 0}, 1, LE);
    lp.addConstraint({0, 1}, 2, LE);
    EXPECT_THROW(lp.addConstraint({1, 1}, 0, LE), std::out_of_range);
    std::vector<double> x;
    ASSERT_EQ(lp.Solve(x, 100), LPsimplex::Optimal); // the refused row changed nothing
    EXPECT_EQ(x, (std::vector<double>{1, 2}));

    LPsimplex none;
    none.Initialize(3, 0);
    EXPECT_THROW(none.addConstraint({1, 1, 1}, 0, GE), std::out_of_range);
}

TEST(LPsimplexMisuse, BadArgumentsAndSecondSolveAreRefused)
{
    LPsimplex lp;
    EXPECT_THROW(lp.Initialize(-1, 2), std::invalid_argument);
    EXPECT_THROW(lp.Initialize(2, -1), std::invalid_argument);
    lp.Initialize(2, 3);
    EXPECT_THROW(lp.addConstraint({1, 1}, 1, 3), std::invalid_argument);
    EXPECT_THROW(lp.addConstraint({1, 1}, 1, -1), std::invalid_argument);
    EXPECT_THROW(lp.addConstraint({1}, 1, LE), std::invalid_argument);
    EXPECT_THROW(lp.addConstraint({1, std::nan("")}, 1, LE), std::invalid_argument);
    EXPECT_THROW(lp.addConstraint({1, 1}, std::numeric_limits<double>::infinity(), LE), std::invalid_argument);
    EXPECT_THROW(lp.specifyObjective({1}, true), std::invalid_argument);
    // None of the refused rows was counted.
    lp.addConstraint({1, 0}, 1, LE);
    lp.addConstraint({0, 1}, 1, LE);
    lp.addConstraint({1, 1}, 1.5, LE);
    lp.specifyObjective({1, 1}, false);
    std::vector<double> x;
    ASSERT_EQ(lp.Solve(x, 100), LPsimplex::Optimal);
    EXPECT_NEAR(lp.ObjectiveValue(), 1.5, 1e-12);
    EXPECT_THROW(lp.Solve(x, 100), std::logic_error);
    EXPECT_THROW(lp.addConstraint({1, 1}, 0, LE), std::logic_error);

    // Initialize starts afresh.
    lp.Initialize(1, 1);
    lp.specifyObjective({1}, false);
    lp.addConstraint({2}, 3, LE);
    ASSERT_EQ(lp.Solve(x, 100), LPsimplex::Optimal);
    EXPECT_EQ(x, (std::vector<double>{1.5}));
}
