-- The parts-list format: one row per part line in tblParts, the labels the list's columns
-- were given in tblUserLabels. Templates, the single cut-list database and every .tdb share it.
-- Yes/No columns are declared BOOLEAN (read as Yes/No) and hold -1 / 0; text compares and
-- groups without regard to case.
CREATE TABLE tblParts (
  AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT,
  SEQ_NUM INTEGER,
  QUANTITY INTEGER,
  MATERIAL TEXT COLLATE NOCASE,
  PART TEXT COLLATE NOCASE,
  THICKNESS REAL,
  WIDTH REAL,
  LENGTH REAL,
  SCRIBES TEXT COLLATE NOCASE DEFAULT '',
  SPACEBALLS TEXT COLLATE NOCASE DEFAULT '',
  POCKETHOLES BOOLEAN NOT NULL DEFAULT 0,
  PANEL BOOLEAN NOT NULL DEFAULT 0,
  B_GRADE BOOLEAN NOT NULL DEFAULT 0,
  FILENAME TEXT COLLATE NOCASE DEFAULT '',
  UF_1 TEXT COLLATE NOCASE DEFAULT '',
  UF_2 TEXT COLLATE NOCASE DEFAULT '',
  UF_3 TEXT COLLATE NOCASE DEFAULT '',
  UF_4 TEXT COLLATE NOCASE DEFAULT '',
  UF_5 TEXT COLLATE NOCASE DEFAULT '',
  UF_6 TEXT COLLATE NOCASE DEFAULT '',
  UF_7 TEXT COLLATE NOCASE DEFAULT '',
  UF_8 TEXT COLLATE NOCASE DEFAULT '',
  UF_9 TEXT COLLATE NOCASE DEFAULT '',
  UF_10 TEXT COLLATE NOCASE DEFAULT '',
  UF_11 TEXT COLLATE NOCASE DEFAULT '',
  UF_12 TEXT COLLATE NOCASE DEFAULT '',
  UF_13 TEXT COLLATE NOCASE DEFAULT '',
  UF_14 TEXT COLLATE NOCASE DEFAULT '',
  UF_15 TEXT COLLATE NOCASE DEFAULT '',
  UF_16 TEXT COLLATE NOCASE DEFAULT '',
  UF_17 TEXT COLLATE NOCASE DEFAULT '',
  UF_18 TEXT COLLATE NOCASE DEFAULT '',
  UF_19 TEXT COLLATE NOCASE DEFAULT '',
  UF_20 TEXT COLLATE NOCASE DEFAULT ''
);

-- One row per column that can carry a label; writers only change UserLabel.
CREATE TABLE tblUserLabels (
  IDNum INTEGER NOT NULL UNIQUE,
  DBName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  UserLabel TEXT COLLATE NOCASE DEFAULT ''
);
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (1, 'SEQ_NUM', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (2, 'QUANTITY', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (3, 'MATERIAL', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (4, 'PART', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (5, 'THICKNESS', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (6, 'WIDTH', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (7, 'LENGTH', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (8, 'SCRIBES', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (9, 'SPACEBALLS', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (10, 'POCKETHOLES', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (11, 'PANEL', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (12, 'B_GRADE', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (13, 'FILENAME', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (14, 'UF_1', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (15, 'UF_2', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (16, 'UF_3', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (17, 'UF_4', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (18, 'UF_5', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (19, 'UF_6', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (20, 'UF_7', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (21, 'UF_8', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (22, 'UF_9', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (23, 'UF_10', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (24, 'UF_11', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (25, 'UF_12', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (26, 'UF_13', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (27, 'UF_14', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (28, 'UF_15', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (29, 'UF_16', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (30, 'UF_17', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (31, 'UF_18', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (32, 'UF_19', '');
INSERT INTO tblUserLabels (IDNum, DBName, UserLabel) VALUES (33, 'UF_20', '');
