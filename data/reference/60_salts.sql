-- Water treatment salts: ppm of each ion added by 1 g of salt in 1 US gallon.
-- 1 g per US gallon = 1000 / 3.7854 = 264.17 mg/L; times the ion's mass fraction.
-- Molar masses (g/mol): Ca 40.078, Mg 24.305, Na 22.990, Cl 35.453, S 32.06,
-- C 12.011, O 15.999, H 1.008; SO4 96.056, CO3 60.008, H2O 18.015.
-- Carbonate of a bicarbonate counts by moles (1 HCO3 = 1 CO3).
-- Check: gypsum CaSO4.2H2O 172.164 g/mol, Ca = 264.17 x 40.078 / 172.164 = 61.5 ppm.

-- Gypsum                         CaSO4.2H2O   172.164 g/mol
-- Calcium Sulfate (Anhydrous)    CaSO4        136.134 g/mol
-- Calcium Chloride               CaCl2.2H2O   147.014 g/mol
-- Calcium Chloride (Anhydrous)   CaCl2        110.984 g/mol
-- Epsom Salt                     MgSO4.7H2O   246.466 g/mol
-- Magnesium Chloride             MgCl2.6H2O   203.301 g/mol
-- Table Salt                     NaCl          58.443 g/mol
-- Chalk                          CaCO3        100.086 g/mol
-- Baking Soda                    NaHCO3        84.006 g/mol

INSERT INTO SALTS (NAME, DESCR, CA, CO3, CL, MG, NA, SO4) VALUES
    ('Gypsum', 'CaSO4.2H2O: Calcium sulfate dihydrate. Adds calcium and sulfate; sharpens hop bitterness.', 61.5, 0, 0, 0, 0, 147.4),
    ('Calcium Sulfate (Anhydrous)', 'CaSO4: Calcium sulfate without water of crystallization.', 77.8, 0, 0, 0, 0, 186.4),
    ('Calcium Chloride', 'CaCl2.2H2O: Calcium chloride dihydrate, the usual flake form. Adds calcium and chloride; rounds out malt.', 72, 0, 127.4, 0, 0, 0),
    ('Calcium Chloride (Anhydrous)', 'CaCl2: Dry calcium chloride. Absorbs water from the air, so weigh quickly.', 95.4, 0, 168.8, 0, 0, 0),
    ('Epsom Salt', 'MgSO4.7H2O: Magnesium sulfate heptahydrate. Adds magnesium and sulfate; use sparingly.', 0, 0, 0, 26.1, 0, 103),
    ('Magnesium Chloride', 'MgCl2.6H2O: Magnesium chloride hexahydrate. Adds magnesium and chloride.', 0, 0, 92.1, 31.6, 0, 0),
    ('Table Salt', 'NaCl: Sodium chloride, non-iodized. Adds sodium and chloride; rounds out malt at low levels.', 0, 0, 160.3, 0, 103.9, 0),
    ('Chalk', 'CaCO3: Calcium carbonate. Raises alkalinity for dark beers; dissolves poorly in plain water.', 105.8, 158.4, 0, 0, 0, 0),
    ('Baking Soda', 'NaHCO3: Sodium bicarbonate. Raises alkalinity and adds sodium; carbonate counted by moles.', 0, 188.7, 0, 0, 72.3, 0);
