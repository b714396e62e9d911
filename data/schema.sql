-- Maltwright main database: every table of the program.
--
-- Conventions
--   * ID columns are INTEGER PRIMARY KEY AUTOINCREMENT: the first row gets 1 and an ID
--     is never handed out twice, because 0 and -1 are the virtual nodes of the recipe tree.
--   * Numbers typed by the brewer and every range bound are REAL, so (LO+HI)/2 never
--     becomes integer division.
--   * Booleans are INTEGER 0 (false) / 1 (true); SQLite reads TRUE and FALSE as 1 and 0,
--     so "WHERE GRAIN" and "WHERE NOT STYLE" work as written.
--   * Time stamps are TEXT 'YYYY-MM-DD HH:MM:SS' (local time), which sorts by time.
--   * Names use only SQLite's own collations (NOCASE), so any SQLite tool reads and
--     queries this file. The program compares names by NAME_KEY: NAMEKEY(NAME), the
--     Unicode case fold of the name without the white space at its ends ('Märzen' and
--     ' MÄRZEN' share the key 'märzen'). Uniqueness is kept on NAME_KEY, and the program
--     looks names up with "NAME_KEY = NAMEKEY(?)". NAMEKEY is the program's own function:
--     every table with a NAME_KEY column gets two triggers from the program
--     (platform/Schema.cpp) that fill it on every insert and rename, so a tool without
--     the function can read, query, delete and back up, but not add or rename names.
--   * The schema's version is PRAGMA user_version; the program brings older files up
--     to date at start-up (platform/SchemaUpgrade.cpp).
--   * Columns without NOT NULL may hold NULL: a range bound left blank is NULL, and
--     readers treat NULL as "not given".
--   * The column WHEN of RECIPE_ADJUNCTS is a keyword: always write it as "WHEN".
--   * A recipe exchange file (.MWR) is made from this schema too: every table whose name
--     begins with RECIPE, with its indexes, RECIPES naming its style by STYLE_NAME
--     (text, '' for none) in place of STYLE_ID.

-- Recipe folders and style folders share one table and one ID sequence. STYLE tells the
-- kind; PARENT_ID 0 is the top of its kind. Names are unique per kind and parent.
CREATE TABLE FOLDERS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    PARENT_ID     INTEGER NOT NULL DEFAULT 0,
    NAME          TEXT    NOT NULL COLLATE NOCASE,
    STYLE         INTEGER NOT NULL DEFAULT 0,
    CREATED_WHEN  TEXT,
    MODIFIED_WHEN TEXT,
    NAME_KEY      TEXT
);
CREATE UNIQUE INDEX FOLDERS_NAME ON FOLDERS (STYLE, PARENT_ID, NAME_KEY);

-- Beer styles with their six Low/High ranges. TYPE: 0 Ale, 1 Lager, 2 Wheat Ale,
-- 3 Sour Ale, 4 Wine/Mead/Cider, NULL none. FOLDER_ID 0 = top of "My Style Folders".
-- WATER_PROFILE holds a WATER_PROFILES name (or any text), not a reference.
CREATE TABLE STYLES (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME          TEXT    NOT NULL COLLATE NOCASE,
    FOLDER_ID     INTEGER NOT NULL DEFAULT 0,
    DESCR         TEXT,
    TYPE          INTEGER,
    WATER_PROFILE TEXT COLLATE NOCASE,
    OG_LO         REAL,
    OG_HI         REAL,
    FG_LO         REAL,
    FG_HI         REAL,
    ABV_LO        REAL,
    ABV_HI        REAL,
    COLOR_LO      REAL,
    COLOR_HI      REAL,
    IBU_LO        REAL,
    IBU_HI        REAL,
    CO2_LO        REAL,
    CO2_HI        REAL,
    CREATED_WHEN  TEXT,
    MODIFIED_WHEN TEXT,
    NAME_KEY      TEXT
);
CREATE UNIQUE INDEX STYLES_NAME ON STYLES (NAME_KEY);
CREATE INDEX STYLES_FOLDER ON STYLES (FOLDER_ID);

-- One row per stored recipe. Every typed quantity is kept twice: X is the text as typed,
-- X_DATA the parsed number in its base unit (US gallons, specific gravity, percent,
-- degrees Fahrenheit, psi). STYLE_ID 0 = no style; FOLDER_ID 0 = top of
-- "My Recipe Folders". BOTTLED 1 = bottling, 0 = kegging. IBU_METHOD 0 Tinseth,
-- 1 Rager, 2 Garetz. KEG_VOLS and the twelve water ion columns are NULL when blank.
-- The ID changes on every save (the save deletes and re-inserts the recipe).
CREATE TABLE RECIPES (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME               TEXT    NOT NULL COLLATE NOCASE,
    STYLE_ID           INTEGER,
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
CREATE INDEX RECIPES_STYLE ON RECIPES (STYLE_ID);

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

-- Types under which grains (GRAIN 1) and extracts (GRAIN 0) are listed. A type is found
-- by NAME and GRAIN together.
CREATE TABLE GRAIN_TYPES (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    NAME     TEXT    NOT NULL COLLATE NOCASE,
    GRAIN    INTEGER NOT NULL DEFAULT 1,
    NAME_KEY TEXT
);
CREATE UNIQUE INDEX GRAIN_TYPES_NAME ON GRAIN_TYPES (NAME_KEY, GRAIN);

-- Grains (GRAIN 1) and extracts or sugars (GRAIN 0), identified by NAME, unique over
-- both kinds. GRAIN_TYPE is a GRAIN_TYPES.ID of the same kind. PPG in points per pound
-- per US gallon, COLOR in degrees Lovibond.
CREATE TABLE GRAINS (
    GRAIN      INTEGER NOT NULL DEFAULT 1,
    NAME       TEXT    NOT NULL COLLATE NOCASE,
    GRAIN_TYPE INTEGER,
    DESCR      TEXT,
    PPG_LO     REAL,
    PPG_HI     REAL,
    COLOR_LO   REAL,
    COLOR_HI   REAL,
    NAME_KEY   TEXT
);
CREATE UNIQUE INDEX GRAINS_NAME ON GRAINS (NAME_KEY);

-- Hop varieties, identified by NAME. AA in percent alpha acids.
CREATE TABLE HOPS (
    NAME     TEXT NOT NULL COLLATE NOCASE,
    USAGE    TEXT,
    DESCR    TEXT,
    AA_LO    REAL,
    AA_HI    REAL,
    NAME_KEY TEXT
);
CREATE UNIQUE INDEX HOPS_NAME ON HOPS (NAME_KEY);

-- Yeasts, identified by NAME. TYPE uses the style type codes (NULL none).
-- AA is apparent attenuation in percent, TEMP the fermentation range in Fahrenheit.
CREATE TABLE YEAST (
    NAME       TEXT NOT NULL COLLATE NOCASE,
    DESCR      TEXT,
    FLOC       TEXT,
    FULL_DESCR TEXT,
    TYPE       INTEGER,
    AA_LO      REAL,
    AA_HI      REAL,
    TEMP_LO    REAL,
    TEMP_HI    REAL,
    NAME_KEY   TEXT
);
CREATE UNIQUE INDEX YEAST_NAME ON YEAST (NAME_KEY);

-- Water profiles, identified by NAME; ions in ppm (blank is stored as 0).
CREATE TABLE WATER_PROFILES (
    NAME     TEXT NOT NULL COLLATE NOCASE,
    DESCR    TEXT,
    CA       REAL,
    CO3      REAL,
    CL       REAL,
    MG       REAL,
    NA       REAL,
    SO4      REAL,
    NAME_KEY TEXT
);
CREATE UNIQUE INDEX WATER_PROFILES_NAME ON WATER_PROFILES (NAME_KEY);

-- Treatment salts, identified by NAME; ions added in ppm per gram per US gallon.
CREATE TABLE SALTS (
    NAME     TEXT NOT NULL COLLATE NOCASE,
    DESCR    TEXT,
    CA       REAL,
    CO3      REAL,
    CL       REAL,
    MG       REAL,
    NA       REAL,
    SO4      REAL,
    NAME_KEY TEXT
);
CREATE UNIQUE INDEX SALTS_NAME ON SALTS (NAME_KEY);

-- Priming sugars, identified by NAME; FERMENT is the fermentable share in percent.
CREATE TABLE SUGARS (
    NAME       TEXT NOT NULL COLLATE NOCASE,
    DESCR      TEXT,
    FERMENT_LO REAL,
    FERMENT_HI REAL,
    NAME_KEY   TEXT
);
CREATE UNIQUE INDEX SUGARS_NAME ON SUGARS (NAME_KEY);
