-- Priming sugars. FERMENT_LO, FERMENT_HI: fermentable share by weight, percent.

INSERT INTO SUGARS (NAME, DESCR, FERMENT_LO, FERMENT_HI) VALUES
    ('Corn Sugar', 'Dextrose monohydrate; clean and fully fermentable apart from its water of crystallization.', 91, 91),
    ('Cane Sugar', 'Table sugar (sucrose); fully fermentable.', 100, 100),
    ('Dry Malt Extract', 'Spray-dried malt extract; gives a finer bead but is only partly fermentable.', 62, 75),
    ('Honey', 'About four fifths sugar, nearly all fermentable; may vary by source.', 75, 80),
    ('Light Brown Sugar', 'Sucrose with a little molasses.', 95, 97),
    ('Turbinado Sugar', 'Partly refined raw cane sugar.', 97, 99),
    ('Belgian Candi Sugar', 'Clear rock candi sugar; fully fermentable.', 98, 100),
    ('Maple Syrup', 'About two thirds sugar, mostly sucrose.', 62, 68),
    ('Golden Syrup', 'Inverted cane sugar syrup.', 78, 82),
    ('Molasses', 'Partly fermentable; strong flavor, use with care.', 50, 60),
    ('Rice Syrup Solids', 'Dried rice syrup; mostly fermentable.', 70, 80),
    ('Agave Nectar', 'Fructose-rich syrup, about three quarters fermentable sugar.', 70, 75);
