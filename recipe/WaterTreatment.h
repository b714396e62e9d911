#pragma once
// The water-treatment proposal behind "Calculate Treatment": the salts of the SALTS
// table, the two linear programs that choose grams of each salt per gallon, and the
// choice between their answers. All of it works on plain numbers, so the document's
// command reads and solves everything before it touches a grid.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class Database;

// Ions in their fixed order: calcium, carbonate, chloride, magnesium, sodium, sulfate
// (SALTS columns CA..SO4, grid columns 2..7 of gridWater and gridTreatment).
constexpr int TreatmentIonCount = 6;
using IonValues = std::array<double, TreatmentIonCount>;

// Salts as SALTS lists them: names and yields (ppm of each ion from 1 g in 1 US gallon).
struct SaltTable {
    QStringList Names;
    std::vector<IonValues> Yields;
    int Count() const { return int(Yields.size()); }
};

// Reads "SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM SALTS" in table order; NULL yields read
// as 0. Database failures raise DbError.
SaltTable ReadSaltTable(Database &db);

// Shortfall program: minimise the shortfalls of calcium to sodium, never giving more of any
// ion than needed. g gets S entries (grams per gallon). Result: LPsimplex status.
std::int16_t SolveShortfallLP(int S, const IonValues &need, const std::vector<IonValues> &a, std::vector<double> &g,
                              std::int32_t maxIter);
// Fill program: the greatest total weight of salt that overshoots no ion. A salt with no
// yield at all makes it unbounded (status 1).
std::int16_t SolveMaxSaltLP(int S, const IonValues &need, const std::vector<IonValues> &a, std::vector<double> &g,
                            std::int32_t maxIter);

// Sum over the ions of |need - what the salts g give|.
double TreatmentDeviation(const IonValues &need, const std::vector<IonValues> &a, const std::vector<double> &g);

enum class TreatmentAnswer { None, Shortfall, Fill };

// Which answer to use. Only an optimal answer (status 0) counts: a program stopped by its
// iteration limit has not converged, and its point may overshoot an ion. With both
// optimal the smaller deviation wins; a tie keeps the shortfall answer.
TreatmentAnswer ChooseTreatmentAnswer(std::int16_t status1, const std::vector<double> &g1, std::int16_t status2,
                                      const std::vector<double> &g2, const IonValues &need,
                                      const std::vector<IonValues> &a);

// Both programs and the choice. Needs below 0 count as 0. Empty GramsPerGallon when neither
// program gives an answer.
struct TreatmentSolution {
    TreatmentAnswer Answer = TreatmentAnswer::None;
    std::int16_t ShortfallStatus = 1;
    std::int16_t FillStatus = 1;
    std::vector<double> GramsPerGallon;
};
TreatmentSolution SolveTreatment(const SaltTable &salts, IonValues need, std::int32_t maxIter);

// One proposed treatment row: the salt and its amount for the whole volume, in grams
// rounded to three decimals with halves to even, and the row's text, rounded as
// RoundValue rounds ("1.25 grams").
struct TreatmentRowPlan {
    int Salt = 0;
    QString Name;
    double Grams = 0.0;
    QString AmountText;
};
// Rows for the salts (in table order) whose amount g x totalVolume is at least 0.001 g.
std::vector<TreatmentRowPlan> PlanTreatmentRows(const SaltTable &salts, const std::vector<double> &gramsPerGallon,
                                                double totalVolume);
