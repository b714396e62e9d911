-- Maltwright recipe exchange file (.MWR): copies of the recipe tables of the main
-- database, with the same columns in the same order, types and indexes. The one
-- difference: RECIPES names its style by STYLE_NAME (text, '' for none) in place of
-- STYLE_ID, so the file does not depend on the IDs of the database that wrote it.
-- The file has no other tables; its RECIPES numbers its own rows.
-- Conventions as in schema.sql (REAL numbers, 0/1 Booleans, ISO time stamps, NOCASE
-- names with a NAME_KEY kept by the program's triggers).

-- One row per exported recipe.
CREATE TABLE RECIPES (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME               TEXT    NOT NULL COLLATE NOCASE,
    STYLE_NAME         TEXT    DEFAULT '' COLLATE NOCASE,
    FOLDER_ID          INTEGER,
    CREATED_WHEN       TEXT,
    MODIFIED_WHEN      TEXT,
    BV                 TEXT,
    BV_DATA            REAL,
    TV                 TEXT,
    TV_DATA            REAL,
    DILUTIONS          TEXT,
    DILUTIONS_DATA     REAL,
    FV                 TEXT,
    FV_DATA            REAL,
    BG                 TEXT,
    BG_DATA            REAL,
    OG                 TEXT,
    OG_DATA            REAL,
    FG                 TEXT,
    FG_DATA            REAL,
    ABV                TEXT,
    COLOR              TEXT,
    IBU                TEXT,
    NOTES              TEXT,
    NUMBATCHES         TEXT,
    GRAIN_EXTRACT      TEXT,
    GRAIN_EXTRACT_DATA REAL,
    IBU_METHOD         INTEGER,
    HOP_EXTRACT        TEXT,
    HOP_EXTRACT_DATA   REAL,
    BOTTLED            INTEGER,
    KEG_PSI            TEXT,
    KEG_PSI_DATA       REAL,
    KEG_VOLS           REAL,
    TEMPERATURE        TEXT,
    TEMPERATURE_DATA   REAL,
    CO2_VOLS           TEXT,
    SRC_PROFILE_NAME   TEXT COLLATE NOCASE,
    SRC_CA             REAL,
    SRC_CO3            REAL,
    SRC_CL             REAL,
    SRC_MG             REAL,
    SRC_NA             REAL,
    SRC_SO4            REAL,
    TRG_PROFILE_NAME   TEXT COLLATE NOCASE,
    TRG_CA             REAL,
    TRG_CO3            REAL,
    TRG_CL             REAL,
    TRG_MG             REAL,
    TRG_NA             REAL,
    TRG_SO4            REAL,
    NAME_KEY           TEXT
);
CREATE UNIQUE INDEX RECIPES_NAME ON RECIPES (NAME_KEY);
CREATE INDEX RECIPES_FOLDER ON RECIPES (FOLDER_ID);
CREATE INDEX RECIPES_STYLE ON RECIPES (STYLE_NAME);

-- Grain rows (GRAIN 1) and extract rows (GRAIN 0) of a recipe; each grid numbers its
-- ROW_ID from 0. AMOUNT_DATA pounds, PPG_DATA points per pound per gallon,
-- COLOR_DATA degrees Lovibond.
CREATE TABLE RECIPE_GRAINS (
    GRAIN       INTEGER NOT NULL DEFAULT 1,
    RECIPE_ID   INTEGER NOT NULL,
    ROW_ID      INTEGER NOT NULL,
    NAME        TEXT COLLATE NOCASE,
    AMOUNT      TEXT,
    AMOUNT_DATA REAL,
    PPG         TEXT,
    PPG_DATA    REAL,
    COLOR       TEXT,
    COLOR_DATA  REAL
);
CREATE INDEX RECIPE_GRAINS_RECIPE ON RECIPE_GRAINS (RECIPE_ID, GRAIN, ROW_ID);

-- Hop rows of a recipe. HOP_FORM 0 Pellet, 1 Plug, 2 Leaf. AMOUNT_DATA is text: ounces
-- as a plain number, or 'A' + alpha-acid units, or 'I' + bitterness units.
CREATE TABLE RECIPE_HOPS (
    RECIPE_ID     INTEGER NOT NULL,
    ROW_ID        INTEGER NOT NULL,
    NAME          TEXT COLLATE NOCASE,
    HOP_FORM      INTEGER,
    HOP_SOCK      INTEGER,
    AMOUNT        TEXT,
    AMOUNT_DATA   TEXT,
    AA            TEXT,
    AA_DATA       REAL,
    DURATION      TEXT,
    DURATION_DATA REAL,
    DRY           INTEGER
);
CREATE INDEX RECIPE_HOPS_RECIPE ON RECIPE_HOPS (RECIPE_ID, ROW_ID);

-- Water-treatment salts of a recipe. AMOUNT_DATA grams; the ion columns are copied
-- from SALTS when the salt is chosen (ppm per gram per US gallon).
CREATE TABLE RECIPE_SALTS (
    RECIPE_ID   INTEGER NOT NULL,
    ROW_ID      INTEGER NOT NULL,
    NAME        TEXT COLLATE NOCASE,
    AMOUNT      TEXT,
    AMOUNT_DATA REAL,
    CA          REAL,
    CO3         REAL,
    CL          REAL,
    MG          REAL,
    NA          REAL,
    SO4         REAL
);
CREATE INDEX RECIPE_SALTS_RECIPE ON RECIPE_SALTS (RECIPE_ID, ROW_ID);

-- Priming sugars of a recipe. FERMENT_DATA percent, AMOUNT_DATA ounces.
CREATE TABLE RECIPE_SUGARS (
    RECIPE_ID    INTEGER NOT NULL,
    ROW_ID       INTEGER NOT NULL,
    NAME         TEXT COLLATE NOCASE,
    FERMENT      TEXT,
    FERMENT_DATA REAL,
    AMOUNT       TEXT,
    AMOUNT_DATA  REAL
);
CREATE INDEX RECIPE_SUGARS_RECIPE ON RECIPE_SUGARS (RECIPE_ID, ROW_ID);

-- Other adjuncts of a recipe: texts only, no numbers.
CREATE TABLE RECIPE_ADJUNCTS (
    RECIPE_ID INTEGER NOT NULL,
    ROW_ID    INTEGER NOT NULL,
    NAME      TEXT COLLATE NOCASE,
    AMOUNT    TEXT,
    DURATION  TEXT,
    "WHEN"    TEXT
);
CREATE INDEX RECIPE_ADJUNCTS_RECIPE ON RECIPE_ADJUNCTS (RECIPE_ID, ROW_ID);

-- Brew log of a recipe: texts only; LOGDATE is the date cell's text.
CREATE TABLE RECIPE_LOG (
    RECIPE_ID INTEGER NOT NULL,
    ROW_ID    INTEGER NOT NULL,
    LOGDATE   TEXT,
    ACTION    TEXT,
    NOTES     TEXT
);
CREATE INDEX RECIPE_LOG_RECIPE ON RECIPE_LOG (RECIPE_ID, ROW_ID);
