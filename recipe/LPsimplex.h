#pragma once
// A small dense linear-program solver: two-phase simplex in revised form, rebuilding and
// solving the basis systems from scratch every iteration. Meant for the water-treatment
// programs (a few dozen rows at most). All variables are non-negative; rows are <=, >= or =.
//
// Entering column: Dantzig's rule (most negative reduced cost, the earliest nonbasic
// position on a tie). Leaving row: minimum ratio, the earliest basis position on a tie.
//
// Rounding noise: comparisons with 0 use the tolerances below, each relative to the size of
// the numbers that produced the value, so noise never turns a feasible program infeasible,
// a zero reduced cost into an entering candidate or a zero direction entry into a pivot.
// Rows are scaled internally by powers of two (exactly; the pivots stay the same), so the
// units of rows and variables do not matter, except that phase 1 weighs every row's
// residual in the caller's units: rows more than about 10^8 apart in size are not resolved.
// A basis that is singular within these tolerances ends Solve with status 1.
//
// Misuse (too many rows, a short coefficient array, an unknown row type, non-finite input,
// a second Solve) throws; the outcome of solving is reported only by Solve's status.
#include <cstdint>
#include <vector>

class LPsimplex
{
public:
    enum Status : std::int16_t {
        Optimal = 0,
        Failed = 1,         // infeasible, unbounded, or a numerically singular basis
        IterationLimit = 2, // more than MaxIter iterations (both phases together)
    };
    enum RowType : std::int32_t { LessEqual = 0, GreaterEqual = 1, Equal = 2 };

    // Tolerances, each relative to the size of the numbers the judged value comes from.
    static constexpr double kPivotTol = 1e-11;    // elimination pivot, rows and columns scaled to ~1
    static constexpr double kCostTol = 1e-10;     // reduced cost vs. |c_j| + max|y| * sum|a_ij|
    static constexpr double kDirectionTol = 1e-9; // d(i) * |column| vs. the largest such share
    static constexpr double kFeasibleTol = 1e-9;  // artificial after phase 1 vs. |terms| of its row
    static constexpr double kRankTol = 1e-10;     // remaining column norm vs. its original norm
    static constexpr double kTieTol = 1e-12;      // ratios, reduced costs, cancellations: equal

    // Sizes everything for numVar variables and numCon rows and discards what came before.
    // Throws std::invalid_argument for a negative count.
    void Initialize(std::int32_t numVar, std::int32_t numCon);

    // Solves once. solution gets numVar entries: the optimum (status 0), the current basic
    // values (status 2) or all zeros (status 1). Throws std::logic_error when called twice.
    std::int16_t Solve(std::vector<double> &solution, std::int32_t MaxIter);

    // Fills the next row from coefficients[0 .. numVar-1]. Throws std::out_of_range once all
    // numCon rows are given, std::invalid_argument for a bad ctype, short or non-finite input.
    void addConstraint(const std::vector<double> &coefficients, double rhs, std::int32_t ctype);

    // Objective coefficients[0 .. numVar-1]; minimize false maximises. Default: all 0, minimise.
    void specifyObjective(const std::vector<double> &coefficients, bool minimize);

    // Objective of the current basic solution in the caller's sense (after status 0: the optimum).
    double ObjectiveValue() const;
    // Iterations used by Solve, both phases together.
    std::int32_t IterationCount() const { return m_iterations; }

    // Solves M x = r (M is m x m, row-major) by Gaussian elimination with partial pivoting;
    // M and r are overwritten. False, with x untouched, when a pivot is within noise of 0.
    static bool SolveLinearSystem(std::vector<double> &M, std::vector<double> &x, std::vector<double> &r, int m);

private:
    enum IterateCode { Pivoted = 0, IsOptimalCode = 1, Unbounded = 3, Singular = 4 };
    enum ColumnKind : std::int8_t { Structural = 0, Slack = 1, Artificial = 2 };

    void CopySolution(std::vector<double> &solution) const;
    void BuildStartingBasis();
    void SetPhaseOneCosts();
    bool PhaseOneFeasible() const;
    bool GetRidOfArtificials();
    bool AugmentBasis(int k0, std::vector<int> &newBasis) const;
    static bool IsInList(int value, int count, const std::vector<int> &list);
    int Iterate();
    void LoadBasisTranspose();
    void LoadBasisMatrix();
    bool BlocksStep(int i, double tol) const;
    bool IsUnbounded() const;
    void PriceColumns();
    bool IsOptimal() const;
    static double DotProduct(const double *u, const double *v, int count);
    void RatioTest();
    void Pivot();
    void ChooseEntering();

    double &a(int row, int col) { return m_A[std::size_t(row) * m_width + col]; }
    double a(int row, int col) const { return m_A[std::size_t(row) * m_width + col]; }
    double share(int i) const;
    double directionTolerance() const;

    int m_n = 0;
    int m_m = 0;
    int m_width = 0; // n + 2m: row stride of A
    int m_columns = 0;
    int m_nonbasicCount = 0;
    int m_constraints = 0;
    int m_iterations = 0;
    int m_basicArtificials = 0;
    bool m_solved = false;

    std::vector<double> m_A;
    std::vector<double> m_b;
    std::vector<double> m_rowScale; // power of two each row was multiplied by
    std::vector<int> m_type;
    std::vector<double> m_cost;
    std::vector<double> m_savedCost;
    std::vector<int> m_basis;
    std::vector<double> m_xB;
    std::vector<int> m_nonbasic;
    std::vector<ColumnKind> m_kind;
    std::vector<int> m_artificialRow; // row of each artificial column
    std::vector<double> m_columnSize; // largest |entry| of each column
    std::vector<double> m_reducedCost;
    std::vector<double> m_costTolerance; // per nonbasic position, from PriceColumns
    std::vector<double> m_y;
    std::vector<double> m_cB;
    std::vector<double> m_d;
    std::vector<double> m_aq;
    std::vector<double> m_B;
    std::vector<double> m_Bt;
    int m_entering = 0;
    int m_leaving = 0;
    double m_theta = 0.0;
    bool m_minimize = true;
    bool m_savedMinimize = true;
    bool m_phaseOne = false;
};
