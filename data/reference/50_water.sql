-- Starter water profiles, ions in ppm (mg/L). Typical figures; real supplies vary.
-- Alkalinity is given as carbonate (CO3), bicarbonate counted by moles.
-- Each profile balances: cation and anion milliequivalents agree within 5%.

INSERT INTO WATER_PROFILES (NAME, DESCR, CA, CO3, CL, MG, NA, SO4) VALUES
    ('Burton-on-Trent', 'Very hard gypsum water of the English Midlands; crisp, dry bitterness for pale ales and IPAs.', 295, 295, 35, 45, 55, 725),
    ('Dublin', 'Hard carbonate water that balances the acidity of roasted malts in dry stouts.', 118, 315, 19, 4, 12, 54),
    ('Dortmund', 'Hard, mineral water for the full, firm Export lager.', 160, 340, 70, 25, 60, 240),
    ('Edinburgh', 'Moderately hard water suited to malty Scottish ales.', 120, 265, 60, 25, 55, 200),
    ('London', 'Carbonate water for porters, milds and brown ales.', 70, 270, 40, 10, 60, 60),
    ('Munich', 'Moderate carbonate, little sulfate; suits dark, malty lagers.', 75, 300, 2, 18, 2, 10),
    ('Pilsen', 'Very soft water; the basis of the pale Bohemian Pilsner.', 7, 20, 5, 2, 2, 5),
    ('Vienna', 'Hard water for the amber Vienna lager.', 110, 315, 20, 30, 10, 125),
    ('Antwerp', 'Moderately hard water for Belgian pale and amber ales.', 90, 220, 57, 11, 37, 84),
    ('Cologne', 'Balanced water for Kölsch; chloride slightly above sulfate.', 104, 230, 109, 15, 52, 86),
    ('Distilled Water', 'Pure water with no minerals; a blank slate for building a profile.', 0, 0, 0, 0, 0, 0),
    ('Reverse Osmosis Water', 'Nearly mineral-free filtered water.', 1, 5, 1, 0, 2, 1);
